// The economy simulator: plays many seeded autoplay games of the real executable in parallel,
// headless, each on a fresh data folder, and writes a pacing report for the game's designers.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/idle_sim/Report.h"

// Runs one child process of the game per content set and seed, and turns what the processes leave
// on disk into a report. main parses and checks the command line first, so a bad option, content
// folder or report folder ends the run before a game starts. It then lays out sets and a queue of
// jobs that index into them, and a single polling loop starts queued jobs, reaps finished ones and
// prints progress until every job is counted as done. Outcomes are stored in sets, which
// WriteReport receives once the loop has ended.
extern char** environ;

namespace fs = std::filesystem;
using idle_sim::GameResult;
using idle_sim::GameSet;

namespace {

// Exit code for a run refused before any game starts, including an unusable folder or game
// executable. A game or report that fails later gives 1 instead.
constexpr int kBadCommandLine = 2;

struct Options {
  double minutes = 0;
  std::vector<int> seeds;
  fs::path report, content, against, game = ZANDOR_GAME_EXECUTABLE;
  // hardware_concurrency may return 0 when the core count is unknown, and with no job slots the
  // main loop would never start a game.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

const char* kUsage =
    "Usage: idle-sim --minutes M --seeds N --report DIR [--content DIR] [--against DIR]\n"
    "  --minutes M     simulated minutes per game (> 0)\n"
    "  --seeds N       seeds 1..N, or a list such as 3,7,11\n"
    "  --report DIR    where runs.csv, summary.json and report.html go\n"
    "  --content DIR   play with this content folder (files override the shipped content)\n"
    "  --against DIR   also play with this content folder and compare the two\n"
    "  --jobs J        games at once (default: every core)\n"
    "  --game PATH     the game executable (default: the one built beside this tool)\n";

// Being noreturn lets the parsing code call this in the middle of a check and carry on as if the
// value were good.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "idle-sim: %s\n", why.c_str());
  std::exit(kBadCommandLine);
}

// Text without a comma is a count, so "3" gives seeds 1, 2 and 3, while "3,7" gives just those
// two. A count of 0 passes here with an empty list, which Parse then refuses.
std::vector<int> ParseSeeds(const std::string& text) {
  std::vector<int> seeds;
  if (text.find(',') == std::string::npos) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || n < 0 || n > 100000) Fail("--seeds needs a count or a list of seeds, not '" + text + "'");
    for (int s = 1; s <= n; ++s) seeds.push_back(s);
    return seeds;
  }
  size_t at = 0;
  // The bound includes text.size() so that a trailing comma leaves one last empty piece to be
  // refused. For "3,7," the third pass starts at 4, the text's length, and fails on the empty
  // seed. Without a trailing comma, the last piece sets at to one past the length and the loop
  // ends.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string one = text.substr(at, comma - at);
    char* end = nullptr;
    const long s = std::strtol(one.c_str(), &end, 10);
    // The range is tested while the value is still a long, so the cast to int below loses nothing.
    if (one.empty() || *end || s < -2147483647L || s > 2147483647L) Fail("bad seed '" + one + "' in --seeds");
    seeds.push_back(static_cast<int>(s));
    at = comma + 1;
  }
  return seeds;
}

Options Parse(int argc, char** argv) {
  Options o;
  bool haveMinutes = false, haveSeeds = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Help is matched before the check for a value because it takes none, and it exits with 0 even
    // if the needed options are absent.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) Fail("option " + a + " needs a value\n" + kUsage);
    const std::string v = argv[++i];
    if (a == "--minutes") {
      char* end = nullptr;
      o.minutes = std::strtod(v.c_str(), &end);
      // strtod accepts "inf" and "nan" as numbers, so the finite check is needed besides the one
      // for leftover text such as the "m" in "5m".
      if (v.empty() || *end || !std::isfinite(o.minutes)) Fail("--minutes needs a number, not '" + v + "'");
      haveMinutes = true;
    } else if (a == "--seeds") {
      o.seeds = ParseSeeds(v);
      haveSeeds = true;
    } else if (a == "--report") {
      o.report = v;
    } else if (a == "--content") {
      o.content = v;
    } else if (a == "--against") {
      o.against = v;
    } else if (a == "--game") {
      o.game = v;
    } else if (a == "--jobs") {
      // Text that is no number reads as 0 and is raised to 1, as are negative values.
      o.jobs = static_cast<unsigned>(std::max(1L, std::strtol(v.c_str(), nullptr, 10)));
    } else {
      Fail("unknown option '" + a + "'\n" + kUsage);
    }
  }
  if (!haveMinutes || !haveSeeds || o.report.empty()) Fail(std::string("--minutes, --seeds and --report are needed\n") + kUsage);
  if (o.minutes <= 0) Fail("--minutes must be more than 0");
  if (o.seeds.empty()) Fail("the seed list is empty");
  return o;
}

// A content folder must exist and every JSON document in it must parse, so that a typo in a
// designer's copy is one clear message instead of twenty games on defaults.
void CheckContent(const fs::path& dir, const char* option) {
  // An empty path means the option was not given.
  if (dir.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Fail(fmt::format("{} '{}' is not a folder", option, dir.string()));
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    // With exceptions turned off, a parse error comes back as a discarded value, which lets the
    // message name the file.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded())
      Fail(fmt::format("{}: '{}' is not valid JSON", option, fs::relative(it->path(), dir, ec).string()));
  }
  // An iteration error ends the loop through its !ec condition, so it is reported here and not
  // taken for the end of the folder.
  if (ec) Fail(fmt::format("{} '{}' cannot be read: {}", option, dir.string(), ec.message()));
}

void CheckReportFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) Fail("--report '" + dir.string() + "' is a file");
  fs::create_directories(dir, ec);
  // Writing a real file proves the folder can be used before hours of simulation depend on it. The
  // inner block closes the stream before the probe is removed.
  const fs::path probe = dir / ".idle-sim-probe";
  {
    std::ofstream out(probe);
    if (!out || !(out << "ok") || !out.flush()) Fail("--report '" + dir.string() + "' is not writable");
  }
  fs::remove(probe, ec);
}

// A game waiting to start or running. set and game are indices into main's sets and that set's
// games; pid stays -1 until the spawn succeeds.
struct Job {
  size_t set, game;
  fs::path folder;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
};

// Estimates a running game's progress from the lines its CSV holds so far, at ten simulated
// seconds for each row after the first. A header and four rows make rows 4, hence 30 s. A missing
// or empty file gives 0.
double SimulatedSecondsIn(const fs::path& series) {
  std::ifstream in(series);
  long rows = -1;  // the header is no sample
  for (std::string line; std::getline(in, line);) ++rows;
  return std::max(0L, rows - 1) * 10.0;
}

// Turns a waitpid status into the text for GameResult::failure. The exit code or signal number can
// only be read after the matching WIF test has succeeded.
std::string Failure(int status) {
  if (WIFEXITED(status)) return fmt::format("exited with code {}", WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return fmt::format("killed by signal {}", WTERMSIG(status));
  return "ended abnormally";
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  CheckContent(o.content, "--content");
  CheckContent(o.against, "--against");
  CheckReportFolder(o.report);
  std::error_code ec;
  if (access(o.game.c_str(), X_OK) != 0) Fail("the game '" + o.game.string() + "' cannot be run");

  std::vector<GameSet> sets;
  // With --against alone, this set is called "content" but has an empty folder, so its games are
  // started without a --content argument.
  sets.push_back({o.against.empty() && o.content.empty() ? "shipped" : "content", o.content.string(), {}});
  if (!o.against.empty()) sets.push_back({"against", o.against.string(), {}});
  std::vector<Job> pending;
  for (size_t s = 0; s < sets.size(); ++s)
    for (size_t g = 0; g < o.seeds.size(); ++g) {
      // Games are added here in the same order as the seeds, so g serves as the index for both.
      // After this loop neither sets nor the games lists grow, which keeps the references taken
      // into them valid.
      sets[s].games.push_back({o.seeds[g], false, {}, {}, {}});
      const fs::path folder = o.report / "games" / fmt::format("{}-seed{}", sets[s].name, o.seeds[g]);
      fs::remove_all(folder, ec);  // every game starts on a fresh data folder
      pending.push_back({s, g, folder, -1, {}});
    }
  const size_t total = pending.size();
  const double simSeconds = o.minutes * 60;
  // A game that plays slower than 20x real time is taken to hang.
  const double wallLimit = 60 + simSeconds / 20;

  std::vector<Job> running;
  size_t done = 0, next = 0;
  const auto start = std::chrono::steady_clock::now();
  // Backdated beyond both print intervals, so the first pass prints a progress line at once.
  auto lastPrint = start - std::chrono::seconds(10);
  const bool tty = isatty(STDERR_FILENO);
  double finishedSeconds = 0;
  while (done < total) {
    while (running.size() < o.jobs && next < total) {
      Job job = pending[next++];
      fs::create_directories(job.folder / "data", ec);
      const GameSet& set = sets[job.set];
      std::vector<std::string> args = {o.game.string(), "--headless", "--autoplay",
                                       "--seconds", fmt::format("{}", simSeconds),
                                       "--seed", std::to_string(set.games[job.game].seed),
                                       "--data", (job.folder / "data").string(),
                                       "--series", (job.folder / "series.csv").string(),
                                       "--stats", (job.folder / "stats.json").string()};
      if (!set.content.empty()) args.insert(args.end(), {"--content", set.content});
      // These pointers refer to the strings in args, so args must be complete before this point
      // and stay alive until posix_spawn returns. The null entry marks the end of the list.
      std::vector<char*> argvChild;
      for (std::string& a : args) argvChild.push_back(a.data());
      argvChild.push_back(nullptr);
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      const std::string log = (job.folder / "log.txt").string();
      // The actions run in this order in the child: stdout must already be the log when it is
      // duplicated onto stderr, so that both streams end up in one file.
      posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
      posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      GameResult& result = sets[job.set].games[job.game];
      result.log = log;
      if (posix_spawn(&job.pid, o.game.c_str(), &files, nullptr, argvChild.data(), environ) != 0) {
        result.failure = "could not be started";
        // A game that never started still counts as done, or the outer loop would wait for it for
        // ever.
        ++done;
      } else {
        // The limit is measured from each game's own start, so time spent queued does not count
        // against it.
        job.started = std::chrono::steady_clock::now();
        running.push_back(job);
      }
      posix_spawn_file_actions_destroy(&files);
    }

    // i advances only past a game that is still running; erasing a finished one moves the next
    // into its place.
    for (size_t i = 0; i < running.size();) {
      Job& job = running[i];
      GameResult& result = sets[job.set].games[job.game];
      int status = 0;
      const pid_t r = waitpid(job.pid, &status, WNOHANG);
      const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
      if (r == 0 && age > wallLimit) {
        kill(job.pid, SIGKILL);
        // This wait blocks until the killed process has gone and reaps it, so no zombie is left
        // and its series file no longer changes when it is read below.
        waitpid(job.pid, &status, 0);
        result.failure = fmt::format("hung: stopped after {:.0f} s", age);
      } else if (r == 0) {
        ++i;
        continue;
      } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        result.failure = Failure(status);
      } else {
        result.ok = true;
      }
      std::string why;
      // The series is read for failed games too, so whatever they recorded can be kept. A read
      // error becomes the failure text only when the game itself ended well; otherwise the earlier
      // reason stands.
      result.series = idle_sim::ReadSeries(job.folder / "series.csv", result.seed, why);
      if (!result.series && result.ok) {
        result.ok = false;
        result.failure = why;
      }
      finishedSeconds += simSeconds;
      ++done;
      running.erase(running.begin() + static_cast<long>(i));
    }

    const auto now = std::chrono::steady_clock::now();
    // A terminal line is redrawn in place up to five times a second, while a redirected log gets a
    // new line every five seconds. The last state is printed regardless of the interval.
    if (now - lastPrint > std::chrono::milliseconds(tty ? 200 : 5000) || done == total) {
      lastPrint = now;
      double simulated = finishedSeconds;
      // Each running game is capped at its full length, so it cannot add more than it will once
      // finished.
      for (const Job& job : running) simulated += std::min(simSeconds, SimulatedSecondsIn(job.folder / "series.csv"));
      const double wall = std::max(1e-3, std::chrono::duration<double>(now - start).count());
      const double rate = simulated / 60 / wall;  // simulated minutes per second
      const double left = rate > 0 ? (static_cast<double>(total) * o.minutes - simulated / 60) / rate : 0;
      // Multiplying before dividing keeps the integer result useful: 24 * 5 / 20 fills 6 places.
      // total is at least 1 because Parse refuses an empty seed list.
      const int width = 24, filled = static_cast<int>(width * done / total);
      std::fprintf(stderr, "%sidle-sim: [%s%s] %zu/%zu games, %.0f simulated min/s, %.0f s left%s",
                   tty ? "\r" : "", std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(width - filled), '-').c_str(), done, total, rate,
                   std::max(0.0, left), tty ? "" : "\n");
    }
    // waitpid is called without blocking, so this pause keeps the loop from using a whole core.
    if (done < total) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (tty) std::fputc('\n', stderr);

  int failed = 0;
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (!g.ok) {
        ++failed;
        std::fprintf(stderr, "idle-sim: %s seed %d %s (log %s)\n", s.name.c_str(), g.seed, g.failure.c_str(),
                     g.log.c_str());
      }
  std::string error;
  if (!idle_sim::WriteReport(o.report, sets, o.minutes, error)) {
    std::fprintf(stderr, "idle-sim: %s\n", error.c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("idle-sim: %zu games of %g minutes in %.1f s wall (%.0fx real time overall); report in %s\n", total,
              o.minutes, wall, static_cast<double>(total) * simSeconds / std::max(wall, 1e-3),
              (o.report / "report.html").c_str());
  // The report is written even when games failed, and the exit code still tells a calling script
  // about them.
  return failed ? 1 : 0;
}
