/*
 * Checks which analytics events the game reports, with which parameters and in what order. The
 * tests drive the game manager or the analytics manager and then read the captured events from
 * sent, where parameters are addressed by position. Their order inside an event is therefore part
 * of what is checked. Some calls must stay silent, which shows as an empty list or as names
 * missing from an exact comparison.
 */
#include <gtest/gtest.h>

#include "game/progression/LevelLoader.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using testing::GameTest;

class AnalyticsTest : public GameTest {
 protected:
  GameManager* gm = nullptr;
  AnalyticsManager* am = nullptr;
  void SetUp() override {
    GameTest::SetUp();
    gm = &StartGame();
    am = AnalyticsManager::Instance;
    // Drops whatever the start of the game reported, so that a test counts only the events it
    // causes itself.
    sent.clear();
  }
};

TEST_F(AnalyticsTest, AdMilestonesOnly) {
  for (int i = 0; i < 10; ++i) gm->IncrementTotalFullscreenAdsWatched();
  for (int i = 0; i < 6; ++i) gm->IncrementTotalRewardedAdsWatched();
  std::vector<int64_t> fullscreen, rewarded;
  for (auto& e : sent) {
    auto total = std::get<int64_t>(e.parameters[0].value);
    (e.name == "fullscreen_ads_watched" ? fullscreen : rewarded).push_back(total);
  }
  // Ten calls give four reports, and the running total is what gets sent. Of the six rewarded
  // calls below, the fourth and sixth report nothing.
  EXPECT_EQ(fullscreen, (std::vector<int64_t>{3, 5, 7, 10}));
  EXPECT_EQ(rewarded, (std::vector<int64_t>{1, 2, 3, 5}));
}

TEST_F(AnalyticsTest, PlayTimeEventsOnTheirMultiples) {
  gm->totalSecondsPlayed = 598;
  // The first run starts with 30 coins, so going to 10 gives the balance of 10 and the total_spend
  // of -20 expected below.
  gm->SetCoins(10);  // spends 20
  sent.clear();
  // Reaches 599, which is no reporting point; the next call reaches 600 and sends both events,
  // with 600 / 60 = 10 as the minute.
  gm->IncrementTotalSecondsPlayed();
  EXPECT_TRUE(sent.empty());
  gm->IncrementTotalSecondsPlayed();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"play_transaction", "time_spent"}));
  EXPECT_EQ(
      sent[0].parameters,
      (std::vector<AnalyticsParameter>{
          {"minute", int64_t{10}}, {"balance", 10.0}, {"total_earn", gm->totalCoinsEarned}, {"total_spend", -20.0}}));
  EXPECT_EQ(sent[1].parameters, (std::vector<AnalyticsParameter>{{"time_spent", int64_t{600}}, {"map", int64_t{0}}}));
  // The next second is 720, which reports the transaction but not time_spent.
  gm->totalSecondsPlayed = 719;
  sent.clear();
  gm->IncrementTotalSecondsPlayed();
  EXPECT_EQ(SentNames(), std::vector<std::string>{"play_transaction"});
}

TEST_F(AnalyticsTest, NextMapUnlockedReportsTheStageBeforeAndStartsTheReportedOne) {
  auto* loader = engine::GameObject::Create("loader")->AddComponent<LevelLoader>();
  loader->mapState = MapState::Destruct;  // stage index 3, reported 4
  gm->map = 1;
  std::vector<int> starts;
  auto sub = EventManager::Instance->OnLevelStart.Connect([&](int l) { starts.push_back(l); });
  am->NextMapUnlocked(500);
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_completed", "custom_transaction"}));
  // The completed level is one less than the stage now reported: 4 - 1 = 3.
  EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsParameter>{{"level", int64_t{3}}, {"map", int64_t{1}}}));
  // The price appears as a negative amount, while the total still shows the 30 coins of the first
  // run: reporting the unlock does not take the money.
  EXPECT_EQ(sent[1].parameters, (std::vector<AnalyticsParameter>{
                                    {"source", std::string("next_map_unlock")}, {"amount", -500.0}, {"total", 30.0}}));
  EXPECT_EQ(starts, std::vector<int>{4});
  EXPECT_EQ(gm->lastStartEventSentLevel, 4);  // kept by the level-start handler
}

TEST_F(AnalyticsTest, TransactionsAndFilters) {
  // A cost of zero is filtered out, so free unlocks and upgrades leave no transaction.
  am->AreaUnlock(2, 0);
  am->IncrementalChanged("x", 1, 0);
  EXPECT_TRUE(sent.empty());
  am->AreaUnlock(2, 40);
  am->IncrementalChanged("x", 1, 60);
  am->OfflineIncomeEarned(7);
  am->OnSecondPipeUnlocked(9);
  std::vector<std::string> sources;
  std::vector<double> amounts;
  for (auto& e : sent) {
    sources.push_back(std::get<std::string>(e.parameters[0].value));
    amounts.push_back(std::get<double>(e.parameters[1].value));
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"pin_unlock", "upgrade", "offline", "unlock_second_pipe"}));
  // The two costs are sent negated, while the last two amounts go out as they were passed.
  EXPECT_EQ(amounts, (std::vector<double>{-40, -60, 7, 9}));
}

TEST_F(AnalyticsTest, RewardNamesProgressAndSilentOperations) {
  using RS = AnalyticsManager::RewardState;
  for (RS s : {RS::claimTapped, RS::offered, RS::noThanks, RS::impression, RS::skipped, RS::successful, RS::failed})
    am->RewardedEvent(s, "gift");
  am->InterstitialEvent("x");
  am->BannerTappedEvent();
  am->ButtonTapped("b");
  am->TransitionToGear();
  am->TransitionToNormal();
  EventManager::Instance->OnTutorialOver.Raise();
  // The exact comparison also proves that the interstitial, banner, button, transition and
  // tutorial calls above add no event.
  EXPECT_EQ(SentNames(),
            (std::vector<std::string>{"reward_popup_claim_tapped", "reward_popup_shown", "reward_popup_no_thanks",
                                      "rw_impression", "rw_skipped", "rw_successful", "rw_failed"}));
  for (auto& e : sent) EXPECT_TRUE(e.parameters.empty());

  sent.clear();
  am->OnIncrementalLevelUp(4);
  am->IncrementalLevelChose({"a", "b"}, "b");
  EXPECT_EQ(levelsCompleted, std::vector<int>{4});
  // Must hold before sent[1] is read; the choice comes second, after the level-up. With two
  // options offered, option3 is still sent, as an empty string.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].parameters, (std::vector<AnalyticsParameter>{{"option1", std::string("a")},
                                                                 {"option2", std::string("b")},
                                                                 {"option3", std::string("")},
                                                                 {"chosen", std::string("b")}}));
}

TEST_F(AnalyticsTest, WithoutTheSdkEventsAreDropped) {
  // With the sink gone the calls must still return normally and nothing may reach the list.
  AnalyticsManager::ResetSink();
  am->OnIncrementalLevelUp(2);
  am->CustomTransaction("ball_to_money", 1, 2);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace game
