// The economy simulator: plays many seeded autoplay games of the real executable in parallel,
// headless, each on a fresh data folder, and writes a pacing report for the game's designers.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/idle_sim/Goals.h"
#include "app/idle_sim/Report.h"
#include "engine/io/DataFolder.h"

// Turns a command line into a list of games, plays them and hands the results to the report and
// the goal check. Parse settles the options, and the folders, the game and the goals are checked
// before the sweep starts. main then lays out one GameSet per content folder and player and one
// Job per set and seed. LocalRunner or RunOnCluster fills the GameResult that a job points at by
// index, so the sets must have their final size before either runs. Both ways of playing share
// GameArgs, Spawn and the progress line. Failed games are listed but do not keep the report from
// being written.
extern char** environ;

namespace fs = std::filesystem;
using idle_sim::GameResult;
using idle_sim::GameSet;

namespace {

// Bad options, unusable folders and a game that cannot be run end with this code, while 1 is kept
// for failed games, missed goals and a report that could not be written. The cluster driver uses
// the same code to say that it has already explained itself.
constexpr int kBadCommandLine = 2;

// Parse hands this over only when minutes is above 0, seeds is not empty and report is set. An
// empty content, against or scheduler means that the option was not given.
struct Options {
  bool check = false;
  double minutes = 0;
  std::vector<int> seeds;
  // "both" is allowed here but not in a GameSet: main splits it into one set for "all" and one for
  // "noads".
  std::string player = "all";
  fs::path report, content, against, goals, game = ZANDOR_GAME_EXECUTABLE;
  std::string scheduler;
  // hardware_concurrency may return 0 when the count is unknown, and with 0 jobs the local loop
  // would never start a game.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

const char* kUsage =
    "Usage: idle-sim --minutes M --seeds N --report DIR [options]\n"
    "       idle-sim check --goals FILE [options]\n"
    "  --minutes M      minutes of the player's clock per game (> 0): game time, adverts and popups\n"
    "  --seeds N        seeds 1..N, or a list such as 3,7,11\n"
    "  --report DIR     where runs.csv, summary.json and report.html go\n"
    "  --content DIR    play with this content folder (files override the shipped content)\n"
    "  --against DIR    also play with this content folder and compare the two\n"
    "  --player P       all (takes every offer, the default), noads (never watches an advert) or both\n"
    "  --jobs J         games at once (default: every core)\n"
    "  --game PATH      the game executable (default: the one built beside this tool)\n"
    "  --scheduler URL  play the games on a Dask cluster (tcp://HOST:PORT) instead of this machine\n"
    "check plays the sweep the goals file names (--minutes, --seeds and --player override it) and\n"
    "exits 1 naming every goal a game misses, with its seed and minute; --report is optional.\n";

// Being noreturn, this lets callers go on without a return of their own after a failed check.
// std::exit does not unwind the callers' locals.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "idle-sim: %s\n", why.c_str());
  std::exit(kBadCommandLine);
}

// Text without a comma is a count and text with one is a list: "3" gives seeds 1, 2 and 3, while
// "3,7" gives just 3 and 7. A count of 0 passes here as an empty list, which Parse refuses.
std::vector<int> ParseSeeds(const std::string& text) {
  std::vector<int> seeds;
  if (text.find(',') == std::string::npos) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // *end is the first character strtol did not use, so "12x" is refused. A count too big for
    // long comes back as the largest long and fails the upper limit.
    if (text.empty() || *end || n < 0 || n > 100000)
      Fail("--seeds needs a count or a list of seeds, not '" + text + "'");
    for (int s = 1; s <= n; ++s) seeds.push_back(s);
    return seeds;
  }
  size_t at = 0;
  // The test is <= so that a trailing comma is seen: for "3,7," the last pass starts at 4, the
  // text's length, finds an empty seed and fails. After a proper last seed, at is one past the
  // length and the loop ends.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string one = text.substr(at, comma - at);
    char* end = nullptr;
    const long s = std::strtol(one.c_str(), &end, 10);
    // The range is checked on the long, before the cast to int below could change the value.
    if (one.empty() || *end || s < -2147483647L || s > 2147483647L) Fail("bad seed '" + one + "' in --seeds");
    seeds.push_back(static_cast<int>(s));
    at = comma + 1;
  }
  return seeds;
}

// Reads the options first and looks at how they fit together afterwards, so their order on the
// command line does not matter; only "check" has to be the first argument. `goals` is filled in
// check mode alone, and main uses it to tell the two modes apart.
Options Parse(int argc, char** argv, std::optional<idle_sim::Goals>& goals) {
  Options o;
  // These record what the command line gave, so that the goals file fills in only the rest. The
  // player needs its own flag because its default "all" looks the same as a choice of "all".
  bool haveMinutes = false, haveSeeds = false, havePlayer = false;
  int i = 1;
  if (argc > 1 && std::string(argv[1]) == "check") o.check = true, ++i;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // Each option apart from --help takes a value, so this one test covers them all before the
    // next argument is read.
    if (i + 1 >= argc) Fail("option " + a + " needs a value\n" + kUsage);
    const std::string v = argv[++i];
    if (a == "--minutes") {
      char* end = nullptr;
      o.minutes = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !std::isfinite(o.minutes)) Fail("--minutes needs a number, not '" + v + "'");
      haveMinutes = true;
    } else if (a == "--seeds") {
      o.seeds = ParseSeeds(v);
      haveSeeds = true;
    } else if (a == "--player") {
      if (v != "all" && v != "noads" && v != "both") Fail("--player needs all, noads or both, not '" + v + "'");
      o.player = v;
      havePlayer = true;
    } else if (a == "--report") {
      o.report = v;
    } else if (a == "--content") {
      o.content = v;
    } else if (a == "--against") {
      o.against = v;
    } else if (a == "--goals") {
      o.goals = v;
    } else if (a == "--scheduler") {
      o.scheduler = v;
    } else if (a == "--game") {
      o.game = v;
    } else if (a == "--jobs") {
      // Text that is no number is read as 0, and everything below 1 becomes one game at a time.
      o.jobs = static_cast<unsigned>(std::max(1L, std::strtol(v.c_str(), nullptr, 10)));
    } else {
      Fail("unknown option '" + a + "'\n" + kUsage);
    }
  }
  if (o.check) {
    if (o.goals.empty()) Fail(std::string("check needs --goals FILE\n") + kUsage);
    std::string error;
    goals = idle_sim::ReadGoals(o.goals, error);
    if (!goals) Fail(error);
    if (!haveMinutes) o.minutes = goals->minutes, haveMinutes = true;
    // A goals file without seeds leaves haveSeeds false, so the check further down still asks for
    // --seeds.
    if (!haveSeeds && !goals->seeds.empty()) o.seeds = goals->seeds, haveSeeds = true;
    if (!havePlayer) o.player = goals->player;
    if (o.report.empty()) {
      char folder[] = "/tmp/idle-sim-check-XXXXXX";
      // mkdtemp creates the folder and writes its unique name over the X characters, which is why
      // the name is a writable array and not a string constant.
      if (!mkdtemp(folder)) Fail("no folder for the check's games");
      o.report = folder;
    }
  } else if (!o.goals.empty()) {
    Fail("--goals belongs to idle-sim check");
  }
  if (!haveMinutes || !haveSeeds || o.report.empty())
    Fail(std::string("--minutes, --seeds and --report are needed\n") + kUsage);
  if (o.minutes <= 0) Fail("--minutes must be more than 0");
  if (o.seeds.empty()) Fail("the seed list is empty");
  if (!o.scheduler.empty() && o.scheduler.rfind("tcp://", 0) != 0)
    Fail("--scheduler needs a Dask scheduler's address, tcp://HOST:PORT, not '" + o.scheduler + "'");
  return o;
}

// A content folder must exist and every JSON document in it must parse, so that a typo in a
// designer's copy is one clear message instead of twenty games on defaults.
void CheckContent(const fs::path& dir, const char* option) {
  if (dir.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Fail(fmt::format("{} '{}' is not a folder", option, dir.string()));
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    // With exceptions turned off, a parse error comes back as a discarded value, so the message
    // can name the file.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded())
      Fail(fmt::format("{}: '{}' is not valid JSON", option, fs::relative(it->path(), dir, ec).string()));
  }
  // An error while walking the tree ends the loop through `!ec` and is reported here; otherwise a
  // folder that was read only in part would pass as checked.
  if (ec) Fail(fmt::format("{} '{}' cannot be read: {}", option, dir.string(), ec.message()));
}

// Tries a real write before any game is played, because a sweep may run for hours before the
// report needs the folder. A failure to create the folder is not tested on its own: it shows when
// the probe file cannot be opened.
void CheckReportFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) Fail("--report '" + dir.string() + "' is a file");
  fs::create_directories(dir, ec);
  const fs::path probe = dir / ".idle-sim-probe";
  {
    // The flush pushes the bytes out of the stream's buffer so that a write error shows in the
    // test, and the inner block closes the file before it is removed.
    std::ofstream out(probe);
    if (!out || !(out << "ok") || !out.flush()) Fail("--report '" + dir.string() + "' is not writable");
  }
  fs::remove(probe, ec);
}

// The game's command line for one game, with the job's own paths left as placeholders: a worker
// on another machine puts its own folders there. The game counts --seconds on its own clock,
// which never runs ahead of the player's: a game that plays on to that end has played the sweep's
// minutes of the player's clock too, and its rows are cut there.
std::vector<std::string> GameArgs(const GameSet& set, int seed, double seconds) {
  std::vector<std::string> args = {"--headless",
                                   "--autoplay",
                                   set.player,
                                   "--seconds",
                                   fmt::format("{}", seconds),
                                   "--seed",
                                   std::to_string(seed),
                                   "--data",
                                   "@DATA@",
                                   "--series",
                                   "@SERIES@",
                                   "--stats",
                                   "@STATS@"};
  if (!set.content.empty()) args.insert(args.end(), {"--content", "@CONTENT@"});
  return args;
}

// Swaps the placeholders of GameArgs for this machine's paths. Only an argument that equals a
// placeholder as a whole is replaced. The local runner calls this; the cluster plan carries the
// placeholders as they are.
std::vector<std::string> Placed(std::vector<std::string> args, const fs::path& folder, const std::string& content) {
  for (std::string& a : args) {
    if (a == "@DATA@") a = (folder / "data").string();
    else if (a == "@SERIES@") a = (folder / "series.csv").string();
    else if (a == "@STATS@") a = (folder / "stats.json").string();
    else if (a == "@CONTENT@") a = content;
  }
  return args;
}

// `set` and `game` are indices into the sets and into that set's games, and the result is written
// there. `pid` is -1 until the game has been started.
struct Job {
  size_t set = 0, game = 0;
  fs::path folder;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  // The column of the player's clock in the game's rows (-1 while the header is unread), and
  // whether the game has been told to stop because its player's clock has passed the sweep.
  int clockColumn = -1;
  bool stopped = false;
};

// Seconds of the player's clock in the last row the game has written so far.
double PlayerSecondsIn(Job& job) {
  // Reads the file while the game may still be writing it, so a missing file, an unfinished header
  // or no complete row yet all count as 0 seconds.
  std::ifstream in(job.folder / "series.csv", std::ios::binary);
  if (!in) return 0;
  if (job.clockColumn < 0) {
    std::string header;
    // Reaching the end of the file during getline means the header has no newline yet and may be
    // cut short. The column stays -1 and the next call tries again.
    if (!std::getline(in, header) || in.eof()) return 0;  // not written out yet
    std::istringstream cells(header);
    int i = 0;
    for (std::string cell; std::getline(cells, cell, ','); ++i)
      if (cell == idle_sim::kPlayerClock) job.clockColumn = i;
    if (job.clockColumn < 0) job.clockColumn = 0;  // an older game: its own time column
  }
  // The last complete row lies within the file's last few kilobytes.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - 32768);
  in.seekg(from);
  std::string tail(static_cast<size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  // The last newline closes the last complete row and the one before it opens that row; text after
  // it is a row still being written. With "t,playerSeconds", "0,0", "10,12.5" and an unfinished
  // "20,2", the row taken is "10,12.5" and column 1 gives 12.5. A file with only its header has
  // one newline and gives 0.
  const size_t end = tail.rfind('\n');
  if (end == std::string::npos || end == 0) return 0;
  const size_t begin = tail.rfind('\n', end - 1);
  if (begin == std::string::npos) return 0;
  std::istringstream cells(tail.substr(begin + 1, end - begin - 1));
  std::string cell;
  for (int i = 0; std::getline(cells, cell, ','); ++i)
    if (i == job.clockColumn) return std::strtod(cell.c_str(), nullptr);
  return 0;
}

std::string Failure(int status) {
  if (WIFEXITED(status)) return fmt::format("exited with code {}", WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return fmt::format("killed by signal {}", WTERMSIG(status));
  return "ended abnormally";
}

// Starts a child process and returns its pid, or -1 when it could not be started. Without a pipe,
// standard output and errors both go to the file `out`. With a pipe, `out` is ignored and errors
// stay on the simulator's own stderr, so the driver's messages reach the user. The caller has to
// collect the child with waitpid.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, int stdoutPipe = -1) {
  // posix_spawn wants writable char pointers, so they point into this copy, which must stay
  // unchanged until the call has returned.
  std::vector<std::string> args = argv;
  std::vector<char*> argvChild;
  for (std::string& a : args) argvChild.push_back(a.data());
  argvChild.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (stdoutPipe >= 0) {
    posix_spawn_file_actions_adddup2(&files, stdoutPipe, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  }
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The simulator waits for its children with SIGCHLD blocked; the games must not inherit that.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0].c_str(), &files, &attr, argvChild.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// The numeric figures the game records in its rows, from a run of a few frames, so that a goal
// naming a figure the game does not have is refused before hours of games.
std::set<std::string> KnownFigures(const Options& o) {
  char folder[] = "/tmp/idle-sim-figures-XXXXXX";
  if (!mkdtemp(folder)) Fail("no folder to ask the game for its figures");
  const fs::path dir = folder;
  std::vector<std::string> args = {o.game.string(),
                                   "--headless",
                                   "--autoplay",
                                   "--frames",
                                   "3",
                                   "--seed",
                                   "1",
                                   "--data",
                                   (dir / "data").string(),
                                   "--stats",
                                   (dir / "stats.json").string()};
  if (!o.content.empty()) args.insert(args.end(), {"--content", o.content.string()});
  const pid_t pid = Spawn(args, (dir / "log.txt").string());
  int status = 0;
  // Fail leaves the temporary folder in place, so the log named in the message can still be read.
  // Only a successful run removes it below.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("the game could not list its figures (log " + (dir / "log.txt").string() + ")");
  std::ifstream in(dir / "stats.json");
  const nlohmann::json stats = nlohmann::json::parse(in, nullptr, false);
  std::set<std::string> known = {"incomePerSecond", "incomePerPlayerSecond"};  // the recorder's own
  if (stats.is_object())
    for (auto it = stats.begin(); it != stats.end(); ++it)
      if (it.value().is_number() || it.value().is_boolean()) known.insert(it.key());
  std::error_code ec;
  fs::remove_all(dir, ec);
  return known;
}

// Plays the jobs on this machine, `jobs` at a time, and fills each game's result.
class LocalRunner {
 public:
  LocalRunner(const Options& o, std::vector<GameSet>& sets, std::vector<Job> pending)
      : o_(o), sets_(sets), pending_(std::move(pending)) {}

  void Run() {
    const double simSeconds = o_.minutes * 60;
    // A game that plays slower than 20x real time is taken to hang.
    const double wallLimit = 60 + simSeconds / 20;
    // sigtimedwait needs SIGCHLD to be blocked. A game that ends between Reap and the wait then
    // leaves the signal pending and the wait returns at once, so no wake-up is lost.
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, nullptr);
    const size_t total = pending_.size();
    size_t next = 0;
    while (done_ < total) {
      while (running_.size() < o_.jobs && next < total) {
        Job job = pending_[next++];
        std::error_code ec;
        fs::create_directories(job.folder / "data", ec);
        const GameSet& set = sets_[job.set];
        GameResult& result = sets_[job.set].games[job.game];
        std::vector<std::string> args = {o_.game.string()};
        for (std::string& a : Placed(GameArgs(set, result.seed, simSeconds), job.folder, set.content))
          args.push_back(std::move(a));
        result.log = job.folder / "log.txt";
        job.pid = Spawn(args, result.log.string());
        if (job.pid < 0) {
          result.failure = "could not be started";
          // A game that never started counts as done too, or the loop would wait for it forever.
          // Its ok stays false.
          ++done_;
        } else {
          job.started = std::chrono::steady_clock::now();
          running_.push_back(job);
        }
      }
      // Several games that end close together may leave just one pending signal, so each pass asks
      // about every running game instead of counting wake-ups.
      Reap(wallLimit, simSeconds);
      progress.Print(done_, total, o_.minutes, Simulated(simSeconds));
      StopPlayedOut(simSeconds);
      if (done_ < total) {
        // Woken by the next game that ends, or after a while for the progress line and hangs.
        const timespec wait = {0, 200'000'000};
        sigtimedwait(&child, nullptr, &wait);
      }
    }
    sigprocmask(SIG_UNBLOCK, &child, nullptr);
  }

  // Shared with RunOnCluster. On a terminal the line is redrawn in place at most every 0.2 s; in a
  // log a new line is written at most every 5 s. The call with every game done prints regardless.
  struct Progress {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(),
                                          lastPrint = start - std::chrono::seconds(10);
    bool tty = isatty(STDERR_FILENO);
    void Print(size_t done, size_t total, double minutes, double simulated) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPrint < std::chrono::milliseconds(tty ? 200 : 5000) && done != total) return;
      lastPrint = now;
      const double wall = std::max(1e-3, std::chrono::duration<double>(now - start).count());
      // With 20 games of 60 minutes and 300 minutes simulated after 30 s, the rate is 10 minutes
      // per second and (1200 - 300) / 10 = 90 s are left. With 5 of the 20 games done, 24 * 5 / 20
      // = 6 marks of the bar are filled.
      const double rate = simulated / 60 / wall;  // simulated minutes per second
      const double left = rate > 0 ? (static_cast<double>(total) * minutes - simulated / 60) / rate : 0;
      const int width = 24, filled = static_cast<int>(width * done / std::max<size_t>(total, 1));
      std::fprintf(stderr, "%sidle-sim: [%s%s] %zu/%zu games, %.0f simulated min/s, %.0f s left%s", tty ? "\r" : "",
                   std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(width - filled), '-').c_str(), done, total, rate,
                   std::max(0.0, left), tty ? "" : "\n");
      if (tty && done == total) std::fputc('\n', stderr);
    }
  } progress;

 private:
  // Collects the games that have ended and kills those over the wall limit, then settles ok,
  // failure and series for each. A game still within its limit is left for the next pass.
  void Reap(double wallLimit, double simSeconds) {
    for (size_t i = 0; i < running_.size();) {
      Job& job = running_[i];
      GameResult& result = sets_[job.set].games[job.game];
      int status = 0;
      const pid_t r = waitpid(job.pid, &status, WNOHANG);
      const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
      if (r == 0 && age > wallLimit) {
        kill(job.pid, SIGKILL);
        // After SIGKILL this wait blocks just until the process is gone. It collects the child,
        // and the rows are read only once nothing writes to them any more.
        waitpid(job.pid, &status, 0);
        result.failure = fmt::format("hung: stopped after {:.0f} s", age);
      } else if (r == 0) {
        ++i;
        continue;
      } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && !job.stopped) {
        result.failure = Failure(status);
      } else {
        result.ok = true;
      }
      std::string why;
      result.series = idle_sim::ReadSeries(job.folder / "series.csv", result.seed, why, simSeconds);
      // Rows are read for failed games as well, but an unreadable file only changes a game that
      // had ended well, so an earlier reason such as a hang is kept.
      if (!result.series && result.ok) {
        result.ok = false;
        result.failure = why;
      }
      // A game that broke off counts with its full length, since none of its minutes are left to
      // play and the time estimate must not wait for them.
      finishedSeconds_ += simSeconds;
      ++done_;
      // The next job moves into slot i, so i is not advanced. `job` must not be used after this
      // line.
      running_.erase(running_.begin() + static_cast<long>(i));
    }
  }

  double Simulated(double simSeconds) {
    double simulated = finishedSeconds_;
    // The cap keeps a game that has run past the sweep's end from counting for more than its
    // share.
    for (Job& job : running_) simulated += std::min(simSeconds, PlayerSecondsIn(job));
    return simulated;
  }

  // A game whose player's clock has passed the sweep's minutes is done: it is stopped as a closed
  // window stops (SIGTERM saves and ends the run), and its rows are cut at the sweep's end, so
  // how far past it the game got before it heard does not reach the report.
  void StopPlayedOut(double simSeconds) {
    // running_ holds only games that waitpid has not collected yet, so each pid still belongs to
    // its game and the signal cannot reach another process. `stopped` keeps the signal from being
    // sent again on later passes.
    for (Job& job : running_)
      if (!job.stopped && PlayerSecondsIn(job) >= simSeconds) {
        job.stopped = true;
        kill(job.pid, SIGTERM);
      }
  }

  const Options& o_;
  std::vector<GameSet>& sets_;
  std::vector<Job> pending_, running_;
  size_t done_ = 0;
  double finishedSeconds_ = 0;
};

// Plays the jobs on a Dask cluster through the driver beside this tool: it sends each game with
// its content folder to the workers, writes the rows back into the job's folder and says on its
// standard output when each game is done ("done INDEX ok" or "done INDEX failed WHY").
int RunOnCluster(const Options& o, std::vector<GameSet>& sets, const std::vector<Job>& jobs) {
  using J = nlohmann::json;
  J plan = {{"scheduler", o.scheduler}, {"game", o.game.string()}, {"wallLimit", 60 + o.minutes * 60 / 20}};
  J contents = J::object(), list = J::array();
  for (const GameSet& s : sets)
    if (!s.content.empty()) contents[s.content] = s.content;
  plan["contents"] = contents;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const GameSet& set = sets[jobs[i].set];
    const GameResult& g = set.games[jobs[i].game];
    // The driver names a game by this index in its "done" lines, so `jobs` must keep its order
    // until the driver has ended.
    list.push_back({{"index", i},
                    {"key", jobs[i].folder.filename().string()},
                    {"folder", jobs[i].folder.string()},
                    {"content", set.content},
                    {"args", GameArgs(set, g.seed, o.minutes * 60)}});
  }
  plan["jobs"] = list;
  const fs::path planFile = o.report / "cluster-plan.json";
  if (!engine::WriteFileAtomic(planFile, plan.dump())) Fail("cannot write " + planFile.string());

  int fds[2];
  if (pipe(fds) != 0) Fail("no pipe to the cluster driver");
  const pid_t pid = Spawn({ZANDOR_DASK_PYTHON, ZANDOR_CLUSTER_DRIVER, planFile.string()}, "", fds[1]);
  // The simulator must give up its own writing end, or read would never report the end of the pipe
  // once the driver has gone and the loop below would not finish.
  close(fds[1]);
  if (pid < 0) Fail(std::string("the cluster driver could not be started with ") + ZANDOR_DASK_PYTHON);
  LocalRunner::Progress progress;
  size_t done = 0;
  double finished = 0;
  std::string pendingText;
  char buf[4096];
  for (;;) {
    pollfd p = {fds[0], POLLIN, 0};
    // Waits 200 ms at most, so the progress line keeps moving while no game ends.
    if (poll(&p, 1, 200) > 0) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      pendingText.append(buf, static_cast<size_t>(n));
      // A read may stop in the middle of a line, so only text up to a newline is taken and the
      // rest waits in pendingText for the next read.
      for (size_t nl; (nl = pendingText.find('\n')) != std::string::npos; pendingText.erase(0, nl + 1)) {
        std::istringstream line(pendingText.substr(0, nl));
        std::string word, state;
        size_t index = 0;
        // Lines of another form and indices outside the job list are skipped. "done 4 failed
        // killed by signal 9" gives index 4, state "failed" and the rest of the line as the
        // failure.
        if (!(line >> word >> index >> state) || word != "done" || index >= jobs.size()) continue;
        const Job& job = jobs[index];
        GameResult& result = sets[job.set].games[job.game];
        result.log = job.folder / "log.txt";
        std::getline(line >> std::ws, result.failure);
        result.ok = state == "ok";
        if (result.ok) result.failure.clear();
        std::string why;
        result.series = idle_sim::ReadSeries(job.folder / "series.csv", result.seed, why, o.minutes * 60);
        if (!result.series && result.ok) result.ok = false, result.failure = why;
        ++done;
        finished += o.minutes * 60;
      }
    }
    progress.Print(done, jobs.size(), o.minutes, finished);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return kBadCommandLine;
  if (WEXITSTATUS(status) == kBadCommandLine) std::exit(kBadCommandLine);  // it said why
  // An exit code of 0 is not enough: if fewer games were reported than planned, the others are
  // given a reason here so that main's list of failures can name one.
  if (WEXITSTATUS(status) != 0 || done < jobs.size()) {
    std::fprintf(stderr, "idle-sim: the cluster driver stopped with %zu of %zu games done\n", done, jobs.size());
    for (const Job& job : jobs) {
      GameResult& result = sets[job.set].games[job.game];
      if (!result.ok && result.failure.empty()) result.failure = "not played: the cluster driver stopped";
    }
  }
  return 0;
}

// Adds user and system time. For RUSAGE_CHILDREN the system counts only children that have ended
// and been waited for, so main asks after all games are collected.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<idle_sim::Goals> goals;
  const Options o = Parse(argc, argv, goals);
  CheckContent(o.content, "--content");
  CheckContent(o.against, "--against");
  CheckReportFolder(o.report);
  std::error_code ec;
  if (access(o.game.c_str(), X_OK) != 0) Fail("the game '" + o.game.string() + "' cannot be run");
  // Asking for the figures runs the game itself, so this comes after the test that it can be run,
  // and only when there are goals to compare.
  if (goals)
    if (const std::string unknown = idle_sim::UnknownFigure(*goals, KnownFigures(o)); !unknown.empty()) Fail(unknown);

  std::vector<std::string> players = {o.player};
  if (o.player == "both") players = {"all", "noads"};
  std::vector<GameSet> sets;
  // With --against alone, the first set is named "content" although its folder is empty and it
  // plays the shipped content.
  const std::string firstName = o.against.empty() && o.content.empty() ? "shipped" : "content";
  // Both players with --against give four sets: content and against for "all", then the same two
  // for "noads".
  for (const std::string& player : players) {
    sets.push_back({firstName, o.content.string(), player, {}});
    if (!o.against.empty()) sets.push_back({"against", o.against.string(), player, {}});
  }
  std::vector<Job> pending;
  for (size_t s = 0; s < sets.size(); ++s)
    for (size_t g = 0; g < o.seeds.size(); ++g) {
      sets[s].games.push_back({o.seeds[g], false, {}, {}, {}});
      const fs::path folder =
          o.report / "games" / fmt::format("{}-{}-seed{}", sets[s].name, sets[s].player, o.seeds[g]);
      fs::remove_all(folder, ec);  // every game starts on a fresh data folder
      Job job;
      job.set = s;
      job.game = g;
      job.folder = folder;
      pending.push_back(job);
    }
  const size_t total = pending.size();
  const auto start = std::chrono::steady_clock::now();
  if (o.scheduler.empty()) LocalRunner(o, sets, pending).Run();
  else RunOnCluster(o, sets, pending);
  const double playWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int failed = 0;
  for (const GameSet& s : sets)
    for (const GameResult& g : s.games)
      if (!g.ok) {
        ++failed;
        std::fprintf(stderr, "idle-sim: %s seed %d %s (log %s)\n", s.Label().c_str(), g.seed, g.failure.c_str(),
                     g.log.c_str());
      }
  std::string error;
  if (!idle_sim::WriteReport(o.report, sets, o.minutes, error)) {
    std::fprintf(stderr, "idle-sim: %s\n", error.c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // What the simulator itself costs beside the games: its own processor time, and the report.
  const double own = CpuSeconds(RUSAGE_SELF), games = CpuSeconds(RUSAGE_CHILDREN);
  std::printf("idle-sim: %zu games of %g minutes in %.1f s wall (%.0fx real time overall); report in %s\n", total,
              o.minutes, wall, static_cast<double>(total) * o.minutes * 60 / std::max(wall, 1e-3),
              (o.report / "report.html").c_str());
  if (o.scheduler.empty())
    std::printf("idle-sim: own time %.2f s of processor (%.2f%% of the games' %.1f s), report written in %.2f s\n", own,
                100 * own / std::max(games, 1e-9), games, wall - playWall);
  else
    std::printf("idle-sim: own time %.2f s of processor, the cluster driver's %.1f s, report written in %.2f s\n", own,
                games, wall - playWall);
  // Without goals, a single failed game is enough for exit code 1, even though the report has been
  // written.
  if (!goals) return failed ? 1 : 0;

  const std::vector<idle_sim::GoalFailure> misses = idle_sim::CheckGoals(*goals, sets, o.minutes);
  // One goal can miss in many games but counts once: if five seeds miss the same one of three
  // goals, five lines are printed and the summary says 2 of 3 are met.
  std::set<std::string> missed;
  for (const idle_sim::GoalFailure& f : misses) {
    missed.insert(f.goal);
    std::printf("idle-sim: goal '%s' fails: %s %s seed %d at minute %.1f: %s\n", f.goal.c_str(), f.set.c_str(),
                f.player.c_str(), f.seed, f.minute, f.what.c_str());
  }
  std::printf("idle-sim: %zu of %zu goals met on %zu games%s\n", goals->goals.size() - missed.size(),
              goals->goals.size(), total, failed ? fmt::format(" ({} games failed to play)", failed).c_str() : "");
  // Meeting every goal is not enough when a game failed to play, because such a game may have left
  // rows for only part of the sweep.
  return misses.empty() && !failed ? 0 : 1;
}
