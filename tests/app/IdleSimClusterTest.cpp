// The simulator's games on a Dask cluster of this machine: a scheduler and workers on 127.0.0.1,
// started and stopped by the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::Captured;
using engine::testing::Slurp;

// A process of the test's own, started through the shell and stopped by its id.
struct Started {
  pid_t pid = -1;
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
};

Started Start(const std::string& command, const fs::path& log) {
  Started s;
  s.pid = fork();
  if (s.pid == 0) {
    const std::string line = "exec " + command + " >'" + log.string() + "' 2>&1";
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return s;
}

bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ready();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class IdleSimCluster : public engine::testing::TestWorld {
 protected:
  void SetUp() override {
    if (Captured("command -v dask-scheduler && command -v dask-worker").status != 0)
      GTEST_SKIP() << "Dask distributed is not installed (scripts/bootstrap installs python3-distributed)";
    // Port 0: the scheduler takes a free port and writes its address into the file.
    scheduler_ = Start("dask-scheduler --host 127.0.0.1 --port 0 --no-dashboard --scheduler-file '" +
                           (Dir() / "scheduler.json").string() + "'",
                       Dir() / "scheduler.log");
    ASSERT_TRUE(WaitFor([&] { return Slurp(Dir() / "scheduler.json").find("tcp://") != std::string::npos; }, 30))
        << Slurp(Dir() / "scheduler.log");
    const std::string file = Slurp(Dir() / "scheduler.json");
    const size_t at = file.find("tcp://");
    address_ = file.substr(at, file.find('"', at) - at);
    AddWorker();
    AddWorker();
  }
  void TearDown() override {
    for (Started& w : workers_) w.Stop();
    scheduler_.Stop();
  }

  fs::path Dir() const { return world.dataDir(); }

  void AddWorker() {
    const int n = static_cast<int>(workers_.size()) + 1;
    // No nanny: a worker that dies stays dead, as a machine that goes away does.
    workers_.push_back(Start("dask-worker " + address_ + " --nthreads 1 --no-nanny --no-dashboard --local-directory '" +
                                 (Dir() / ("worker" + std::to_string(n))).string() + "'",
                             Dir() / ("worker" + std::to_string(n) + ".log")));
    ASSERT_TRUE(WaitFor([&] { return Count(Slurp(Dir() / "scheduler.log"), "Register worker") >= n; }, 30))
        << Slurp(Dir() / "scheduler.log");
  }

  engine::testing::CommandRun Sim(const std::string& args) {
    return Captured(engine::testing::Exe("app/idle_sim/idle-sim") + " --minutes 1.5 --seeds 3 --player both " + args);
  }

  // A stand-in game that kills the worker running the advert player's seed 2 (once when `once`),
  // and plays the real game otherwise.
  fs::path WorkerKiller(bool once) {
    const fs::path game = Dir() / (once ? "kill-once.sh" : "kill-always.sh");
    const fs::path mark = Dir() / "killed";
    const fs::path real = fs::path(ZANDOR_BINARY_DIR) / "app" / "zandor_idle";
    std::ofstream(game) << "#!/bin/sh\ncase \" $* \" in *' --autoplay all '*' --seed 2 '*)\n"
                        << (once ? "  if [ ! -e '" + mark.string() + "' ]; then touch '" + mark.string() +
                                       "'; kill -9 $PPID; sleep 10; fi;;\n"
                                 : "  kill -9 $PPID; sleep 10;;\n")
                        << "esac\nexec '" << real.string() << "' \"$@\"\n";
    fs::permissions(game, fs::perms::owner_all);
    return game;
  }

  Started scheduler_;
  std::vector<Started> workers_;
  std::string address_;
};

TEST_F(IdleSimCluster, WritesTheRowsALocalRunWritesAndRetriesAGameWhoseWorkerDied) {
  const auto local = Sim("--report '" + (Dir() / "local").string() + "'");
  ASSERT_EQ(local.status, 0) << local.out;
  const auto cluster = Sim("--scheduler " + address_ + " --report '" + (Dir() / "cluster").string() + "'");
  ASSERT_EQ(cluster.status, 0) << cluster.out;
  const std::string rows = Slurp(Dir() / "local" / "runs.csv");
  EXPECT_NE(rows.find("\nshipped,noads,3,90,"), std::string::npos);
  EXPECT_EQ(rows, Slurp(Dir() / "cluster" / "runs.csv"));

  // Seed 2's first worker dies under it: the other one plays it, and the rows are the same.
  const auto retried = Sim("--game '" + WorkerKiller(true).string() + "' --scheduler " + address_ + " --report '" +
                           (Dir() / "retried").string() + "'");
  ASSERT_EQ(retried.status, 0) << retried.out;
  EXPECT_TRUE(fs::exists(Dir() / "killed"));
  EXPECT_EQ(rows, Slurp(Dir() / "retried" / "runs.csv"));
}

TEST_F(IdleSimCluster, AGameThatKillsItsWorkerTwiceIsReportedFailedAndTheRestCount) {
  AddWorker();  // two die with seed 2; the third plays the rest
  const auto run = Sim("--game '" + WorkerKiller(false).string() + "' --scheduler " + address_ + " --report '" +
                       (Dir() / "r").string() + "'");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(Count(run.out, "shipped seed 2 its worker died, and again on the worker it was retried on"), 1) << run.out;
  const std::string rows = Slurp(Dir() / "r" / "runs.csv");
  for (const char* row :
       {"\nshipped,all,1,90,", "\nshipped,all,3,90,", "\nshipped,noads,2,90,", "\nshipped,noads,3,90,"})
    EXPECT_NE(rows.find(row), std::string::npos) << row;
  EXPECT_EQ(rows.find("\nshipped,all,2,"), std::string::npos);
}

TEST(IdleSimClusterAddress, ASchedulerThatDoesNotAnswerIsOneLineAndExitTwoWithinTenSeconds) {
  engine::testing::World world;
  const auto start = std::chrono::steady_clock::now();
  // A port nothing listens on: this process holds none, and port 1 needs root to serve.
  const auto run = Captured(engine::testing::Exe("app/idle_sim/idle-sim") +
                            " --minutes 1 --seeds 2 --scheduler tcp://127.0.0.1:1 --report '" +
                            (world.dataDir() / "r").string() + "'");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("the scheduler tcp://127.0.0.1:1 does not answer"), std::string::npos) << run.out;
  EXPECT_LT(seconds, 10);
}

}  // namespace
