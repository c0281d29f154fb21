/*
 * Runs the ad manager against fake adverts and simulated time, checking when interstitials come
 * due, what holds them back and which rewarded request is paid. StartAds has to come first in a
 * test: it installs the fakes and the hooks before the game starts, and creates the manager last.
 * After that, Play advances the clock in short frames, and the fake's complete and fail calls end
 * whatever is showing.
 */
#include <gtest/gtest.h>

#include "engine/io/PreferenceStore.h"
#include "game/assembly/GameHooks.h"
#include "game/board/TurretMover.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game::testing {
namespace {

class GameAdManagerTest : public GameTest {
 protected:
  FakeAds ads;
  AdManager* am = nullptr;
  GameManager* gm = nullptr;

  void StartAds() {
    ads.Install();
    InstallGameHooks();  // as the scene builds do
    gm = &StartGame();
    Step(3);
    am = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    Step();
  }
  /// Plays `seconds` in frames of 1/20 s; the interstitial closes at once when asked to.
  void Play(float seconds, bool closeAtOnce = true) {
    for (float t = 0; t < seconds; t += 0.05f) {
      Step(1, 0.05f);
      // The fake ends any full-screen advert with the same call, so CompleteRewarded closes
      // interstitials as well.
      if (closeAtOnce && am->isFullScreenAdShowing) ads.CompleteRewarded();
    }
  }
};

TEST_F(GameAdManagerTest, FirstInterstitialWaitsTheLongWayThenComesEveryMinute) {
  StartAds();
  Play(149.0f);
  EXPECT_EQ(ads.interstitialsShown, 0);
  // Crosses the first threshold of 150 s: nothing at 149, one advert by 150.5. From then on the
  // wait is 60 s.
  Play(1.5f);
  EXPECT_EQ(ads.interstitialsShown, 1);
  EXPECT_EQ(engine::Preferences::GetInt(AdManager::firstInterstitialKey), 1);
  EXPECT_EQ(gm->totalFullscreenAdsWatched, 1);
  Play(59.0f);
  EXPECT_EQ(ads.interstitialsShown, 1);
  Play(1.5f);
  EXPECT_EQ(ads.interstitialsShown, 2);
}

TEST_F(GameAdManagerTest, ALongFrameAddsNothingAndShowingStopsTheCount) {
  StartAds();
  Play(140.0f);
  const float before = am->interstitialTimer;
  // Ten frames of 3 s would lift the timer from 140 to 170, well past the threshold, if such long
  // frames were counted.
  for (int i = 0; i < 10; ++i) Step(1, 3.0f);  // the app in the background
  EXPECT_FLOAT_EQ(am->interstitialTimer, before);
  EXPECT_EQ(ads.interstitialsShown, 0);

  Play(11.0f, false);
  ASSERT_TRUE(am->isFullScreenAdShowing);
  Play(30.0f, false);  // an advert that runs long does not count towards the next
  EXPECT_EQ(am->interstitialTimer, 0);
  EXPECT_EQ(ads.interstitialsShown, 1);
  // A failed show counts as closed: the threshold switches for good.
  ads.FailRewarded();
  EXPECT_FALSE(am->isFullScreenAdShowing);
  EXPECT_FLOAT_EQ(am->Threshold(), 60);
}

TEST_F(GameAdManagerTest, DueInterstitialWaitsForPopupsAndDraggingAndIsPostponedAfterAPopup) {
  StartAds();
  // Marks the first interstitial as already seen, which selects the 60 s threshold, so 70 s under
  // an open popup is overdue.
  engine::Preferences::SetInt(AdManager::firstInterstitialKey, 1);
  auto* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
  Step();
  ui->isPopUpOpen = true;
  Play(70.0f);
  EXPECT_EQ(ads.interstitialsShown, 0);
  ui->ClosePopup();  // the popup slot tells the ad manager
  EXPECT_FALSE(ui->isPopUpOpen);
  // Closing the popup sets the overdue timer back to 55, leaving 5 s of quiet. After 4.9 s nothing
  // may have shown yet.
  EXPECT_FLOAT_EQ(am->interstitialTimer, 55);
  Play(4.9f);
  EXPECT_EQ(ads.interstitialsShown, 0);

  TurretMover::isMoving = true;
  Play(10.0f);
  EXPECT_EQ(ads.interstitialsShown, 0);
  TurretMover::isMoving = false;
  ui->isSkillOpen = true;
  Play(1.0f);
  EXPECT_EQ(ads.interstitialsShown, 0);
  ui->isSkillOpen = false;
  Play(0.1f);
  EXPECT_EQ(ads.interstitialsShown, 1);

  // Far from due, closing a popup changes nothing.
  Play(10.0f);
  // Only about 10 s have been counted, far below 55, so the postponement must not raise the timer
  // either.
  const float t = am->interstitialTimer;
  am->PostponeInterstitialIfNecessary();
  EXPECT_FLOAT_EQ(am->interstitialTimer, t);
}

TEST_F(GameAdManagerTest, RewardedPaysOnlyOnSuccessAndOnlyTheLatestRequest) {
  StartAds();
  int paid = 0, other = 0;
  EXPECT_FALSE(am->ShowRewardedVideo({"cell_unlock", [&] { ++paid; }}));
  EXPECT_TRUE(ads.rewardedShown.empty());

  ads.rewardedReady = true;
  ASSERT_TRUE(am->ShowRewardedVideo({"cell_unlock", [&] { ++paid; }}));
  EXPECT_EQ(ads.rewardedShown.back(), "cell_unlock");
  ads.FailRewarded();
  EXPECT_EQ(paid, 0);

  am->ShowRewardedVideo({"mystery_box", [&] { ++paid; }});
  // The newer request replaces the pending one, so the single completion pays other and the first
  // callback never runs.
  am->ShowRewardedVideo({"random_turret_3", [&] { ++other; }});
  ads.CompleteRewarded();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(other, 1);
}

TEST_F(GameAdManagerTest, AvailabilityIsBroadcastAfterOneSecondAndEveryThirtySeconds) {
  StartAds();
  int raised = 0;
  auto sub = am->OnRewardedLoadEvent.Connect([&] { ++raised; });
  Play(1.1f);
  EXPECT_EQ(raised, 1);
  // Reaches about 62 s in total, with broadcasts at roughly 1, 31 and 61 s, hence three.
  Play(61.0f);
  EXPECT_EQ(raised, 3);
}

}  // namespace
}  // namespace game::testing
