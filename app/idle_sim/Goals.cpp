/*
 * Reads pacing goals from a JSON file and tests recorded games against them, turning breaches into
 * failures with a minute and a sentence. ReadGoals stops at the first mistake in the file,
 * UnknownFigure compares the figure names with the recorded ones, and CheckGoals runs the checker
 * of each goal's kind over every game that has a series. The checkers share no state: they look
 * columns up by name, append to a Found list and work in seconds, while goals are written in
 * minutes. A missing figure reads as NaN and can let a goal pass unnoticed, so UnknownFigure
 * belongs before CheckGoals.
 */
#include "app/idle_sim/Goals.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace idle_sim {
namespace {

using nlohmann::json;
// Stands for "no value". Every ordered comparison with NaN is false, and the checkers rely on this
// to pass over gaps in the data without a branch for each.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A new kind needs an entry here, one in kKeys (ReadGoal uses at(), which throws without it) and a
// case in CheckGoals.
const std::map<std::string, Goal::Kind> kKinds = {
    {"reach", Goal::Kind::Reach},     {"steps", Goal::Kind::Steps}, {"stretch", Goal::Kind::Stretch},
    {"spacing", Goal::Kind::Spacing}, {"range", Goal::Kind::Range}, {"stageIncome", Goal::Kind::StageIncome},
};

// Used for a goal's "players" list and for "relativeTo". The sweep's "player" is checked
// separately, since it also allows "both".
const std::set<std::string> kPlayers = {"all", "noads"};

// The keys each kind reads besides "name", "kind" and "players": anything else is a typo that
// would otherwise leave a goal silently toothless.
const std::map<Goal::Kind, std::set<std::string>> kKeys = {
    {Goal::Kind::Reach, {"figure", "atLeast", "fromMinute", "byMinute", "relativeTo", "factor"}},
    {Goal::Kind::Steps, {"figure", "first", "last", "minMinutes", "minRatio", "maxRatio"}},
    {Goal::Kind::Stretch, {"figure", "figures", "below", "afterMinute", "untilMinute", "maxMinutes"}},
    {Goal::Kind::Spacing, {"figure", "afterMinute", "untilMinute", "minMinutes"}},
    {Goal::Kind::Range, {"figure", "dividedBy", "times", "afterMinute", "untilMinute", "min", "max"}},
    {Goal::Kind::StageIncome, {"afterMinute", "untilMinute", "minRatio", "windowMinutes"}},
};

std::string Mins(double seconds) { return fmt::format("{:.1f}", seconds / 60); }

// A negative column means the series has no such figure.
double ValueAt(const Series& s, int column, size_t row) {
  return column >= 0 ? s.values[row][static_cast<size_t>(column)] : kNaN;
}

// Seconds (player's clock) at which `column` first reaches `threshold`.
std::optional<double> FirstAt(const Series& s, int column, double threshold) {
  if (column < 0) return std::nullopt;
  // The answer is the time of a recorded row, so it is only as fine as the row spacing. A later
  // fall below the threshold does not matter, and NaN rows are passed over because the comparison
  // is false.
  for (size_t r = 0; r < s.t.size(); ++r)
    if (ValueAt(s, column, r) >= threshold) return s.t[r];
  return std::nullopt;
}

// Both ends are inclusive. The small tolerance keeps a row that lies exactly on a bound from being
// lost to rounding in the multiplication by 60.
bool InWindow(const Goal& g, double t) { return t >= g.afterMinute * 60 - 1e-9 && t <= g.untilMinute * 60 + 1e-9; }

using Found = std::vector<std::pair<double, std::string>>;  // minute (seconds) and what

// Reports at most one finding: too early, too late or never reached. `other` is the other player's
// game with the same seed, and is used only by goals with "relativeTo".
void Reach(const Goal& g, const Series& s, const Series* other, double runSeconds, Found& out) {
  const int c = s.Column(g.figure);
  const std::optional<double> at = FirstAt(s, c, g.atLeast);
  double by = g.byMinute * 60;
  std::string window = g.byMinute < std::numeric_limits<double>::infinity()
                           ? fmt::format("window {:g}-{:g} min", g.fromMinute, g.byMinute)
                           : fmt::format("from minute {:g}", g.fromMinute);
  if (!g.relativeTo.empty()) {
    const std::optional<double> base = other ? FirstAt(*other, other->Column(g.figure), g.atLeast) : std::nullopt;
    if (!base) return;  // the other player's own goals say what is wrong with it
    by = std::min(by, *base * g.factor);
    window = fmt::format("within {:g} x {}'s {} min", g.factor, g.relativeTo, Mins(*base));
  }
  if (at && *at < g.fromMinute * 60 - 1e-9)
    out.push_back({*at, fmt::format("reached at minute {}, too early ({})", Mins(*at), window)});
  else if (at && *at > by + 1e-9)
    out.push_back({*at, fmt::format("reached at minute {}, too late ({})", Mins(*at), window)});
  else if (!at && runSeconds >= by - 1e-9)
    out.push_back({by, fmt::format("not reached by minute {} ({})", Mins(by), window)});
}

// Measures how long each whole-number step of the figure took, from `first` to `last`, and
// compares it with a minimum length and with the length of the step before.
void Steps(const Goal& g, const Series& s, Found& out) {
  const int c = s.Column(g.figure);
  // The first gap runs from second 0 of the clock, whatever `first` is. It has no predecessor, so
  // NaN switches off its ratio test.
  double previous = 0, previousGap = kNaN;
  for (int k = g.first; k <= g.last; ++k) {
    const std::optional<double> at = FirstAt(s, c, k);
    // The step still under way counts once it has already run too long.
    const double end = at ? *at : s.t.empty() ? 0 : s.t.back();
    const double gap = end - previous;
    // Needs a finished step: one still under way may yet grow past the minimum.
    if (at && gap < g.minMinutes * 60 - 1e-9)
      out.push_back({*at, fmt::format("{} {} after {} min, under {:g} min", g.figure, k, Mins(gap), g.minMinutes)});
    // Steps reached at minutes 10, 22 and 52 have gaps of 10, 12 and 30 and ratios of 1.2 and 2.5,
    // so a maxRatio of 2 reports only the third. A previous gap of 0, from two steps in one row,
    // is left out to avoid dividing by it.
    if (std::isfinite(previousGap) && previousGap > 0) {
      const double ratio = gap / previousGap;
      if (at && ratio < g.minRatio - 1e-9)
        out.push_back({*at, fmt::format("{} {} after {} min, {:.2f}x the step before ({} min), under {:g}x", g.figure,
                                        k, Mins(gap), ratio, Mins(previousGap), g.minRatio)});
      // Unlike the minimum ratio, this applies to an unfinished step as well, because its gap can
      // only grow.
      if (ratio > g.maxRatio + 1e-9)
        out.push_back(
            {end, fmt::format("{} {} {} {} min, {:.2f}x the step before ({} min), over {:g}x", g.figure, k,
                              at ? "after" : "not reached after", Mins(gap), ratio, Mins(previousGap), g.maxRatio)});
    }
    // The steps after an unreached one have no starting time to measure from.
    if (!at) return;
    previous = *at;
    previousGap = gap;
  }
}

// Finds the longest stretch without a change of the summed figures or, when "below" is given, with
// the figure under that price. Only the longest is reported, and only if it exceeds maxMinutes.
void Stretch(const Goal& g, const Series& s, Found& out) {
  std::vector<int> sum;
  for (const std::string& f : g.figures) sum.push_back(s.Column(f));
  const int figure = s.Column(g.figure), below = s.Column(g.below);
  // Values that are not finite count as 0, so one absent column does not turn the sum into NaN,
  // which would differ from itself in every row and break up each stretch.
  auto total = [&](size_t r) {
    double n = 0;
    for (int c : sum)
      if (std::isfinite(ValueAt(s, c, r))) n += ValueAt(s, c, r);
    return n;
  };
  // Rows inside the window only. Without a purchase: from the row where the sum took its value
  // to the row where it next changes. Below a price: from the first row under it to the last, or
  // to the row where the sum of `figures` (purchases) changed: money spent as soon as it reaches
  // a price stands below the next one in every row, yet was enough at every purchase.
  double longest = 0, from = 0;
  std::optional<size_t> start, lastHeld;
  // The strict comparison keeps the earliest of several equally long stretches.
  auto measure = [&](double a, double b) {
    if (b - a > longest) longest = b - a, from = a;
  };
  for (size_t r = 0; r < s.t.size(); ++r) {
    if (!InWindow(g, s.t[r])) continue;
    if (g.below.empty()) {
      // With rows a minute apart and sums 5, 5, 5, 6, 6, the change at minute 3 closes a stretch
      // of 3 minutes. The same row then opens the next one, so no time between rows is lost.
      if (start && total(r) != total(*start)) {
        measure(s.t[*start], s.t[r]);
        start.reset();
      }
      if (!start) start = r;
      lastHeld = r;
    } else if (ValueAt(s, figure, r) < ValueAt(s, below, r) && !(start && r > 0 && total(r) != total(r - 1))) {
      // NaN on either side makes the comparison false and so ends a stretch, the same as having
      // enough.
      if (!start) start = r;
      lastHeld = r;
    } else if (start) {
      // Measured to the last row that was still under the price, not to this one. With rows at
      // minutes 0 to 4 all below it and a purchase at minute 3, the stretch is 0 to 2, the
      // purchase row belongs to none and a new stretch opens at minute 4.
      measure(s.t[*start], s.t[*lastHeld]);
      start.reset();
    }
  }
  // A stretch still open when the rows or the window end is counted up to its last row; without
  // this, a player stuck until the end would go unreported.
  if (start) measure(s.t[*start], s.t[*lastHeld]);
  if (longest > g.maxMinutes * 60 + 1e-9) {
    std::string what = g.figure + " below " + g.below;
    if (g.below.empty()) {
      what = "no change of ";
      for (size_t i = 0; i < g.figures.size(); ++i) what += (i ? "+" : "") + g.figures[i];
    }
    out.push_back({from, fmt::format("{} for {} min from minute {} to {} (at most {:g})", what, Mins(longest),
                                     Mins(from), Mins(from + longest), g.maxMinutes)});
  }
}

// Looks for the shortest time between two rises of the figure and reports that one pair if it is
// under minMinutes.
void Spacing(const Goal& g, const Series& s, Found& out) {
  const int c = s.Column(g.figure);
  // NaN marks that no rise has been seen, so the first rise has no finite gap. If no pair is
  // found, `shortest` stays infinite and nothing is reported.
  double lastRise = kNaN, shortest = std::numeric_limits<double>::infinity(), at = 0;
  for (size_t r = 1; r < s.t.size(); ++r) {
    const double before = ValueAt(s, c, r - 1), now = ValueAt(s, c, r);
    // Falls and equal values are passed over, and so is a row next to a missing value, because a
    // comparison with NaN is false.
    if (!(now > before)) continue;
    // Two rises within one row lie closer than the rows can tell: count them as together.
    const double gap = now - before >= 2 ? 0 : s.t[r] - lastRise;
    // Only the later rise of a pair has to lie in the window; the earlier one may come before it.
    if (InWindow(g, s.t[r]) && std::isfinite(gap) && gap < shortest) shortest = gap, at = s.t[r];
    // Updated for rises outside the window too, so the first one inside is measured from its real
    // predecessor.
    lastRise = s.t[r];
  }
  if (shortest < g.minMinutes * 60 - 1e-9)
    out.push_back({at, fmt::format("{} rose {} min after the previous rise at minute {} (at least {:g} apart)",
                                   g.figure, Mins(shortest), Mins(at), g.minMinutes)});
}

void Range(const Goal& g, const Series& s, Found& out) {
  const int c = s.Column(g.figure), d = s.Column(g.dividedBy);
  for (size_t r = 0; r < s.t.size(); ++r) {
    if (!InWindow(g, s.t[r])) continue;
    double v = ValueAt(s, c, r);
    if (!g.dividedBy.empty()) {
      const double by = ValueAt(s, d, r);
      // A divisor of 0, below 0 or missing gives NaN, and the row is then passed over below
      // instead of being reported as an endless ratio.
      v = by > 0 ? v / by : kNaN;
    }
    // Applied after the division, so min and max are compared with the scaled number: 3 / 60 with
    // "times" 100 is tested as 5.
    v *= g.times;
    if (!std::isfinite(v) || (v >= g.min && v <= g.max)) continue;
    out.push_back(
        {s.t[r], fmt::format("{} {:.3g} at minute {}, outside {:g}-{:g}", g.figure, v, Mins(s.t[r]), g.min, g.max)});
    return;  // the first one says where to look
  }
}

// Compares a map's mean income in its second stage with the mean just before that stage began, and
// reports each map where it falls below minRatio times the earlier one.
void StageIncome(const Goal& g, const Series& s, Found& out) {
  const int map = s.Column("map"), stage = s.Column("mapState"), income = s.Column("incomePerSecond");
  if (map < 0 || stage < 0 || income < 0) return;
  // For every map: the growth rows just before its first second stage, and its second stage rows.
  std::map<int, std::vector<size_t>> growth, destruct;
  for (size_t r = 0; r < s.t.size(); ++r) {
    if (!InWindow(g, s.t[r]) || !std::isfinite(ValueAt(s, map, r))) continue;
    // Rows are grouped by map number and stage in time order, so rows.front() further down is the
    // moment the second stage was first seen inside the window.
    const int m = static_cast<int>(ValueAt(s, map, r));
    (ValueAt(s, stage, r) >= 1 ? destruct : growth)[m].push_back(r);
  }
  auto mean = [&](const std::vector<size_t>& rows) {
    double sum = 0;
    for (size_t r : rows) sum += ValueAt(s, income, r);
    // No rows gives NaN, and so does a missing income among them. The comparison at the end
    // requires both means to be finite, so a map without enough data yields no finding.
    return rows.empty() ? kNaN : sum / static_cast<double>(rows.size());
  };
  for (auto& [m, rows] : destruct) {
    // The income measure looks a minute back: the first minute of a stage still reads the one
    // before it.
    std::vector<size_t> own, before;
    // Example: if the stage starts at minute 40, rows from minute 41 on count for it, and with
    // windowMinutes 5 the first stage is taken from minute 35 up to, but not including, minute 40.
    for (size_t r : rows)
      if (s.t[r] - s.t[rows.front()] >= 60) own.push_back(r);
    for (size_t r : growth[m])
      if (s.t[r] < s.t[rows.front()] && s.t[rows.front()] - s.t[r] <= g.windowMinutes * 60) before.push_back(r);
    const double a = mean(before), b = mean(own);
    // With 200/s before, 150/s after and a minRatio of 0.9, the bar is 180/s, so the map is
    // reported at 0.75x. The message adds 1 to the map number because the recorded one counts from
    // 0.
    if (std::isfinite(a) && std::isfinite(b) && b < a * g.minRatio)
      out.push_back(
          {s.t[rows.front()], fmt::format("map {} second stage earns {:.3g}/s from minute {}, the first stage "
                                          "{:.3g}/s before it ({:.2f}x, at least {:g}x)",
                                          m + 1, b, Mins(s.t[rows.front()]), a, b / a, g.minRatio)});
  }
}

bool ReadNumber(const json& j, const char* key, double& into, std::string& error) {
  // An absent key is a success that leaves `into` alone, so the Goal's default stays in force.
  if (!j.contains(key)) return true;
  if (!j[key].is_number()) {
    error = fmt::format("'{}' must be a number", key);
    return false;
  }
  into = j[key].get<double>();
  return true;
}

bool ReadString(const json& j, const char* key, std::string& into, std::string& error) {
  if (!j.contains(key)) return true;
  // An empty name is refused because the code uses an empty string to mean "not given".
  if (!j[key].is_string() || j[key].get<std::string>().empty()) {
    error = fmt::format("'{}' must be a figure's name", key);
    return false;
  }
  into = j[key].get<std::string>();
  return true;
}

// Turns one entry into a Goal, or returns nullopt with the reason in `error`. The texts are
// fragments such as "has no \"name\"", since ReadGoals puts the goal's name or number in front.
std::optional<Goal> ReadGoal(const json& j, std::string& error) {
  Goal g;
  // The comma form, used throughout, assigns the message and then returns nullopt.
  if (!j.is_object()) return error = "is not an object", std::nullopt;
  if (!j.contains("name") || !j["name"].is_string()) return error = "has no \"name\"", std::nullopt;
  g.name = j["name"].get<std::string>();
  // A "kind" that is missing, not a string or unknown ends at kKinds.end() alike, so one message
  // listing the known kinds covers all three.
  const auto kind =
      j.contains("kind") && j["kind"].is_string() ? kKinds.find(j["kind"].get<std::string>()) : kKinds.end();
  if (kind == kKinds.end()) {
    std::string known;
    for (const auto& [k, v] : kKinds) known += (known.empty() ? "" : ", ") + k;
    error = "needs a \"kind\", one of " + known;
    return std::nullopt;
  }
  g.kind = kind->second;
  const std::set<std::string>& keys = kKeys.at(g.kind);
  // Runs before any value is read, so a key of another kind is refused even when its value would
  // be valid.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "kind" && it.key() != "players" && !keys.count(it.key()))
      return error = fmt::format("has the key '{}', which a {} goal does not read", it.key(), kind->first),
             std::nullopt;
  if (j.contains("players")) {
    if (!j["players"].is_array()) return error = "'players' must be a list", std::nullopt;
    for (const json& p : j["players"]) {
      if (!p.is_string() || !kPlayers.count(p.get<std::string>()))
        return error = "names a player other than \"all\" and \"noads\"", std::nullopt;
      g.players.push_back(p.get<std::string>());
    }
  }
  // `first` and `last` take a detour through doubles because the table below holds pointers to
  // double. The conversion back drops any fraction, so 2.9 becomes 2.
  double first = g.first, last = g.last;
  for (auto [key, into] : {std::pair{"atLeast", &g.atLeast},
                           {"fromMinute", &g.fromMinute},
                           {"byMinute", &g.byMinute},
                           {"factor", &g.factor},
                           {"minMinutes", &g.minMinutes},
                           {"maxMinutes", &g.maxMinutes},
                           {"minRatio", &g.minRatio},
                           {"maxRatio", &g.maxRatio},
                           {"afterMinute", &g.afterMinute},
                           {"untilMinute", &g.untilMinute},
                           {"times", &g.times},
                           {"min", &g.min},
                           {"max", &g.max},
                           {"windowMinutes", &g.windowMinutes},
                           {"first", &first},
                           {"last", &last}})
    if (!ReadNumber(j, key, *into, error)) return std::nullopt;
  g.first = static_cast<int>(first);
  g.last = static_cast<int>(last);
  for (auto [key, into] : {std::pair{"figure", &g.figure},
                           {"below", &g.below},
                           {"dividedBy", &g.dividedBy},
                           {"relativeTo", &g.relativeTo}})
    if (!ReadString(j, key, *into, error)) return std::nullopt;
  if (j.contains("figures")) {
    if (!j["figures"].is_array() || j["figures"].empty())
      return error = "'figures' must be a list of names", std::nullopt;
    for (const json& f : j["figures"]) {
      if (!f.is_string()) return error = "'figures' must be a list of names", std::nullopt;
      g.figures.push_back(f.get<std::string>());
    }
  }
  if (!g.relativeTo.empty() && !kPlayers.count(g.relativeTo))
    return error = "'relativeTo' must be \"all\" or \"noads\"", std::nullopt;
  if (g.kind == Goal::Kind::Stretch && g.figures.empty() && g.below.empty())
    return error = "needs \"figures\" (nothing changes) or \"figure\" with \"below\"", std::nullopt;
  if (g.kind == Goal::Kind::Stretch && !g.below.empty() && g.figure.empty())
    return error = "needs a \"figure\" to compare with \"below\"", std::nullopt;
  // Two cases do without "figure": StageIncome reads columns fixed in the code, and a Stretch
  // without "below" watches "figures" instead.
  const bool needsFigure = g.kind != Goal::Kind::StageIncome && !(g.kind == Goal::Kind::Stretch && g.below.empty());
  if (needsFigure && g.figure.empty()) return error = "needs a \"figure\"", std::nullopt;
  if (g.kind == Goal::Kind::Steps && g.last < g.first) return error = "has \"last\" below \"first\"", std::nullopt;
  return g;
}

}  // namespace

std::vector<std::string> Goal::Figures() const {
  std::vector<std::string> out = figures;
  for (const std::string* f : {&figure, &below, &dividedBy})
    if (!f->empty()) out.push_back(*f);
  // These names have to match the columns StageIncome looks up. Listing them lets UnknownFigure
  // report a missing one, where the checker itself would return without a finding.
  if (kind == Kind::StageIncome) out.insert(out.end(), {"map", "mapState", "incomePerSecond"});
  return out;
}

bool Goal::HoldsFor(const std::string& player) const {
  // No list means the goal holds for every player.
  return players.empty() || std::find(players.begin(), players.end(), player) != players.end();
}

// Gives all goals or none: the first bad entry fails the whole file, with `error` naming the
// place. Settings absent from "sweep" keep the defaults of Goals.
std::optional<Goals> ReadGoals(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path);
  if (!in) return error = "cannot read the goals file '" + path.string() + "'", std::nullopt;
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    error = fmt::format("the goals file '{}' is not valid JSON: {}", path.string(), e.what());
    return std::nullopt;
  }
  if (!j.is_object() || !j.contains("goals") || !j["goals"].is_array())
    return error = "the goals file '" + path.string() + "' needs a \"goals\" list", std::nullopt;
  Goals goals;
  if (j.contains("sweep")) {
    const json& s = j["sweep"];
    if (!s.is_object()) return error = "\"sweep\" must be an object", std::nullopt;
    std::string why;
    if (!ReadNumber(s, "minutes", goals.minutes, why)) return error = "sweep: " + why, std::nullopt;
    if (s.contains("seeds")) {
      // A plain number is a count and stands for the seeds 1 to n, so 3 means 1, 2, 3; a list is
      // taken as written, in its order.
      if (s["seeds"].is_number_integer())
        for (int n = 1; n <= s["seeds"].get<int>(); ++n) goals.seeds.push_back(n);
      else if (s["seeds"].is_array())
        for (const json& n : s["seeds"]) {
          if (!n.is_number_integer())
            return error = "sweep: \"seeds\" must be a count or a list of seeds", std::nullopt;
          goals.seeds.push_back(n.get<int>());
        }
      else return error = "sweep: \"seeds\" must be a count or a list of seeds", std::nullopt;
    }
    if (s.contains("player")) {
      // A value that is not a string becomes an empty one, which the test below refuses, so both
      // mistakes share a message.
      const std::string p = s["player"].is_string() ? s["player"].get<std::string>() : "";
      if (p != "all" && p != "noads" && p != "both")
        return error = "sweep: \"player\" must be all, noads or both", std::nullopt;
      goals.player = p;
    }
  }
  for (size_t i = 0; i < j["goals"].size(); ++i) {
    std::string why;
    std::optional<Goal> g = ReadGoal(j["goals"][i], why);
    if (!g) {
      const json& e = j["goals"][i];
      // A goal without a usable name is identified by its position, counted from 1.
      const std::string name = e.is_object() && e.contains("name") && e["name"].is_string()
                                   ? "'" + e["name"].get<std::string>() + "'"
                                   : fmt::format("number {}", i + 1);
      error = fmt::format("goal {} {}", name, why);
      return std::nullopt;
    }
    goals.goals.push_back(std::move(*g));
  }
  return goals;
}

// Returns the first unknown figure as a message, or an empty string when all are known.
std::string UnknownFigure(const Goals& goals, const std::set<std::string>& known) {
  for (const Goal& g : goals.goals)
    for (const std::string& f : g.Figures())
      if (!known.count(f))
        return fmt::format("goal '{}' reads the figure '{}', which the game does not record", g.name, f);
  return {};
}

// Failures come out ordered by goal, then set, then game. Minutes go in and come out, and the
// conversion to seconds and back happens here.
std::vector<GoalFailure> CheckGoals(const Goals& goals, const std::vector<GameSet>& sets, double runMinutes) {
  std::vector<GoalFailure> out;
  for (const Goal& g : goals.goals)
    for (const GameSet& set : sets) {
      if (!g.HoldsFor(set.player)) continue;
      // The other player's games on the same content, for goals relative to them.
      const GameSet* other = nullptr;
      // The partner set has the same content name and the player named in "relativeTo". For goals
      // without one, that name is empty.
      for (const GameSet& o : sets)
        if (o.name == set.name && o.player == g.relativeTo) other = &o;
      for (const GameResult& game : set.games) {
        // A game that has no recorded series is passed over without a failure.
        if (!game.series) continue;
        const Series* otherSeries = nullptr;
        if (other)
          for (const GameResult& o : other->games)
            if (o.seed == game.seed && o.series) otherSeries = &*o.series;
        Found found;
        switch (g.kind) {
          case Goal::Kind::Reach:
            // Without a partner game there is nothing to compare with, so the goal yields no
            // finding for this game.
            if (!g.relativeTo.empty() && !otherSeries) break;
            Reach(g, *game.series, otherSeries, runMinutes * 60, found);
            break;
          case Goal::Kind::Steps: Steps(g, *game.series, found); break;
          case Goal::Kind::Stretch: Stretch(g, *game.series, found); break;
          case Goal::Kind::Spacing: Spacing(g, *game.series, found); break;
          case Goal::Kind::Range: Range(g, *game.series, found); break;
          case Goal::Kind::StageIncome: StageIncome(g, *game.series, found); break;
        }
        for (auto& [t, what] : found) out.push_back({g.name, set.name, set.player, game.seed, t / 60, what});
      }
    }
  return out;
}

}  // namespace idle_sim
