/*
 * Turns the rows that simulated games recorded into a report of three files: a table of all
 * samples, a JSON summary and an HTML page with charts. ReadSeries parses one game's rows and
 * hands them to OnPlayerClock, which resamples them at even steps, so that row r falls at the same
 * time in different games and BandOf can take percentiles across seeds. Reached and DeadEnds then
 * scan single games, and FiguresOf condenses milestone times per set. WriteReport builds and
 * writes the three texts. Times stay in seconds until they are output as minutes, and a missing
 * value is NaN throughout.
 */
#include "app/idle_sim/Report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"

namespace idle_sim {
namespace {

// Stands for a missing cell or a milestone nobody reached. Comparisons such as < and >= are false
// for it, so a missing value neither reaches a threshold nor counts as below a price.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// DeadEnds compares both limits with a strict >, so a stretch of exactly this length is not
// reported.
constexpr double kNoPurchaseSeconds = 180;
constexpr double kBelowPriceSeconds = 600;

// Splits at every comma without any quoting rules, so a cell cannot itself contain a comma.
std::vector<std::string> SplitComma(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(cell);
  // getline yields no cell after a trailing comma, so the empty last cell is added here. "5,7,"
  // gives three cells; without this the row would look cut short to ReadSeries, which compares
  // cell counts.
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// Short money-like numbers for axes and tables: 950, 12.5K, 3.2M, 4.1B, 1.0e15.
std::string Short(double v) {
  if (!std::isfinite(v)) return "-";
  const double a = std::fabs(v);
  static const char* kUnits[] = {"", "K", "M", "B", "T"};
  int unit = 0;
  double x = v;
  // The unit stops at T. Larger values are written in exponent form from the untouched v, not from
  // the scaled x.
  while (std::fabs(x) >= 1000 && unit < 4) {
    x /= 1000;
    ++unit;
  }
  if (a >= 1e15) return fmt::format("{:.1e}", v);
  // Below 1000, whole numbers and values from 100 up print without decimals and the rest with two
  // significant digits: 42 stays 42, 0.123 becomes 0.12.
  if (unit == 0) return a >= 100 || a == std::floor(a) ? fmt::format("{:.0f}", v) : fmt::format("{:.2g}", v);
  return std::fabs(x) >= 10 ? fmt::format("{:.0f}{}", x, kUnits[unit]) : fmt::format("{:.1f}{}", x, kUnits[unit]);
}

std::string Minutes(double seconds) { return fmt::format("{:.1f}", seconds / 60); }

// Covers element text and double-quoted attributes. A single quote passes through unchanged, so
// the result does not fit inside a single-quoted attribute.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The figures a designer reads first, in this order; the rest follow as the games recorded them.
const char* kFirstColumns[] = {"coins",
                               "totalEarned",
                               "incomePerSecond",
                               "nextTurretPrice",
                               "highestTurretLevel",
                               "cellsUnlocked",
                               "turretsBought",
                               "map",
                               "highestMap",
                               "progressLevel",
                               "gearsBought",
                               "highestGearLevel",
                               "dollarValueIncrease",
                               "advertsWatched"};

// Every column any game of any set recorded.
std::vector<std::string> AllColumns(const std::vector<GameSet>& sets) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // A preferred column is listed only if some game has it. The set `seen` then keeps the second
  // pass from adding it again.
  for (const char* c : kFirstColumns)
    for (const GameSet& s : sets)
      for (const GameResult& g : s.games)
        if (g.series && g.series->Column(c) >= 0 && seen.insert(c).second) out.push_back(c);
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (g.series)
        for (const std::string& c : g.series->columns)
          if (seen.insert(c).second) out.push_back(c);
  return out;
}

// Median and the 10th-90th percentile band of one column across a set's games, per sample.
struct Band {
  // Parallel arrays: index i is the same sample in all four. Samples without a finite value are
  // left out, so the arrays can be shorter than the series.
  std::vector<double> t, p10, p50, p90;
};

// The q-th quantile of values already in order.
double SortedQuantile(const std::vector<double>& v, double q) {
  // v must not be empty, because size() - 1 would wrap around. Between two ranks the result is
  // interpolated: for 10, 20, 30, 40 and q = 0.9 the position is 2.7, which gives 30 + 10 * 0.7 =
  // 37.
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(pos);
  const double frac = pos - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * frac : v[i];
}

// Every `step`-th row (and the last): a chart draws no more points than it has pixels.
Band BandOf(const GameSet& set, const std::string& column, size_t step = 1) {
  Band b;
  size_t rows = 0;
  for (const GameResult& g : set.games)
    if (g.series) rows = std::max(rows, g.series->t.size());
  // When a full step would overshoot, r goes to the last row first, and only from there past the
  // end. With 10 rows and step 4 it visits 0, 4, 8 and 9.
  for (size_t r = 0; r < rows; r = r + step < rows || r + 1 == rows ? r + step : rows - 1) {
    std::vector<double> v;
    double t = kNaN;
    for (const GameResult& g : set.games) {
      // Games that ended earlier drop out of the later samples, so the tail of a band can rest on
      // fewer seeds than its start.
      if (!g.series || r >= g.series->t.size()) continue;
      // The last game that has this row supplies the time for all of them, which relies on the
      // games sharing the same sample times.
      t = g.series->t[r];
      const int c = g.series->Column(column);
      if (c >= 0 && std::isfinite(g.series->values[r][static_cast<size_t>(c)]))
        v.push_back(g.series->values[r][static_cast<size_t>(c)]);
    }
    if (v.empty()) continue;
    // One sort serves all three quantiles, as SortedQuantile does not sort for itself.
    std::sort(v.begin(), v.end());
    b.t.push_back(t);
    b.p10.push_back(SortedQuantile(v, 0.1));
    b.p50.push_back(SortedQuantile(v, 0.5));
    b.p90.push_back(SortedQuantile(v, 0.9));
  }
  return b;
}

// Indexed by set position modulo 4 in both the page's key and the charts, so the two match as long
// as both walk the sets in the same order. A fifth set repeats the first colour.
const char* kSetColours[] = {"#2b7bd6", "#e0662b", "#2a9d55", "#9b4dca"};

// One line chart: each set's median line over its percentile band. A column whose values span
// more than three decades is drawn on a log scale, as money grows exponentially.
std::string Chart(const std::string& column, const std::vector<GameSet>& sets, double minutes) {
  constexpr double W = 440, H = 220, L = 56, R = 12, T = 24, B = 30;
  std::vector<Band> bands;
  // The infinities mark "nothing seen yet". If they survive the loop over the bands, no set had a
  // finite value for this column.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, minPositive = lo;
  size_t rows = 0;
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (g.series) rows = std::max(rows, g.series->t.size());
  // The plot area is 440 - 56 - 12 = 372 wide, so 1000 rows give step 2. Fewer than 372 rows
  // divide to 0, and the max keeps the step at 1 so that BandOf's loop advances.
  const size_t step = std::max<size_t>(1, rows / static_cast<size_t>(W - L - R));
  for (const GameSet& s : sets) {
    bands.push_back(BandOf(s, column, step));
    for (double v : bands.back().p10)
      lo = std::min(lo, v), minPositive = v > 0 ? std::min(minPositive, v) : minPositive;
    for (double v : bands.back().p90) hi = std::max(hi, v);
  }
  // An empty string adds nothing to the page, so a column without any finite value simply gets no
  // chart.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
  // Zeros do not rule out a log axis, since the ratio uses the smallest positive p10 value;
  // negative values do. A smallest value of 2 and a top of 5000 give 2500, hence a log scale.
  const bool log = lo >= 0 && std::isfinite(minPositive) && hi / minPositive > 1000;
  // Linear axes run from 0 (or below) to a round top in four round steps; log axes by decades.
  double yLo = log ? std::floor(std::log10(minPositive)) : std::min(0.0, lo);
  // A column that stays at 0 would have a range of zero, and the log10 below needs a positive one,
  // so the top is moved up by 1.
  double yHi = log ? std::ceil(std::log10(hi)) : (hi > yLo ? hi : yLo + 1);
  if (!log) {
    // Picks the smallest round step that is at least a quarter of the range. For 0 to 870, raw is
    // 217.5 and the magnitude 100; 2 * 100 is too small and 2.5 * 100 fits, so the axis runs from
    // 0 to 1000 in steps of 250.
    const double raw = (yHi - yLo) / 4, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double k : {1.0, 2.0, 2.5, 5.0, 10.0})
      if (raw <= k * magnitude + 1e-12) {
        step = k * magnitude;
        break;
      }
    yLo = std::floor(yLo / step) * step;
    yHi = yLo + 4 * step;
  } else if (yHi <= yLo) {
    yHi = yLo + 1;
  }
  const double tMax = minutes * 60;
  auto X = [&](double t) { return L + (W - L - R) * t / tMax; };
  auto Y = [&](double v) {
    // Zero has no logarithm, so on a log axis anything below the smallest positive value is drawn
    // at that value. The subtraction from 1 flips the axis, as y grows downwards in SVG.
    const double y = log ? std::log10(std::max(v, minPositive)) : v;
    return T + (H - T - B) * (1 - (y - yLo) / (yHi - yLo > 0 ? yHi - yLo : 1));
  };
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">"
      "<text x=\"{2}\" y=\"15\" class=\"title\">{3}{4}</text>",
      W, H, L, Escape(column), log ? " (log scale)" : "");
  // Axes with five ticks each.
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" class=\"axis\"/>", L, H - B, W - R);
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" class=\"axis\"/>", L, T, H - B);
  for (int i = 0; i <= 4; ++i) {
    const double t = tMax * i / 4;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"tick\" text-anchor=\"middle\">{}</text>", X(t), H - B + 14,
                       Minutes(t));
  }
  // Four steps on a linear axis; a line per decade (or every other one) on a log axis.
  const double yStep = log ? std::ceil((yHi - yLo) / 8) : (yHi - yLo) / 4;
  // The small tolerance keeps the top line when repeated addition lands slightly above yHi.
  for (double yv = yLo; yv <= yHi + 1e-9; yv += yStep) {
    const double v = log ? std::pow(10.0, yv) : yv;
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"end\">{}</text>", L - 4, Y(v) + 3,
                       Short(v));
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" class=\"grid\"/>", L, Y(v), W - R, Y(v));
  }
  svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"tick\" text-anchor=\"end\">min</text>", W - R, H - 2);
  for (size_t s = 0; s < bands.size(); ++s) {
    const Band& b = bands[s];
    if (b.t.empty()) continue;
    std::string band, line;
    // The outline runs forward along the 90th percentile and then backward along the 10th, which
    // closes the polygon without crossing itself.
    for (size_t i = 0; i < b.t.size(); ++i) band += fmt::format("{:.1f},{:.1f} ", X(b.t[i]), Y(b.p90[i]));
    // The index is unsigned, so it is tested before it is decremented; a condition of i >= 0 would
    // never end the loop.
    for (size_t i = b.t.size(); i-- > 0;) band += fmt::format("{:.1f},{:.1f} ", X(b.t[i]), Y(b.p10[i]));
    for (size_t i = 0; i < b.t.size(); ++i) line += fmt::format("{:.1f},{:.1f} ", X(b.t[i]), Y(b.p50[i]));
    svg += fmt::format("<polygon points=\"{}\" fill=\"{}\" fill-opacity=\"0.18\" stroke=\"none\"/>", band,
                       kSetColours[s % 4]);
    svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>", line,
                       kSetColours[s % 4]);
  }
  return svg + "</svg>";
}

// `of` counts the games that have a series, and `reached` those among them that got there. The
// three times stay NaN when none did.
struct MilestoneFigures {
  int reached = 0, of = 0;
  double median = kNaN, min = kNaN, max = kNaN;  // seconds of the player's clock
};

MilestoneFigures FiguresOf(const GameSet& set, const Milestone& m) {
  MilestoneFigures f;
  std::vector<double> times;
  for (const GameResult& g : set.games) {
    if (!g.series) continue;
    ++f.of;
    // Games that never got there add no time, so the median covers only those that did and has to
    // be read together with reached/of.
    if (auto t = Reached(*g.series, m)) times.push_back(*t);
  }
  f.reached = static_cast<int>(times.size());
  if (!times.empty()) {
    f.median = Quantile(times, 0.5);
    f.min = *std::min_element(times.begin(), times.end());
    f.max = *std::max_element(times.begin(), times.end());
  }
  return f;
}

// Writes one line per game and sample under a header shared by all sets. Names go in unquoted, so
// a comma in one would shift the columns.
std::string RunsCsv(const std::vector<GameSet>& sets) {
  const std::vector<std::string> columns = AllColumns(sets);
  fmt::memory_buffer out;
  fmt::format_to(std::back_inserter(out), "set,player,seed,t");
  for (const std::string& c : columns) fmt::format_to(std::back_inserter(out), ",{}", c);
  out.push_back('\n');
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games) {
      if (!g.series) continue;
      // Games may record different columns or a different order, so each header column is looked
      // up once per game. A column the game lacks gets -1 and ends up as blank cells.
      std::vector<int> index;
      for (const std::string& c : columns) index.push_back(g.series->Column(c));
      for (size_t r = 0; r < g.series->t.size(); ++r) {
        fmt::format_to(std::back_inserter(out), "{},{},{},{}", s.name, s.player, g.seed, g.series->t[r]);
        for (int i : index) {
          out.push_back(',');
          const double v = i >= 0 ? g.series->values[r][static_cast<size_t>(i)] : kNaN;
          // A missing value leaves the cell empty, but its comma is already written, so the
          // columns stay aligned.
          if (std::isfinite(v)) fmt::format_to(std::back_inserter(out), "{}", v);
        }
        out.push_back('\n');
      }
    }
  return fmt::to_string(out);
}

// Builds the machine-readable summary; the ordered JSON type keeps the keys in the order they are
// inserted here.
nlohmann::ordered_json SummaryJson(const std::vector<GameSet>& sets, double minutes) {
  using J = nlohmann::ordered_json;
  J j = J::object();
  j["minutes"] = minutes;
  j["sets"] = J::array();
  // Computed over all sets at once, so every set lists the same milestones in the same order,
  // including those it never reached.
  const std::vector<Milestone> milestones = Milestones(sets);
  for (const GameSet& s : sets) {
    J set = J::object();
    set["name"] = s.name;
    set["content"] = s.content;
    set["player"] = s.player;
    set["games"] = s.games.size();
    J failed = J::array();
    for (const GameResult& g : s.games)
      if (!g.ok) failed.push_back(J{{"seed", g.seed}, {"failure", g.failure}, {"log", g.log.string()}});
    set["failed"] = failed;
    J ms = J::array();
    for (const Milestone& m : milestones) {
      const MilestoneFigures f = FiguresOf(s, m);
      J row = J{{"name", m.name}, {"reached", f.reached}, {"of", f.of}};
      // A milestone no game reached is written as null rather than as a number that could be
      // mistaken for a time.
      auto minutesOrNull = [](double sec) { return std::isfinite(sec) ? J(sec / 60) : J(nullptr); };
      row["medianMinutes"] = minutesOrNull(f.median);
      row["minMinutes"] = minutesOrNull(f.min);
      row["maxMinutes"] = minutesOrNull(f.max);
      ms.push_back(row);
    }
    set["milestones"] = ms;
    J dead = J::array();
    for (const GameResult& g : s.games)
      if (g.series)
        for (const DeadEnd& d : DeadEnds(*g.series))
          dead.push_back(J{{"seed", d.seed}, {"what", d.what}, {"fromMinutes", d.from / 60}, {"toMinutes", d.to / 60}});
    set["deadEnds"] = dead;
    j["sets"].push_back(set);
  }
  return j;
}

// Builds one self-contained page with inline styles and SVG and no scripts. Text from sets, games
// and columns goes through Escape before it enters the markup.
std::string Html(const std::vector<GameSet>& sets, double minutes) {
  std::string h =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Economy report</title><style>"
      "body{font-family:sans-serif;margin:24px;color:#1c2430;background:#f6f7f9}"
      "table{border-collapse:collapse;margin:8px 0 24px}td,th{border:1px solid #ccd;padding:4px 10px;text-align:right}"
      "th{background:#e6e9ef}td:first-child,th:first-child{text-align:left}"
      ".charts{display:flex;flex-wrap:wrap;gap:12px}svg{background:#fff;border:1px solid #dde}"
      ".title{font-size:13px;font-weight:bold}.tick{font-size:10px;fill:#556}.axis{stroke:#556}"
      ".grid{stroke:#e3e6ec}.key{display:inline-block;width:14px;height:4px;margin:0 6px 3px 12px}"
      "</style></head><body>";
  h += fmt::format("<h1>Economy report</h1><p>{} simulated minutes per game.", minutes);
  // The index s picks the colour, so this line doubles as the legend for the charts, which number
  // the sets the same way.
  for (size_t s = 0; s < sets.size(); ++s) {
    int ok = 0;
    for (const GameResult& g : sets[s].games) ok += g.ok ? 1 : 0;
    h += fmt::format("<span class=\"key\" style=\"background:{}\"></span><b>{}</b> ({}): {} of {} games played",
                     kSetColours[s % 4], Escape(sets[s].Label()),
                     Escape(sets[s].content.empty() ? "shipped content" : sets[s].content), ok, sets[s].games.size());
  }
  h += "</p>";
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (!g.ok)
        h += fmt::format("<p style=\"color:#b00\">{} seed {}: {} (log {})</p>", Escape(s.Label()), g.seed,
                         Escape(g.failure), Escape(g.log.string()));

  // Milestones, in minutes: the median and the range over the games that reached them.
  const std::vector<Milestone> milestones = Milestones(sets);
  h += "<h2>Milestones (simulated minutes)</h2><table><tr><th>milestone</th>";
  for (const GameSet& s : sets) h += fmt::format("<th>{} median</th><th>range</th><th>reached</th>", Escape(s.Label()));
  if (sets.size() == 2) h += "<th>difference of medians</th>";
  h += "</tr>";
  for (const Milestone& m : milestones) {
    h += "<tr><td>" + Escape(m.name) + "</td>";
    std::vector<MilestoneFigures> fs;
    for (const GameSet& s : sets) {
      fs.push_back(FiguresOf(s, m));
      const MilestoneFigures& f = fs.back();
      h += f.reached ? fmt::format("<td>{}</td><td>{} - {}</td><td>{}/{}</td>", Minutes(f.median), Minutes(f.min),
                                   Minutes(f.max), f.reached, f.of)
                     : fmt::format("<td>-</td><td>-</td><td>0/{}</td>", f.of);
    }
    // Second set minus first, with an explicit sign: medians of 600 s and 780 s show as +3.0,
    // meaning the second set gets there three minutes later.
    if (sets.size() == 2)
      h += std::isfinite(fs[0].median) && std::isfinite(fs[1].median)
               ? fmt::format("<td>{:+.1f}</td>", (fs[1].median - fs[0].median) / 60)
               : std::string("<td>-</td>");
    h += "</tr>";
  }
  h += "</table>";

  if (sets.size() == 2) {
    // Where the two content folders end up, figure by figure.
    h += "<h2>Final medians</h2><table><tr><th>figure</th>";
    for (const GameSet& s : sets) h += "<th>" + Escape(s.Label()) + "</th>";
    h += "<th>change</th></tr>";
    for (const std::string& c : AllColumns(sets)) {
      // Uses every row (step 1). The last entry is the last sample at which any game had a finite
      // value, so if games end at different times only the longest ones decide it.
      const Band a = BandOf(sets[0], c), b = BandOf(sets[1], c);
      if (a.p50.empty() || b.p50.empty()) continue;
      const double x = a.p50.back(), y = b.p50.back();
      // Dividing by the absolute value keeps the sign meaningful for negative figures: from -100
      // to -50 is +50%. A start of 0 has no percentage and shows a dash.
      h += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", Escape(c), Short(x), Short(y),
                       x != 0 ? fmt::format("{:+.0f}%", (y - x) / std::fabs(x) * 100) : std::string("-"));
    }
    h += "</table>";
  }

  h += "<h2>Dead ends</h2>";
  // The rows are collected first, so that an empty result can be replaced by a sentence instead of
  // a table with only a header.
  std::string rows;
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (g.series)
        for (const DeadEnd& d : DeadEnds(*g.series))
          rows += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{} - {}</td></tr>", Escape(s.Label()), d.seed,
                              Escape(d.what), Minutes(d.from), Minutes(d.to));
  h += rows.empty() ? "<p>None: every game kept buying and kept up with its prices.</p>"
                    : "<table><tr><th>set</th><th>seed</th><th>what</th><th>minutes</th></tr>" + rows + "</table>";

  h +=
      "<h2 id=\"charts\">Figures over time</h2><p>Lines are medians across seeds; bands span the 10th to 90th percentile.</p>"
      "<div class=\"charts\">";
  for (const std::string& c : AllColumns(sets)) h += Chart(c, sets, minutes);
  return h + "</div></body></html>\n";
}

}  // namespace

// Returns -1 for an unknown name; callers must test for that before using the result as an index
// into a row of values.
int Series::Column(const std::string& name) const {
  auto it = std::find(columns.begin(), columns.end(), name);
  return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

// Sets `error` only when it returns nullopt. A file that cannot be opened and one without a header
// line give the same message, while a header without rows is accepted and yields an empty series.
std::optional<Series> ReadSeries(const std::filesystem::path& path, int seed, std::string& error,
                                 double playerLimitSeconds) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = "no rows in " + path.string();
    return std::nullopt;
  }
  Series s;
  s.seed = seed;
  std::vector<std::string> header = SplitComma(line);
  if (header.empty() || header[0] != "t") {
    error = "no time column in " + path.string();
    return std::nullopt;
  }
  // The time column is taken out of the names, and the cell loop below starts at 1 to match, so
  // columns[c] names values[r][c].
  s.columns.assign(header.begin() + 1, header.end());
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitComma(line);
    // A game killed while it wrote leaves a last row cut short: the rows before it stand.
    if (cells.size() != header.size()) break;
    std::vector<double> row;
    for (size_t i = 1; i < cells.size(); ++i) {
      char* end = nullptr;
      const double v = std::strtod(cells[i].c_str(), &end);
      // A cell counts only if strtod consumed all of it: "12x" and an empty cell both become NaN
      // instead of 12 and 0.
      row.push_back(cells[i].empty() || *end ? kNaN : v);
    }
    s.t.push_back(std::strtod(cells[0].c_str(), nullptr));
    s.values.push_back(std::move(row));
  }
  return OnPlayerClock(std::move(s), playerLimitSeconds);
}

// Resamples a game from its own rows onto multiples of kSampleSeconds of the player's clock, up to
// and including the limit.
Series OnPlayerClock(Series game, double limitSeconds) {
  const int clock = game.Column(kPlayerClock);
  if (clock < 0) {
    // An older game without the player's clock: its rows stand on game time, cut at the limit.
    while (!game.t.empty() && game.t.back() > limitSeconds + 1e-9) game.t.pop_back(), game.values.pop_back();
    return game;
  }
  Series s;
  s.seed = game.seed;
  s.columns = game.columns;
  // Game time moves into a last column here, because t now holds the player's clock. Each row must
  // gain its matching value at the end of the loop below.
  s.columns.push_back(kGameClock);
  const size_t c = static_cast<size_t>(clock);
  // Each sample of the player's clock shows the last row the game had written by then: while an
  // advert plays, nothing in the game moves.
  size_t row = 0;
  for (long k = 0;; ++k) {
    // Multiplying k, rather than adding up steps, keeps rounding errors from accumulating, so
    // sample k has the identical time in every game.
    const double t = static_cast<double>(k) * kSampleSeconds;
    if (t > limitSeconds + 1e-9) break;
    while (row + 1 < game.t.size() && game.values[row + 1][c] <= t + 1e-9) ++row;
    // The first test also covers a game without rows, for which back() must not be called. If
    // samples were 10 s apart and the rows stood at 0, 8 and 35, samples 10, 20 and 30 would
    // repeat the row at 8, and 40 would not be written.
    if (row >= game.t.size() || game.values.back()[c] < t - 1e-9) break;  // the game ended before
    s.t.push_back(t);
    s.values.push_back(game.values[row]);
    s.values.back().push_back(game.t[row]);
  }
  return s;
}

std::vector<Milestone> Milestones(const std::vector<GameSet>& sets) {
  // Each entry holds a name, alternative columns and a threshold. The columns are in order of
  // preference: Reached uses the first one the series has.
  std::vector<Milestone> out = {
      {"first merge", {"mergeDrags"}, 1},
      {"turret level 5", {"highestTurretLevel"}, 5},
      {"turret level 10", {"highestTurretLevel"}, 10},
      {"first level-up", {"progressLevel", "levelUpScreens"}, 1},
      // The second before the first BLAST is -1.
      {"first BLAST", {"firstBlastSecond"}, 0},
  };
  // One row per further map that any game reached, and always the second map.
  int highestMap = 1;
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (g.series)
        for (const char* col : {"highestMap", "map"})
          if (int c = g.series->Column(col); c >= 0)
            for (const auto& row : g.series->values)
              if (std::isfinite(row[static_cast<size_t>(c)]))
                highestMap = std::max(highestMap, static_cast<int>(row[static_cast<size_t>(c)]));
  // Map values count from 0, so reaching "map 2" means a value of 1. A highest value of 3 gives
  // rows for map 2, 3 and 4; starting from 1 guarantees the first row, and the cap of 16 ends the
  // list at map 17.
  for (int m = 1; m <= std::min(highestMap, 16); ++m)
    out.push_back({fmt::format("map {}", m + 1), {"highestMap", "map"}, static_cast<double>(m)});
  return out;
}

// Returns the time of the first sample at or above the threshold, without interpolating between
// samples. A NaN cell never satisfies the comparison and is passed over.
std::optional<double> Reached(const Series& series, const Milestone& m) {
  for (const std::string& name : m.columns) {
    const int c = series.Column(name);
    if (c < 0) continue;
    for (size_t r = 0; r < series.t.size(); ++r)
      if (series.values[r][static_cast<size_t>(c)] >= m.threshold) return series.t[r];
    // Once a preferred column exists its answer is final; a later alternative is not tried even if
    // this one never reached the threshold.
    return std::nullopt;
  }
  return std::nullopt;
}

// Finds stretches without a purchase and stretches with too little money for the next turret. Each
// test runs only if the series has the columns it needs, so a missing column yields no dead end.
std::vector<DeadEnd> DeadEnds(const Series& series) {
  std::vector<DeadEnd> out;
  if (series.t.empty()) return out;
  // Purchases: every figure that counts something bought.
  std::vector<int> bought;
  for (const char* name : {"turretsBought", "cellsUnlocked", "gearsBought"})
    if (int c = series.Column(name); c >= 0) bought.push_back(c);
  auto purchases = [&](size_t r) {
    double n = 0;
    for (int c : bought)
      if (std::isfinite(series.values[r][static_cast<size_t>(c)])) n += series.values[r][static_cast<size_t>(c)];
    return n;
  };
  if (!bought.empty()) {
    size_t since = 0;
    // Runs one step past the last row so that a stretch still open when the game ends is closed
    // and measured too.
    for (size_t r = 1; r <= series.t.size(); ++r) {
      const bool end = r == series.t.size();
      if (end || purchases(r) != purchases(since)) {
        // A stretch ends at the row that shows the change, or at the last row if none does. With
        // an unchanged sum from 60 s and a new purchase at 300 s, the 240 s between them exceed
        // 180 and are reported.
        const size_t last = end ? r - 1 : r;
        if (series.t[last] - series.t[since] > kNoPurchaseSeconds)
          out.push_back({series.seed, "no purchase", series.t[since], series.t[last]});
        since = r;
      }
    }
  }
  const int coins = series.Column("coins"), price = series.Column("nextTurretPrice");
  if (coins >= 0 && price >= 0) {
    std::optional<size_t> below;
    for (size_t r = 0; r <= series.t.size(); ++r) {
      // The row past the end counts as not below, which closes an open stretch. The bounds test
      // must come first, since it guards the access to values[r].
      const bool isBelow = r < series.t.size() &&
                           series.values[r][static_cast<size_t>(coins)] < series.values[r][static_cast<size_t>(price)];
      if (isBelow && !below) below = r;
      if (!isBelow && below) {
        // This stretch ends at the last row that was still below the price, not at the row where
        // the money sufficed. r is at least 1 here, as an earlier row opened the stretch.
        const size_t last = r - 1;
        if (series.t[last] - series.t[*below] > kBelowPriceSeconds)
          out.push_back({series.seed, "money below the next turret price", series.t[*below], series.t[last]});
        below.reset();
      }
    }
  }
  return out;
}

// Takes its values by copy, so sorting leaves the caller's order alone. An empty input gives NaN;
// 2 and 4 with q = 0.5 give position 0.5 and thus 3.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return kNaN;
  std::sort(v.begin(), v.end());
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(pos);
  const double frac = pos - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * frac : v[i];
}

// All three texts are built before the first one is written. Writing stops at the first failure
// and names that file in `error`; files written before it stay in place.
bool WriteReport(const std::filesystem::path& dir, const std::vector<GameSet>& sets, double minutes,
                 std::string& error) {
  const std::pair<const char*, std::string> files[] = {
      {"runs.csv", RunsCsv(sets)},
      {"summary.json", SummaryJson(sets, minutes).dump(2) + "\n"},
      {"report.html", Html(sets, minutes)},
  };
  for (const auto& [name, text] : files) {
    if (!engine::WriteFileAtomic(dir / name, text)) {
      error = "cannot write " + (dir / name).string();
      return false;
    }
  }
  return true;
}

}  // namespace idle_sim
