// A player who comes back after two hours, as the game scene meets them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "game/offers/OfflineManager.h"
#include "game/offers/PopUp.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// One test can hold several runs of the game over the same saved data: Launch starts a run, Quit
// ends it with its saves written, and world.Restart stands between the two.
class OfflineScene : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  testing::FakeAds ads;

  void Launch() {
    ads.Install();
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
  }
  void Quit() {
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
  // The previous run ends `minutes` before this one starts.
  void ComeBackAfter(int minutes) {
    // A complete first run is needed so that a player record exists to be changed. The stamp is in
    // seconds, so 120 minutes move it back by 7200. The edited record must be fully written before
    // the restart, because the next launch reads it.
    Launch();
    Quit();
    auto player = SaveSystem::LoadPlayer();
    ASSERT_TRUE(player);
    player->lastUpdateCall -= minutes * 60;
    SaveSystem::SavePlayer(*player);
    SaveSystem::WaitForSaves();
    world.Restart();
    Launch();
  }
  void TearDown() override { Quit(); }
  void Tap(engine::GameObject& go) {
    const engine::Vec2 at = go.GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::QueuePointer(at, true);
    engine::Input::QueuePointer(at, false);
    world.Step(3);
  }
};

TEST_F(OfflineScene, TheOfferWaitsForAnAdvertThenTheRewardedClaimPaysInFull) {
  ComeBackAfter(120);
  ASSERT_NE(OfflineManager::Instance, nullptr);
  ASSERT_TRUE(OfflineManager::Instance->offer) << "two hours away earn an offer";
  // This is a copy, so the popup's texts and the payment are compared with the figures as first
  // offered, whatever the manager does with its own offer later.
  const OfflineOffer offer = *OfflineManager::Instance->offer;
  EXPECT_GE(offer.reward, OfflineManager::kMinimumReward);
  EXPECT_EQ(GameManager::Instance->GetMinutesOffline(), 0) << "the absence is offered once";
  // Five seconds without an advert are longer than the three allowed once one is ready, so the
  // missing popup cannot be put down to a short wait.
  world.StepSeconds(5);
  EXPECT_FALSE(UIManager::Instance->isPopUpOpen) << "no advert, no popup yet";
  ads.rewardedReady = true;
  world.StepSeconds(3);
  auto* popUp = engine::FindFirst<PopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->rewardId, "offline_income");
  EXPECT_EQ(popUp->extraInfoTmp->text(), offer.extraInfo);
  EXPECT_EQ(popUp->noThanksButtonTmp->text(), offer.noThanksText);
  EXPECT_EQ(offer.extraInfo, "GET $" + Utility::FormatBigNumbers(offer.reward, /*showUpTo10k=*/true));
  // A result of 0 from rfind with start position 0 means that the text begins with this prefix;
  // the amount after it is left open.
  EXPECT_EQ(offer.noThanksText.rfind("Get only $", 0), 0u);
  world.Step(40);
  // The coins are read after the popup's 40 frames, so money earned while waiting stays out of the
  // difference.
  const double before = GameManager::Instance->Coins();
  Tap(*popUp->claimButtonRw);
  ASSERT_EQ(ads.rewardedShown.size(), 1u);
  ads.CompleteRewarded();
  // The tolerance grows with the reward: for 6000 it would be 0.006.
  EXPECT_NEAR(GameManager::Instance->Coins() - before, offer.reward, 1e-6 * offer.reward);
  EXPECT_DOUBLE_EQ(engine::RunFigures::Get(OfflineManager::moneyPaid), offer.reward);
}

TEST_F(OfflineScene, DecliningPaysAThirdAndAShortAbsenceOffersNothing) {
  ComeBackAfter(120);
  ads.rewardedReady = true;
  world.StepSeconds(3);
  auto* popUp = engine::FindFirst<PopUp>();
  ASSERT_TRUE(popUp && UIManager::Instance->isPopUpOpen);
  const double third = OfflineManager::Instance->offer->noThanks;
  const double before = GameManager::Instance->Coins();
  Tap(popUp->noThanksButtonTmp->gameObject());
  EXPECT_NEAR(GameManager::Instance->Coins() - before, third, 1e-6 * third);
  EXPECT_FALSE(UIManager::Instance->isPopUpOpen);

  // This run ends and the next begins at once, with the saved stamp left alone, so the time away
  // is far below what earns an offer. TearDown then ends the last run.
  Quit();
  world.Restart();
  Launch();
  EXPECT_FALSE(OfflineManager::Instance->offer) << "back at once: nothing to offer";
}

}  // namespace
}  // namespace game
