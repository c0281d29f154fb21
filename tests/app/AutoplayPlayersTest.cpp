// The bot's two players, and the figures the pacing goals read from a run.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Utility.h"
#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;

class AutoplayPlayersTest : public engine::testing::GameRunTest {};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(AutoplayPlayersTest, TheNoAdvertPlayerDeclinesEveryOfferAndAsksForNoRewardedAdvert) {
  const json played = Stats("--headless --autoplay noads --seconds 300 --seed 1");
  ASSERT_TRUE(played.is_object()) << Out(3000);
  EXPECT_TRUE(played["autoplayNoAds"].get<bool>());
  EXPECT_EQ(played["advertsWatched"].get<int>(), 0) << played.dump();
  EXPECT_EQ(played["levelUpAdvertPicks"].get<int>(), 0);
  EXPECT_GT(played["offersDeclined"].get<int>(), 0) << played.dump();
  // Still a player: it buys, merges and levels up without them.
  EXPECT_GT(played["turretsBought"].get<int>(), 3);
  EXPECT_GT(played["levelUpScreens"].get<int>(), 0);
  // Nothing the SDK was asked for is a rewarded video (interstitials the game shows itself).
  const std::string events = engine::testing::Slurp(Data() / "events.jsonl");
  EXPECT_EQ(Count(events, R"("ad_type":"RewardedVideo","placement_name")"), 0);
  EXPECT_NE(Play("--headless --autoplay sometimes --frames 1"), 0);
}

TEST_F(AutoplayPlayersTest, TheAdvertPlayerSitsOutEveryAdvertHeadlessAsInAWindow) {
  const json played = Stats("--headless --autoplay --seconds 120 --seed 1");
  ASSERT_TRUE(played.is_object()) << Out(3000);
  const int rewarded = played["advertsWatched"].get<int>();
  ASSERT_GT(rewarded, 1) << played.dump();
  // Each rewarded advert runs 15 s (services.json) to its end, and pays only then: the bot
  // waited for every one rather than closing it or playing under it.
  EXPECT_GE(played["advertPausedSeconds"].get<double>(), 15.0 * (rewarded - 1)) << played.dump();
}

TEST_F(AutoplayPlayersTest, TheEightHoursAwayFigureIsWhatTheNextLaunchOffersForEightHours) {
  const json played = Stats("--headless --autoplay --seconds 90 --seed 1");
  ASSERT_TRUE(played.is_object()) << Out(3000);
  const double reward = played["offlineRewardFor8Hours"].get<double>();
  ASSERT_GT(reward, 0.0) << played.dump();
  // No bot on the way back: nothing changes the board before the offer is reckoned.
  ASSERT_EQ(Play("--headless --frames 30 --seed 2 --away 480"), 0) << Out(3000);
  EXPECT_NE(Out().find("Offline: 480 minutes away, offering GET $" + game::Utility::FormatBigNumbers(reward)),
            std::string::npos)
      << reward << "\n"
      << Out(4000);
}

}  // namespace
