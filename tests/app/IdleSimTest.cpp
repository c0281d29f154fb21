/*
 * Tests the idle-sim tool from outside and its report functions from inside. The fixture runs the
 * tool through the shell with its output sent to a file in the test's own folder; the tests then
 * read the exit status, that text and the report files. They cover refused arguments, equal
 * results from repeated sweeps and a sweep in which one game dies. The last test needs no process:
 * it feeds a small handmade series to the functions that find dead ends, milestones and quantiles.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/idle_sim/Report.h"
#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using engine::testing::Slurp;

class IdleSimTest : public engine::testing::TestWorld {
 protected:
  fs::path Dir() const { return world.dataDir(); }

  // Each call overwrites out.txt, so Output() speaks of the latest run and must be read before the
  // next. Callers quote their own paths, as args reaches the shell unchanged.
  int Sim(const std::string& args) {
    return engine::testing::Shell(engine::testing::Exe("app/idle_sim/idle-sim") + " " + args + " >'" +
                                  (Dir() / "out.txt").string() + "' 2>&1");
  }
  std::string Output() const { return Slurp(Dir() / "out.txt"); }
};

// Every element of the report's charts is closed in order, so a browser draws them as they are.
bool BalancedSvg(const std::string& html, int& charts) {
  charts = 0;
  size_t at = 0;
  while ((at = html.find("<svg", at)) != std::string::npos) {
    const size_t end = html.find("</svg>", at);
    if (end == std::string::npos) return false;
    std::vector<std::string> open;
    // The bound lies 6 characters past the start of "</svg>", the length of that tag, so the
    // closing tag is read too and takes svg off the stack.
    for (size_t i = at; i < end + 6;) {
      const size_t lt = html.find('<', i);
      if (lt == std::string::npos || lt > end) break;
      const size_t gt = html.find('>', lt);
      if (gt == std::string::npos) return false;
      const std::string tag = html.substr(lt + 1, gt - lt - 1);
      const bool closing = tag[0] == '/', selfClosing = tag.back() == '/';
      // The search starts at 1 to step over the slash of a closing tag. "rect x='1'/" gives rect,
      // "/g" gives g, and a tag with neither space nor slash is taken whole.
      const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" /", 1) - (closing ? 1 : 0));
      if (closing) {
        // A closing tag must match the element opened last: <g><text></g> fails here because text
        // is still on top.
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
      } else if (!selfClosing) {
        open.push_back(name);
      }
      i = gt + 1;
    }
    if (!open.empty()) return false;
    ++charts;
    // Searching on from the closing tag cannot find the same chart again, since "</svg>" does not
    // contain "<svg".
    at = end;
  }
  return true;
}

TEST_F(IdleSimTest, BadInputIsOneClearMessageAndExitTwoBeforeAnyGame) {
  fs::create_directories(Dir() / "broken");
  std::ofstream(Dir() / "broken" / "TurretData.json") << "{ not json";
  std::ofstream(Dir() / "afile") << "x";
  const std::string report = "--report '" + (Dir() / "r").string() + "'";
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--minutes 0 --seeds 2 " + report, "--minutes must be more than 0"},
      {"--minutes -3 --seeds 2 " + report, "--minutes must be more than 0"},
      {"--minutes 1 --seeds 0 " + report, "the seed list is empty"},
      {"--minutes 1 --seeds 2 --report '" + (Dir() / "afile").string() + "'", "is a file"},
      {"--minutes 1 --seeds 2 --content '" + (Dir() / "broken").string() + "' " + report, "TurretData.json"},
      {"--minutes 1 --seeds 2 --against '" + (Dir() / "nowhere").string() + "' " + report, "is not a folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sim(c.args), 2) << c.args;
    EXPECT_NE(Output().find(c.says), std::string::npos) << c.args << "\n" << Output();
    // The refusal has to come before any game is started, which would leave this folder behind.
    EXPECT_FALSE(fs::exists(Dir() / "r" / "games")) << c.args;
  }
}

TEST_F(IdleSimTest, SeededGamesWriteTheSameSeriesTwiceAndAReportWithCharts) {
  const fs::path a = Dir() / "a", b = Dir() / "b";
  ASSERT_EQ(Sim("--minutes 1 --seeds 2 --report '" + a.string() + "'"), 0) << Output();
  // The second sweep runs one job at a time, so equal files show that the rows depend neither on
  // the number of jobs nor on which game ends first.
  ASSERT_EQ(Sim("--minutes 1 --seeds 2 --jobs 1 --report '" + b.string() + "'"), 0) << Output();

  const std::string runs = Slurp(a / "runs.csv");
  EXPECT_EQ(runs, Slurp(b / "runs.csv"));
  // A search backwards from position 0 can match at the start alone, which makes this a test for
  // the prefix.
  EXPECT_EQ(runs.rfind("set,player,seed,t,", 0), 0u);
  // Answered on the feedback stand-in's own thread: never a column of a row.
  EXPECT_EQ(runs.find("feedbackReportsDelivered"), std::string::npos);
  // Samples every 10 s from 0 to the end, for both seeds.
  for (const char* row : {"\nshipped,all,1,0,", "\nshipped,all,1,60,", "\nshipped,all,2,60,"})
    EXPECT_NE(runs.find(row), std::string::npos) << row;

  const json summary = json::parse(Slurp(a / "summary.json"));
  ASSERT_EQ(summary["sets"].size(), 1u);
  EXPECT_EQ(summary["sets"][0]["games"], 2);
  EXPECT_TRUE(summary["sets"][0]["failed"].empty());
  EXPECT_EQ(summary["sets"][0]["milestones"][0]["name"], "first merge");

  int charts = 0;
  EXPECT_TRUE(BalancedSvg(Slurp(a / "report.html"), charts));
  EXPECT_GT(charts, 5);
}

TEST_F(IdleSimTest, AGameThatCrashesIsReportedWithItsSeedAndTheOthersStillCount) {
  // A stand-in for the game that dies on seed 2 and plays normally otherwise.
  const fs::path game = Dir() / "game.sh";
  const fs::path real = fs::path(ZANDOR_BINARY_DIR) / "app" / "zandor_idle";
  // The spaces around $* let ' --seed 2 ' match as a whole argument, wherever it stands, and not
  // the start of --seed 20. For other seeds exec puts the real game in the shell's place under the
  // same process id, with its arguments intact.
  std::ofstream(game) << "#!/bin/sh\ncase \" $* \" in *' --seed 2 '*) kill -SEGV $$;; esac\nexec '" << real.string()
                      << "' \"$@\"\n";
  fs::permissions(game, fs::perms::owner_all);
  const fs::path r = Dir() / "r";
  // One lost game turns the exit status to 1, yet the report is still written from the other two.
  EXPECT_EQ(Sim("--minutes 0.5 --seeds 3 --game '" + game.string() + "' --report '" + r.string() + "'"), 1);
  EXPECT_NE(Output().find("seed 2 killed by signal 11"), std::string::npos) << Output();
  const json summary = json::parse(Slurp(r / "summary.json"));
  ASSERT_EQ(summary["sets"][0]["failed"].size(), 1u);
  EXPECT_EQ(summary["sets"][0]["failed"][0]["seed"], 2);
  const std::string runs = Slurp(r / "runs.csv");
  EXPECT_NE(runs.find("\nshipped,all,1,30,"), std::string::npos);
  EXPECT_NE(runs.find("\nshipped,all,3,30,"), std::string::npos);
}

// A small game: the purchase at 60 s is the last until 310 s; money stays under the price from 100 s on.
idle_sim::Series Stalled() {
  idle_sim::Series s;
  s.seed = 4;
  s.columns = {"turretsBought", "coins", "nextTurretPrice", "highestTurretLevel"};
  for (int i = 0; i <= 80; ++i) {
    const double t = i * 10.0;
    s.t.push_back(t);
    // The count climbs to 6 at 60 s, is still 6 at 300 s, where the last branch adds 0, and
    // becomes 7 at 310 s.
    const double bought = t < 60 ? t / 10 : t < 300 ? 6 : 6 + (t - 300) / 10;
    s.values.push_back({bought, t < 100 ? 50.0 : 5.0, 10.0, std::floor(t / 100)});
  }
  return s;
}

TEST(IdleSimReport, DeadEndsMilestonesAndQuantiles) {
  const idle_sim::Series s = Stalled();
  const std::vector<idle_sim::DeadEnd> dead = idle_sim::DeadEnds(s);
  ASSERT_EQ(dead.size(), 2u);
  EXPECT_EQ(dead[0].what, "no purchase");
  EXPECT_DOUBLE_EQ(dead[0].from, 60);
  // The spell ends with the row that shows the next purchase, not with the last row without one.
  EXPECT_DOUBLE_EQ(dead[0].to, 310);
  EXPECT_EQ(dead[1].what, "money below the next turret price");
  EXPECT_DOUBLE_EQ(dead[1].from, 100);
  // A spell still open at the end is closed at the last row, 800 s. The purchases after 300 s do
  // not break it: here money is judged by the price alone.
  EXPECT_DOUBLE_EQ(dead[1].to, 800);

  // Level 5 is first seen at floor(500 / 100). The series ends at level 8, so level 9 has no time,
  // and neither does a figure without a column.
  EXPECT_EQ(idle_sim::Reached(s, {"level 5", {"highestTurretLevel"}, 5}), 500.0);
  EXPECT_EQ(idle_sim::Reached(s, {"level 9", {"highestTurretLevel"}, 9}), std::nullopt);
  EXPECT_EQ(idle_sim::Reached(s, {"no such figure", {"gearsBought"}, 1}), std::nullopt);

  // The values are sorted and the position lies between neighbours: 0.5 * 3 = 1.5 falls halfway
  // between 2 and 3, and 0.1 * 3 = 0.3 gives 1.3. An empty list has no quantile and yields NaN.
  EXPECT_DOUBLE_EQ(idle_sim::Quantile({4, 1, 3, 2}, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(idle_sim::Quantile({4, 1, 3, 2}, 0.1), 1.3);
  EXPECT_TRUE(std::isnan(idle_sim::Quantile({}, 0.5)));
}

}  // namespace
