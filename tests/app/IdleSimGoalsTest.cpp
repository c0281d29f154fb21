/*
 * Checks the rules that judge simulated games against design goals, first in memory and then
 * through the idle-sim tool. Helpers turn functions of the minute into rows of figures, group the
 * games by player and wrap one goal, so that CheckGoals can be asked which seed misses it and
 * when. Most in-memory cases pair a game that keeps the goal with one that breaks it and expect a
 * single miss. One test moves rows from the game's clock to the player's. The last two write goals
 * files, run the tool's check command and read its exit status: 2 for a bad file, 1 for a missed
 * goal, 0 when all are met.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/idle_sim/Goals.h"
#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using idle_sim::GameSet;
using idle_sim::Goal;
using idle_sim::Series;

// A game of `minutes` with one row every 10 s; each column's value comes from a function of the
// row's minute.
Series Game(int seed, double minutes, const std::vector<std::pair<std::string, std::function<double(double)>>>& cols) {
  Series s;
  s.seed = seed;
  // Names and row values are both taken in the order of cols, so a column's index fits every row.
  for (const auto& c : cols) s.columns.push_back(c.first);
  // The small margin keeps the last row should the product round down. Both ends are included: 120
  // minutes give 721 rows, from 0 to 7200 s.
  for (double t = 0; t <= minutes * 60 + 1e-9; t += 10) {
    s.t.push_back(t);
    std::vector<double> row;
    for (const auto& c : cols) row.push_back(c.second(t / 60));
    s.values.push_back(row);
  }
  return s;
}

GameSet Set(const std::string& player, std::vector<Series> games) {
  GameSet set{"shipped", "", player, {}};
  // The seed is copied out before the series is moved, as a braced list is evaluated from left to
  // right.
  for (Series& s : games) set.games.push_back({s.seed, true, {}, {}, std::move(s)});
  return set;
}

// The goal is taken by value, so naming it here leaves the caller's copy unchanged.
idle_sim::Goals Only(Goal g) {
  idle_sim::Goals goals;
  g.name = "goal";
  goals.goals.push_back(g);
  return goals;
}

// Maps reached at the given minutes.
std::function<double(double)> MapsAt(std::vector<double> minutes) {
  // The count steps up in the very minute given: MapsAt({30, 75}) is 0 before minute 30, 1 from 30
  // and 2 from 75. The list is captured by value because the function outlives this call.
  return [minutes](double m) {
    double n = 0;
    for (double at : minutes) n += m >= at ? 1 : 0;
    return n;
  };
}

TEST(IdleSimGoals, EachKindFindsTheGameThatMissesItAndTheMinute) {
  // A window with two edges: reaching the figure at minute 12 misses it as much as reaching it at
  // 45.
  Goal reach;
  reach.kind = Goal::Kind::Reach;
  reach.figure = "highestMap";
  reach.fromMinute = 20;
  reach.byMinute = 40;

  // A step is the time from one map to the next, the first counted from the start. Each must last
  // 15 minutes or more and take 1.2 to 2 times as long as the one before it.
  Goal steps;
  steps.kind = Goal::Kind::Steps;
  steps.figure = "highestMap";
  steps.first = 1;
  steps.last = 3;
  steps.minMinutes = 15;
  steps.minRatio = 1.2;
  steps.maxRatio = 2;

  // Misses when turretsBought stands still for more than 5 minutes after minute 10. The bad game
  // buys at minute 20, when its count becomes 5, and next at 28, so the miss carries minute 20,
  // where the spell begins.
  Goal noBuy;
  noBuy.kind = Goal::Kind::Stretch;
  noBuy.figures = {"turretsBought"};
  noBuy.afterMinute = 10;
  noBuy.maxMinutes = 5;

  // Copied from noBuy for its minute 10 start. Clearing figures matters: the spell is then
  // measured by coins against the price alone, with no regard to purchases.
  Goal below = noBuy;
  below.figures.clear();
  below.figure = "coins";
  below.below = "nextTurretPrice";
  below.maxMinutes = 10;

  // Two rises of the count must lie at least 2 minutes apart. The bad game rises at 39 by its
  // regular beat and again at 40, and the miss carries the later of the two.
  Goal spacing;
  spacing.kind = Goal::Kind::Spacing;
  spacing.figure = "levelUpScreens";
  spacing.afterMinute = 10;
  spacing.minMinutes = 2;

  // The reward divided by income per second is a number of seconds, and times turns it into
  // minutes. The good game gives 40 * 60 * (1 + m) / (1 + m) / 60 = 40, inside 20 to 60; the bad
  // one gives 70 from minute 50 on.
  Goal range;
  range.kind = Goal::Kind::Range;
  range.figure = "offlineRewardFor8Hours";
  range.dividedBy = "incomePerSecond";
  range.times = 1.0 / 60;
  range.min = 20;
  range.max = 60;

  struct Case {
    const char* what;
    Goal goal;
    std::function<double(double)> good, bad;
    const char* column;
    // A figure reached outside the window carries the minute it was reached, one never reached
    // carries the deadline, here 40.
    double minute;  // where the bad game misses
  } cases[] = {
      {"reached too late", reach, MapsAt({30}), MapsAt({45}), "highestMap", 45},
      {"reached too early", reach, MapsAt({30}), MapsAt({12}), "highestMap", 12},
      {"never reached", reach, MapsAt({30}), MapsAt({}), "highestMap", 40},
      // Steps of 30, 45 (1.5x) and 60 (1.33x) minutes; the bad game's second takes 35 (1.17x).
      {"a step too quick", steps, MapsAt({30, 75, 135}), MapsAt({30, 65, 118}), "highestMap", 65},
      // The third map, still not reached after 75 minutes, already takes three times the 25 before.
      {"a step under way too long", steps, MapsAt({30, 75, 135}), MapsAt({20, 45}), "highestMap", 120},
      {"no purchase for 8 minutes", noBuy, [](double m) { return std::floor(m / 4); },
       [](double m) { return m < 20   ? std::floor(m / 4)
                             : m < 28 ? 5
                                      : 6 + std::floor((m - 28) / 4); }, "turretsBought",
       20},
      // Before minute 10 nothing counts: the bad game is short of money from 30 to 41.
      {"money below the price too long", below, [](double m) { return m < 9 || m > 15 ? 100 : 1; },
       [](double m) { return m >= 30 && m < 41.05 ? 1 : 100; }, "coins", 30},
      {"level-up screens too close", spacing, [](double m) { return std::floor(m / 3); },
       [](double m) { return std::floor(m / 3) + (m >= 40 ? 1 : 0) + (m >= 41 ? 1 : 0); }, "levelUpScreens", 40},
      {"offline pay outside the band", range, [](double m) { return 40 * 60 * (1 + m); },
       [](double m) { return (m < 50 ? 40 : 70) * 60 * (1 + m); }, "offlineRewardFor8Hours", 50},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::function<double(double)>>> good = {{c.column, c.good}},
                                                                       bad = {{c.column, c.bad}};
    for (auto* cols : {&good, &bad}) {
      // These two columns go into both games of every case, since some goals compare with the
      // price or divide by the income. The price stays at 10, so coins of 1 are short and coins of
      // 100 are not.
      cols->push_back({"nextTurretPrice", [](double) { return 10.0; }});
      cols->push_back({"incomePerSecond", [](double m) { return 1 + m; }});
    }
    const std::vector<GameSet> sets = {Set("all", {Game(1, 120, good), Game(2, 120, bad)})};
    const auto misses = idle_sim::CheckGoals(Only(c.goal), sets, 120);
    // Exactly one miss proves two things: the good game raises none, and the bad one is reported
    // once. It must be an ASSERT because the lines below read the first element.
    ASSERT_EQ(misses.size(), 1u) << c.what << (misses.empty() ? "" : ": " + misses[0].what);
    EXPECT_EQ(misses[0].seed, 2) << c.what;
    // The tolerance of 0.2 minutes is 12 s, a little more than the 10 s between rows.
    EXPECT_NEAR(misses[0].minute, c.minute, 0.2) << c.what << ": " << misses[0].what;
  }
}

TEST(IdleSimGoals, RelativeGoalsComparePlayersOnTheSameSeedAndGoalsKeepToTheirPlayers) {
  Goal g;
  g.kind = Goal::Kind::Reach;
  g.figure = "highestMap";
  // The limit is not a fixed minute but twice what the "all" player needed on the same seed. That
  // player's games serve as the measure and are not judged themselves, because players names
  // "noads" alone.
  g.relativeTo = "all";
  g.factor = 2;
  g.players = {"noads"};
  const std::vector<GameSet> sets = {
      Set("all", {Game(1, 120, {{"highestMap", MapsAt({30})}}), Game(2, 120, {{"highestMap", MapsAt({20})}})}),
      // Seed 1 takes 55 minutes (under 60), seed 2 takes 45 (over 40).
      Set("noads", {Game(1, 120, {{"highestMap", MapsAt({55})}}), Game(2, 120, {{"highestMap", MapsAt({45})}})}),
  };
  const auto misses = idle_sim::CheckGoals(Only(g), sets, 120);
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_EQ(misses[0].player, "noads");
  EXPECT_EQ(misses[0].seed, 2);
  EXPECT_NEAR(misses[0].minute, 45, 0.2);
}

TEST(IdleSimGoals, SecondStageThatEarnsLessThanTheFirstIsNamedWithItsMap) {
  Goal g;
  g.kind = Goal::Kind::StageIncome;
  g.minRatio = 1;
  // The map's state changes at minute 20 and the income goes from 10 to destructIncome. Seed 1
  // keeps a ratio of 12 / 10 = 1.2, above the required 1; seed 2 falls to 4 / 10 = 0.4.
  auto game = [](int seed, double destructIncome) {
    return Game(seed, 60,
                {{"map", [](double) { return 0.0; }},
                 {"mapState", [](double m) { return m >= 20 ? 1.0 : 0.0; }},
                 {"incomePerSecond", [destructIncome](double m) { return m >= 20 ? destructIncome : 10.0; }}});
  };
  const auto misses = idle_sim::CheckGoals(Only(g), {Set("all", {game(1, 12), game(2, 4)})}, 60);
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_EQ(misses[0].seed, 2);
  EXPECT_NEAR(misses[0].minute, 20, 0.2);
  // The column holds map 0, but the message counts maps from 1.
  EXPECT_NE(misses[0].what.find("map 1"), std::string::npos) << misses[0].what;
}

TEST(IdleSimGoals, MoneySpentAtEveryPriceIsNoSpellBelowIt) {
  Goal g;
  g.kind = Goal::Kind::Stretch;
  g.figure = "coins";
  g.below = "nextTurretPrice";
  // With figures set beside below, a purchase ends the spell even though the money stays short.
  // Judged by money alone, both games would miss.
  g.figures = {"turretsBought"};
  g.maxMinutes = 10;
  // Both games stand below the price in every row; the first buys every 4 minutes, the second
  // buys nothing from minute 30 to 45.
  auto game = [](int seed, std::function<double(double)> bought) {
    return Game(seed, 60,
                {{"coins", [](double) { return 1.0; }},
                 {"nextTurretPrice", [](double) { return 10.0; }},
                 {"turretsBought", bought}});
  };
  const auto misses = idle_sim::CheckGoals(
      Only(g),
      {Set("all", {game(1, [](double m) { return std::floor(m / 4); }),
                   game(2, [](double m) { return m < 30 ? std::floor(m / 4) : m < 45 ? 7 : 8 + std::floor(m / 4); })})},
      60);
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_EQ(misses[0].seed, 2);
  // The spell starts at the last purchase, floor(28 / 4) = 7 at minute 28, and lasts until 45: 17
  // minutes against the 10 allowed.
  EXPECT_NEAR(misses[0].minute, 28, 0.5) << misses[0].what;
}

TEST(IdleSimGoals, RowsStandOnThePlayersClockAndEndAtTheSweep) {
  // Game rows every 10 s; a 25-s advert between the second and the third.
  Series game;
  game.seed = 1;
  game.columns = {"coins", "playerSeconds"};
  for (auto [t, coins, player] : {std::tuple{0.0, 1.0, 0.0}, {10.0, 2.0, 10.0}, {20.0, 3.0, 45.0}, {30.0, 4.0, 55.0},
                                  {40.0, 5.0, 65.0}})
    game.t.push_back(t), game.values.push_back({coins, player});
  // Each new row takes the latest game row whose playerSeconds is not past it. At 20, 30 and 40 s
  // the advert is still running, so the row of game second 10 repeats; at 50 s the row with
  // playerSeconds 45 is the latest.
  const Series s = idle_sim::OnPlayerClock(game, 50);
  ASSERT_EQ(s.t, (std::vector<double>{0, 10, 20, 30, 40, 50}));
  std::vector<double> coins, gameSeconds;
  for (const auto& row : s.values)
    coins.push_back(row[static_cast<size_t>(s.Column("coins"))]),
        gameSeconds.push_back(row[static_cast<size_t>(s.Column("gameSeconds"))]);
  EXPECT_EQ(coins, (std::vector<double>{1, 2, 2, 2, 2, 3}));
  // The game's own time is kept as an added column, so both clocks can be read from one row.
  EXPECT_EQ(gameSeconds, (std::vector<double>{0, 10, 10, 10, 10, 20}));
  // A game that ended before the sweep's end stops where its clock stopped.
  EXPECT_EQ(idle_sim::OnPlayerClock(game, 600).t.back(), 60);
}

class IdleSimCheck : public engine::testing::TestWorld {};

TEST_F(IdleSimCheck, BadGoalsFilesAndUnknownFiguresAreOneLineAndExitTwo) {
  const fs::path dir = world.dataDir();
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"{ \"goals\": [", "is not valid JSON"},
      {"{ \"sweep\": {} }", "needs a \"goals\" list"},
      {R"({"goals": [{"name": "x", "kind": "soon"}]})", "goal 'x' needs a \"kind\""},
      {R"({"goals": [{"name": "x", "kind": "reach", "figure": "map", "byMinutes": 3}]})",
       "goal 'x' has the key 'byMinutes'"},
      {R"({"goals": [{"name": "x", "kind": "stretch", "afterMinute": 3}]})", "goal 'x' needs \"figures\""},
      {R"({"goals": [{"name": "x", "kind": "reach", "figure": "map", "players": ["bots"]}]})", "names a player"},
      {R"({"sweep": {"minutes": 1, "seeds": 1}, "goals": [{"name": "x", "kind": "reach", "figure": "coinz"}]})",
       "goal 'x' reads the figure 'coinz', which the game does not record"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "goals.json") << c.text;
    const auto run =
        engine::testing::Captured(engine::testing::Exe("app/idle_sim/idle-sim") + " check --goals '" +
                                  (dir / "goals.json").string() + "' --report '" + (dir / "r").string() + "'");
    EXPECT_EQ(run.status, 2) << c.text << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.text << "\n" << run.out;
    // No games folder means that the file was refused before a game was recorded, even where the
    // mistake is just a figure's name.
    EXPECT_FALSE(fs::exists(dir / "r" / "games")) << c.text;
  }
}

TEST_F(IdleSimCheck, AMissedGoalExitsOneNamingSeedAndMinuteAndAMetOneExitsZero) {
  const fs::path dir = world.dataDir();
  // The sweep plays both players but the goal names one, and 1e30 is out of reach in half a
  // minute. So the miss must be reported for noads at its deadline, and the other player must not
  // appear.
  std::ofstream(dir / "goals.json") << R"({"sweep": {"minutes": 1, "seeds": [4], "player": "both"},
    "goals": [{"name": "rich at once", "kind": "reach", "players": ["noads"], "figure": "totalEarned",
               "atLeast": 1e30, "byMinute": 0.5}]})";
  std::ofstream(dir / "easy.json") << R"({"sweep": {"minutes": 1, "seeds": [4]},
    "goals": [{"name": "some money", "kind": "reach", "figure": "totalEarned", "atLeast": 1, "byMinute": 1}]})";
  const std::string sim =
      engine::testing::Exe("app/idle_sim/idle-sim") + " check --report '" + (dir / "r").string() + "' --goals ";
  const auto missed = engine::testing::Captured(sim + "'" + (dir / "goals.json").string() + "'");
  EXPECT_EQ(missed.status, 1) << missed.out;
  EXPECT_NE(missed.out.find("goal 'rich at once' fails: shipped noads seed 4 at minute 0.5"), std::string::npos)
      << missed.out;
  EXPECT_EQ(missed.out.find("shipped all seed 4"), std::string::npos) << missed.out;
  const auto met = engine::testing::Captured(sim + "'" + (dir / "easy.json").string() + "'");
  EXPECT_EQ(met.status, 0) << met.out;
  EXPECT_NE(met.out.find("1 of 1 goals met"), std::string::npos) << met.out;
}

}  // namespace
