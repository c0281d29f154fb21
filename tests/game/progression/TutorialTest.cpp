/*
 * Tests the tutorial in two settings: a manager built by hand in the game fixture, whose steps and
 * saved states are forced, and the one the real game scene creates, which taps and drags move
 * along. Where a case makes a second manager, the first is destroyed and a frame stepped before
 * it, because the manager is reached through a static Instance and picks up its step from a saved
 * record. The scene cases run in a world of their own and step four frames before they read the
 * singletons. They finish by destroying the GameManager, stepping once and waiting for saves while
 * that world still exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/SoundManager.h"
#include "game/core/UIManager.h"
#include "engine/audio/AudioSource.h"
#include "game/gears/GearManager.h"
#include "game/progression/TutorialManager.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class TutorialTest : public testing::GameTest {
 protected:
  // The registered scene has an empty build function, so no tutorial manager comes from it; the
  // tests get theirs from Make.
  void SetUp() override {
    GameTest::SetUp();
    engine::SceneManager::Register("Empty", [] {});
    world.engine().LoadFirstScene("Empty");
    StartGame();
    Step(3);
  }

  // The screen size is set before the component exists, and the hand and showGunBuy are assigned
  // before the first Step, so the manager's frames find them in place. showGunBuy starts inactive,
  // so a test that later sees it active knows the manager switched it on.
  TutorialManager* Make(engine::Vec2 screen = {1080, 1920}) {
    engine::EventSystem::SetScreenSize(screen);
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    auto* hand = engine::GameObject::Create("Hand")->AddComponent<engine::RectTransform>();
    hand->sizeDelta = {117, 234};
    t->handRect = hand;
    t->showGunBuy = engine::GameObject::Create("ShowGunBuy");
    t->showGunBuy->SetActive(false);
    Step(2);
    return t;
  }
};

TEST_F(TutorialTest, AFreshInstallStartsAtTheFirstStepAndReportsTheFirstLevelOnce) {
  TutorialManager* t = Make();
  EXPECT_EQ(t->state, TutorialStates::ShowTurretMerge);
  EXPECT_EQ(t->gearStates, GearTutorialStates::Buy);
  // Drops what was sent during Make, so the count covers the next second alone: a report repeated
  // each frame would show up as more than one.
  sent.clear();
  StepSeconds(1);
  const std::vector<std::string> names = SentNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "turret_level_start"), 1);
}

TEST_F(TutorialTest, LeavingInTheBuyStepResumesWithTheBuyInstruction) {
  Make()->SetState(TutorialStates::ShowGunBuy);
  // The step must have reached storage before the first manager goes, since the second one has
  // nothing else here to resume from.
  SaveSystem::WaitForSaves();
  engine::Destroy(&TutorialManager::Instance->gameObject());
  Step();
  TutorialManager* again = Make();
  EXPECT_EQ(again->state, TutorialStates::ShowGunBuy);
  EXPECT_TRUE(again->showGunBuy->activeSelf());
  EXPECT_FALSE(again->handRect->gameObject().activeSelf());
}

TEST_F(TutorialTest, ASavedStateOutOfRangeStartsTheTutorialAgain) {
  // One value lies above its range and the other below it, so both ends are tried; each of the two
  // states falls back to its own first step.
  SaveSystem::SaveData(TutorialWrapper{7, -2}, TutorialManager::kRecord);
  SaveSystem::WaitForSaves();
  TutorialManager* t = Make();
  EXPECT_EQ(t->state, TutorialStates::ShowTurretMerge);
  EXPECT_EQ(t->gearStates, GearTutorialStates::Buy);
}

TEST_F(TutorialTest, TheHandShrinksOnNarrowScreensOnly) {
  // The expected scale is the width over 1170, capped at 1. A width of 1080 turns the hand's 117
  // into 108 and 1150 turns it into 115, while 1200 would give 120 but stays at 117. Each round
  // makes a new hand, so the scales don't multiply up.
  struct Case {
    float width, scale;
  } cases[] = {{1080, 1080 / 1170.0f}, {1150, 1150 / 1170.0f}, {1200, 1}};
  for (const Case& c : cases) {
    TutorialManager* t = Make({c.width, 1920});
    EXPECT_FLOAT_EQ(t->handRect->sizeDelta.x, 117 * c.scale) << c.width;
    engine::Destroy(&t->gameObject());
    Step();
  }
}

TEST_F(TutorialTest, TheSpeedUpStepEndsWithTheTapThatTakesTheMachinesCountPastThree) {
  // Taps made before the step still count. From 0 the fourth tap goes past three, from 1 the third
  // does, and from 3 the first. With 6 the count is already past three, yet one more tap is
  // needed: the step ends on a tap, not on being entered.
  struct Case {
    int tapsBefore, tapsToEnd;
  } cases[] = {{0, 4}, {1, 3}, {3, 1}, {6, 1}};
  for (const Case& c : cases) {
    TutorialManager* t = Make();
    auto* gears = engine::GameObject::Create("GearManager")->AddComponent<GearManager>();
    for (int i = 0; i < c.tapsBefore; ++i) gears->IncreaseTurnSpeed();  // before the step comes
    t->SetGearState(GearTutorialStates::SpeedUp);
    int taps = 0;
    // The limit of ten keeps the loop finite if the step doesn't end; ten matches none of the
    // expected numbers, so the case then fails.
    while (t->CheckGearState(GearTutorialStates::SpeedUp) && taps < 10) {
      gears->IncreaseTurnSpeed();
      ++taps;
    }
    EXPECT_EQ(taps, c.tapsToEnd) << c.tapsBefore;
    // The gear manager goes too, so that the next case starts with a count of its own.
    engine::Destroy(&gears->gameObject());
    engine::Destroy(&t->gameObject());
    Step();
  }
}

// The game scene: buying waits for its step, the three steps end the tutorial for good.
TEST(TutorialScene, MergePlaceBuyEndsTheTutorialAndBuyingWaitsForItsStep) {
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  TutorialManager* t = TutorialManager::Instance;
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->mergePlace1 && t->mergePlace2 && t->placePosition);
  TurretManager& tm = *TurretManager::Instance;

  tm.OnTurretButtonClicked();  // too early: nothing is bought, the hand shows what to do first
  world.Step(2);
  // Both places still at level 0 and two turrets on the area show that the tap neither bought nor
  // merged anything.
  EXPECT_EQ(t->mergePlace1->data.level, 0);
  EXPECT_EQ(t->mergePlace2->data.level, 0);
  EXPECT_EQ(tm.mergeArea->GetTurretGOs().size(), 2u);
  EXPECT_TRUE(t->handRect->gameObject().activeSelf());

  // Presses at the start, moves to the target with the pointer still down, and releases there. The
  // queued input is consumed while the world steps, so the result can be read as soon as this
  // returns.
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
    engine::Input::QueuePointer(from, true, 2);
    engine::Input::QueuePointer(to, true, 3);
    engine::Input::QueuePointer(to, false);
    world.Step(8);
  };
  drag(t->mergePlace1->GetScreePoint(), t->mergePlace2->GetScreePoint());
  EXPECT_EQ(t->state, TutorialStates::ShowTurretPlacement);
  Cell* target = nullptr;
  // Keeps the first cell that can be occupied and passes over the later ones; any free cell serves
  // for the placement.
  for (Cell* c : engine::FindFirst<GridHelper>()->cells)
    if (c->CanBeOccupied()) target = target ? target : c;
  ASSERT_NE(target, nullptr);
  const engine::Vec3 p = target->transform().position();
  // The merge dropped place 1 on place 2, so the merged turret is picked up from place 2. The
  // pointer works in screen coordinates, hence the conversion of the cell's world position.
  drag(t->mergePlace2->GetScreePoint(), engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y)));
  EXPECT_EQ(t->state, TutorialStates::ShowGunBuy);
  world.Step(2);
  EXPECT_TRUE(t->showGunBuy->activeSelf());
  // The same call that bought nothing at the start now goes through, because the state has reached
  // ShowGunBuy.
  tm.OnTurretButtonClicked();
  world.Step(2);
  EXPECT_TRUE(t->IsTutorialOver());
  // The end is kept in the preferences as well as in the manager's state.
  EXPECT_EQ(engine::Preferences::GetInt(TutorialManager::kTurretOverKey), 1);
  EXPECT_FALSE(t->showGunBuy->activeSelf());
  // Ends the GameManager while the world can still step, then waits, so that no save is still
  // being written when the next test begins.
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The game scene carries the interface's sound manager: a switch in the options plays its sound.
TEST(InterfaceSounds, TheGameSceneHasTheSoundManagerAndASwitchPlaysIt) {
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  ASSERT_NE(SoundManager::Instance, nullptr);
  ASSERT_NE(UIManager::Instance, nullptr);
  engine::AudioSource* source = SoundManager::Instance->sounds[SoundTrigger::Switch].get();
  ASSERT_NE(source, nullptr);
  // Silence before the toggle shows that the playing checked after it comes from the switch.
  EXPECT_FALSE(source->isPlaying());
  UIManager::Instance->ToggleVibration();
  EXPECT_TRUE(source->isPlaying());
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

// The gear tutorial asks for a gear the player may not afford yet: it says what to collect and
// leaves the way back open until the gear is within reach, then locks it for the buy.
TEST(GearTutorialScene, TheBuyStepTellsWhatToCollectAndLeavesTheWayBackOpenUntilTheGearIsAffordable) {
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  TutorialManager* t = TutorialManager::Instance;
  ASSERT_NE(t, nullptr);
  ASSERT_NE(GearManager::Instance, nullptr);
  ASSERT_TRUE(t->returnButton && t->gearBuyText);
  ASSERT_TRUE(t->CheckGearState(GearTutorialStates::Buy));
  GameManager::Instance->gameMode = GameMode::gear;
  const double price = GearManager::Instance->lastGearPrice.value;
  // Keeps price - 1 above zero, so the player in the first half has some coins and is just short
  // of the price.
  ASSERT_GT(price, 1);
  // The two amounts sit on either side of the limit: one coin short still says what to collect,
  // and exactly the price already counts as affordable.
  GameManager::Instance->SetCoins(price - 1);
  world.Step(2);
  EXPECT_TRUE(t->returnButton->interactable);
  EXPECT_NE(t->gearBuyText->text().find("COLLECT $"), std::string::npos) << t->gearBuyText->text();
  GameManager::Instance->SetCoins(price);
  world.Step(2);
  EXPECT_FALSE(t->returnButton->interactable);
  EXPECT_NE(t->gearBuyText->text().find("TAP TO BUY A GEAR"), std::string::npos);
  engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace game
