// The gear board as the game scene builds it, driven through scripted pointer input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/gears/GearOneMorePromptsManager.h"
#include "game/gears/GearTransitionHelper.h"
#include "game/gears/GearUnlockableArea.h"
#include "game/gears/MultiplierButton.h"
#include "game/gears/RandomGearButton.h"
#include "engine/io/PreferenceStore.h"
#include "game/offers/AdManager.h"
#include "game/progression/TutorialManager.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Each test runs the real boot and game scenes with fake adverts. `Launch` refreshes `gm`, but
// gears, holders and buttons fetched before a `Relaunch` belong to the old scene and must be
// looked up again.
class GearBoard : public ::testing::Test {
 protected:
  // Declared first, so it is built before the other members and destroyed after them.
  engine::testing::World world{testing::GameDef()};
  testing::FakeAds ads;
  GearManager* gm = nullptr;

  /// Both tutorials done, unless a test wants the gear tutorial.
  bool gearTutorialOver = true;
  void SetUp() override {
    // The preferences must be in place before the scenes load, because a launch starts from the
    // stored tutorial state.
    SetTutorials();
    Launch();
  }
  void SetTutorials() {
    engine::Preferences::SetInt(TutorialManager::kTurretOverKey, 1);
    engine::Preferences::SetInt(TutorialManager::kGearOverKey, gearTutorialOver ? 1 : 0);
    engine::Preferences::Save();
  }
  void TearDown() override {
    // The manager is removed while the world still runs, and the wait then lets outstanding writes
    // finish before the world goes away.
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
  void Launch() {
    ads.Install();
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    // Six frames take the boot scene through to the game scene. The assertions leave just this
    // function when they fail, so a test that calls it through `Relaunch` carries on after the
    // failure.
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
    gm = GearManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->holders.size(), 20u);
  }
  void Relaunch() {
    // Earlier writes finish first, then the player is saved and that write is awaited too, so the
    // restart reads the latest state.
    SaveSystem::WaitForSaves();
    if (GameManager::Instance) GameManager::Instance->SavePlayer();
    SaveSystem::WaitForSaves();
    world.Restart();
    Launch();
  }
  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(float s) { world.StepSeconds(s); }

  static engine::Vec2 Screen(engine::Vec3 w) {
    return engine::Camera::main().WorldToScreenPoint(engine::Vec2(w.x, w.y));
  }
  static engine::Vec2 CentreOf(const char* name) {
    return engine::GameObject::Find(name)->GetComponent<engine::RectTransform>()->screenRect().center();
  }
  void Tap(engine::Vec2 at) {
    engine::Input::QueuePointer(at, true);
    engine::Input::QueuePointer(at, false);
    // Press and release are handled on separate frames, so the tap needs a few frames before its
    // effect can be checked.
    Step(3);
  }
  // Presses at `from`, holds at `to` and releases there: 1 + 3 + 1 queued steps fit into the six
  // frames. Both points are world positions, so the camera must already show the board.
  void Drag(engine::Vec3 from, engine::Vec3 to) {
    engine::Input::QueuePointer(Screen(from), true);
    engine::Input::QueuePointer(Screen(to), true, 3);
    engine::Input::QueuePointer(Screen(to), false);
    Step(6);
  }
  void ToGearMode() {
    Tap(CentreOf("MachineButton"));
    // Outlasts the glide, since input on the board has no effect until it ends.
    StepSeconds(0.9f);
    ASSERT_EQ(GameManager::Instance->gameMode, GameMode::gear);
    ASSERT_FALSE(GearTransitionHelper::inTransition);
  }
  // Throws when no holder has these coordinates, so a wrong position ends the test with a clear
  // error instead of a null reference.
  GearHolder& HolderAt(int x, int y) {
    for (GearHolder* h : gm->holders)
      if (h->coordinates.Compare(Vec2D(static_cast<float>(x), static_cast<float>(y)))) return *h;
    throw std::runtime_error("no holder");
  }
  // A gear of `level` standing on the holder at (x, y), as a placement leaves it.
  Gear& PlaceAt(int level, int x, int y) {
    // The new gear takes the first free tray slot, and `back()` is the gear furthest right. The
    // two agree only when the tray has no gap and is not full, so callers must keep it filled from
    // the left.
    gm->CreateGear(level);
    Gear* g = TrayGears().back();
    g->PutIntoGearHolder(HolderAt(x, y));
    gm->Save();
    // Lets the placing movement end, so the gear's position can serve as a drag start or target.
    StepSeconds(Gear::kPlaceSeconds + 0.1f);
    return *g;
  }
  std::vector<Gear*> TrayGears() const {
    std::vector<Gear*> out;
    for (Gear* g : gm->Gears())
      if (g->gearInfo.state() == GearState::CreateRectangle) out.push_back(g);
    // Sorted by slot, so an index into the result follows the tray from left to right, whatever
    // order the manager keeps.
    std::sort(out.begin(), out.end(),
              [](Gear* a, Gear* b) { return a->gearInfo.gridPlacement.x < b->gearInfo.gridPlacement.x; });
    return out;
  }
  // Goes through the holder in column 0, so the row must have one there; the result can be null
  // and should be checked.
  GearUnlockableArea* AreaOfRow(int row) { return HolderAt(0, row).connectedArea.get(); }
};

TEST_F(GearBoard, TheMachineButtonGlidesToTheGearBoardAndSwapsTheControlsAfterTheGlide) {
  auto* gearHud = engine::GameObject::Find("GearHud")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(gearHud, nullptr);
  EXPECT_FALSE(gearHud->interactable);
  EXPECT_EQ(gearHud->alpha, 0.0f);
  Tap(CentreOf("MachineButton"));
  EXPECT_EQ(GameManager::Instance->gameMode, GameMode::gear);
  EXPECT_TRUE(GearTransitionHelper::inTransition);
  EXPECT_FALSE(gearHud->interactable) << "both control sets are closed during the glide";
  StepSeconds(0.35f);
  // The camera travels from x = 0 to x = 30, so a value well inside both ends shows a glide and
  // not a jump.
  const float midway = engine::Camera::main().position().x;
  EXPECT_GT(midway, 0.5f);
  EXPECT_LT(midway, 29.5f);
  StepSeconds(0.5f);
  EXPECT_NEAR(engine::Camera::main().position().x, 30.0f, 1e-3);
  EXPECT_TRUE(gearHud->interactable);
  EXPECT_EQ(gearHud->alpha, 1.0f);

  // Back and forth within the glide: the controls end set for the last mode.
  Tap(CentreOf("TurretsButton"));
  auto* helper = engine::FindFirst<GearTransitionHelper>();
  // Turns round the way back that the tap has just begun. The end of the abandoned glide must not
  // leave the controls set for the turret board.
  helper->TransitionToGear();
  StepSeconds(1.0f);
  EXPECT_EQ(GameManager::Instance->gameMode, GameMode::gear);
  EXPECT_TRUE(gearHud->interactable);
  EXPECT_NEAR(engine::Camera::main().position().x, 30.0f, 1e-3);
  Tap(CentreOf("TurretsButton"));
  StepSeconds(1.0f);
  EXPECT_EQ(GameManager::Instance->gameMode, GameMode::normal);
  EXPECT_NEAR(engine::Camera::main().position().x, 0.0f, 1e-3);
  EXPECT_FALSE(gearHud->blocksRaycasts);
}

// The mode is part of what survives a restart, so the scene must open with the camera and the
// controls already matching it.
TEST_F(GearBoard, ARestartInGearModeOpensOnTheMachineWithoutAGlide) {
  ToGearMode();
  Relaunch();
  EXPECT_EQ(GameManager::Instance->gameMode, GameMode::gear);
  EXPECT_NEAR(engine::Camera::main().position().x, 30.0f, 1e-3);
  EXPECT_FALSE(GearTransitionHelper::inTransition);
  EXPECT_TRUE(engine::GameObject::Find("GearHud")->GetComponent<engine::CanvasGroup>()->interactable);
  Tap(CentreOf("TurretsButton"));
  StepSeconds(1.0f);
  EXPECT_NEAR(engine::Camera::main().position().x, 0.0f, 1e-3) << "the way back leads to the turret board";
}

TEST_F(GearBoard, BuyingAtExactlyThePriceFillsTheFirstTraySlotAndAFullTrayBuysNothing) {
  ToGearMode();
  const double price = gm->GetPrice();
  ASSERT_GT(price, 0);
  // Exactly the price is enough here, unlike the paid rows, which need more than their price.
  GameManager::Instance->SetCoins(price);
  Step();
  Tap(CentreOf("NewGearButton"));
  ASSERT_EQ(TrayGears().size(), 1u);
  EXPECT_EQ(TrayGears()[0]->gearInfo.gridPlacement.x, 0.0f);
  EXPECT_EQ(TrayGears()[0]->gearInfo.level, 0);
  EXPECT_DOUBLE_EQ(GameManager::Instance->Coins(), 0);
  EXPECT_EQ(gm->gearDataWrapped.createdGearCount, 1);
  EXPECT_GE(gm->GetPrice(), price) << "the next gear costs at least as much";

  GameManager::Instance->SetCoins(gm->GetPrice() - 1);
  Step();
  // Without an argument this is a purchase that needs coins; with a level it hands out a gear
  // without raising the purchase count.
  gm->CreateGear();
  EXPECT_EQ(TrayGears().size(), 1u) << "too few coins";

  // One bought gear plus these four fill the five tray slots.
  for (int i = 0; i < 4; ++i) gm->CreateGear(i + 1);
  ASSERT_FALSE(gm->GetCanCreateGear());
  GameManager::Instance->SetCoins(1e9);
  gm->CreateGear();
  gm->CreateGear(3);
  EXPECT_EQ(TrayGears().size(), 5u);
  // Still 1: neither the four given gears nor the two refused calls count as purchases.
  EXPECT_EQ(gm->gearDataWrapped.createdGearCount, 1);
}

TEST_F(GearBoard, EveryDropThatCannotBeMadePutsTheGearBackWhereItCameFrom) {
  ToGearMode();
  gm->CreateGear(0);
  gm->CreateGear(1);
  Gear* levelOne = TrayGears()[1];
  // This gear passes through tray slot 2, so slots 0 and 1 keep their gears and `levelOne` stays
  // in slot 1.
  PlaceAt(2, 0, 0);
  const engine::Vec3 trayPlace = levelOne->transform().position();
  struct Case {
    const char* what;
    engine::Vec3 to;
  };
  // Each target fails for a different reason, and the same gear is used throughout, so every case
  // also relies on the one before having put it back properly.
  const Case cases[] = {
      {"outside every holder", {30.0f, -3.3f, 0}},
      {"on a locked row", HolderAt(1, 2).PlacePosition()},
      {"on a gear of another level", HolderAt(0, 0).PlacePosition()},
      {"off the board", {35.5f, 9.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(trayPlace, c.to);
    // The gear travels back over some frames; its position is exact only afterwards.
    StepSeconds(0.6f);
    EXPECT_EQ(levelOne->gearInfo.state(), GearState::CreateRectangle);
    EXPECT_EQ(levelOne->gearInfo.gridPlacement.x, 1.0f);
    EXPECT_NEAR(levelOne->transform().position().x, trayPlace.x, 1e-3);
    EXPECT_TRUE(gm->createRectangles[1]->isOccupied);
    EXPECT_EQ(gm->Gears().size(), 3u);
  }
  // A usable, free holder takes it; the board is saved with it there.
  Drag(trayPlace, HolderAt(1, 0).PlacePosition());
  EXPECT_EQ(levelOne->gearInfo.state(), GearState::GearHolder);
  EXPECT_TRUE(HolderAt(1, 0).occupied);
  EXPECT_FALSE(gm->createRectangles[1]->isOccupied);
  // The level-2 gear on (0, 0) and the one just dropped on (1, 0).
  ASSERT_EQ(gm->PlacedGears.data.size(), 2u);
}

TEST_F(GearBoard, OnlyEqualLevelsMergeIntoOneGearOfTheNextLevel) {
  ToGearMode();
  Gear& placed = PlaceAt(1, 0, 0);
  gm->CreateGear(1);
  Gear* tray = TrayGears()[0];
  Drag(tray->transform().position(), placed.transform().position());
  StepSeconds(0.5f);
  // The gear on the board survives and rises a level, while the dragged one disappears and frees
  // its slot.
  EXPECT_EQ(placed.gearInfo.level, 2);
  ASSERT_EQ(gm->Gears().size(), 1u);
  EXPECT_FALSE(gm->createRectangles[0]->isOccupied);
  EXPECT_EQ(engine::RunFigures::Get(GearManager::gearMerges), 1);
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 9) << "a level-2 gear adds 3^2";
}

TEST_F(GearBoard, TheChainRunsFromTheDriveOnlyAndAGapStopsIt) {
  // Placed before anything joins it to the drive at (0, 0), so it must stay still and earn
  // nothing.
  Gear& far = PlaceAt(0, 2, 0);
  EXPECT_FALSE(HolderAt(2, 0).canTurn) << "not joined to the drive";
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 0);
  Gear& drive = PlaceAt(0, 0, 0);
  EXPECT_TRUE(HolderAt(0, 0).canTurn);
  EXPECT_FALSE(HolderAt(2, 0).canTurn) << "the empty (1, 0) stops the chain";
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 1);
  Gear& middle = PlaceAt(0, 1, 0);
  // Filling the gap links all three, so the far gear starts to turn without being touched itself.
  EXPECT_TRUE(HolderAt(2, 0).canTurn);
  EXPECT_EQ(gm->TurningGears(), 3);

  // Neighbours turn opposite ways on the machine's turn.
  const float a0 = drive.tr->angleZ(), b0 = middle.tr->angleZ();
  // One full interval plus a margin guarantees that a turn has happened and finished.
  StepSeconds(gm->turnTime + 0.5f);
  // Wraps the difference into -180 to 180 degrees: a gear that went from 0 to 270 reads as -90, a
  // quarter turn backwards.
  const auto turned = [](float now, float before) { return std::remainder(now - before, 360.0f); };
  EXPECT_NEAR(turned(drive.tr->angleZ(), a0), -90.0f, 1.0f);
  EXPECT_NEAR(turned(middle.tr->angleZ(), b0), 90.0f, 1.0f);
  (void)far;

  // A ball leaves the pipe worth one plus the turning gears.
  EXPECT_EQ(static_cast<int>(gm->dollarValueIncrease) + 1, 4);
  // Balls may have left the pipe during the earlier steps, so the check compares with the count at
  // this point.
  const int64_t before = engine::RunFigures::Get(GearManager::pipeBalls);
  StepSeconds(3.0f);
  ASSERT_GT(engine::RunFigures::Get(GearManager::pipeBalls), before);
}

TEST_F(GearBoard, AFullRowCountsItsUnlockedMultiplierAndOneEmptyHolderCountsItOnce) {
  MultiplierButton* row0 = gm->multipliers[0];
  // Set directly, without the advert, so the test can look at the arithmetic alone.
  row0->multiplerData.isUnlocked = true;
  // Three level-0 gears add 1 each; the multiplier must wait for the fourth.
  for (int x = 0; x < 3; ++x) PlaceAt(0, x, 0);
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 3) << "the row is not full";
  PlaceAt(0, 3, 0);
  // The multiplier applies to the sum of the full row, here 4 gears of 1.
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 4 * row0->multiplier);
  // The flag was set by hand, so it has to be stored by hand too, under the button's object name,
  // for the relaunch to find it.
  SaveSystem::SaveData(row0->multiplerData, row0->gameObject().name());
  Relaunch();
  row0 = gm->multipliers[0];
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 4 * row0->multiplier) << "restored with its multiplier";
  row0->multiplerData.isUnlocked = false;
  // Saving also works out the income again, which is how the locked multiplier shows up at once.
  gm->Save();
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 4) << "a locked multiplier counts 1";
}

TEST_F(GearBoard, ARowMultiplierUnlocksForOneAdvertOnlyWhenThePressStartsAndEndsOnIt) {
  ToGearMode();
  ads.rewardedReady = true;
  MultiplierButton* row1 = gm->multipliers[1];
  const engine::Vec3 at = row1->transform().position();
  engine::Input::QueuePointer(Screen(at), true);
  // The pointer slides off to an empty spot before the release, so the press starts on the button
  // but ends elsewhere.
  engine::Input::QueuePointer(Screen({30.0f, -3.3f, 0}), true, 2);
  engine::Input::QueuePointer(Screen({30.0f, -3.3f, 0}), false);
  Step(4);
  EXPECT_TRUE(ads.rewardedShown.empty()) << "a press that ends elsewhere";
  Tap(Screen(at));
  ASSERT_EQ(ads.rewardedShown, std::vector<std::string>{"gear_multiplier_rw"});
  // The row unlocks when the advert completes, not when it is shown.
  ads.CompleteRewarded();
  EXPECT_TRUE(row1->multiplerData.isUnlocked);
  Relaunch();
  EXPECT_TRUE(gm->multipliers[1]->multiplerData.isUnlocked) << "unlocked for good";
}

TEST_F(GearBoard, APaidRowOpensOnlyWhenTheCoinsExceedItsPrice) {
  ToGearMode();
  GearUnlockableArea* area = AreaOfRow(2);
  ASSERT_NE(area, nullptr);
  ASSERT_FALSE(area->isFree);
  EXPECT_FALSE(HolderAt(0, 2).CanBeUsed());
  const engine::Vec3 lock = area->lockObject->transform().position();
  // Equality must fail: with coins equal to the price the row stays closed, and one coin more
  // opens it and leaves exactly 1.
  GameManager::Instance->SetCoins(area->price);
  Tap(Screen(lock));
  EXPECT_FALSE(area->area.isOpen) << "coins equal to the price";
  GameManager::Instance->SetCoins(area->price + 1);
  Tap(Screen(lock));
  EXPECT_TRUE(area->area.isOpen);
  EXPECT_DOUBLE_EQ(GameManager::Instance->Coins(), 1);
  EXPECT_TRUE(HolderAt(0, 2).CanBeUsed());
  Relaunch();
  EXPECT_TRUE(HolderAt(0, 2).CanBeUsed()) << "saved under the area's name";
  // Opening one row must leave the later ones locked.
  EXPECT_FALSE(HolderAt(0, 4).CanBeUsed());
}

TEST_F(GearBoard, ARestartRestoresTheBoardAndAGearWhoseHolderIsGoneWaitsInTheTray) {
  PlaceAt(3, 0, 0);
  PlaceAt(1, 1, 0);
  gm->CreateGear(2);
  Relaunch();
  ASSERT_EQ(gm->Gears().size(), 3u);
  EXPECT_TRUE(HolderAt(0, 0).occupied);
  EXPECT_TRUE(HolderAt(1, 0).occupied);
  EXPECT_EQ(TrayGears().size(), 1u);
  EXPECT_EQ(TrayGears()[0]->gearInfo.level, 2);
  // Level 3 adds 3^3 = 27 and level 1 adds 3^1 = 3, as both are joined to the drive. The level-2
  // gear in the tray adds nothing.
  EXPECT_DOUBLE_EQ(gm->dollarValueIncrease, 27 + 3);

  GearList placed;
  placed.Add(GearInfo{0, 4, Vec2D(9, 9)});
  SaveSystem::SaveData(placed, GearManager::placedGearsFile);
  // Empties the stored tray, or the level-2 gear would return as well and hide whether the
  // stranded gear was kept.
  SaveSystem::SaveData(GearList{}, GearManager::createdGearsFile);
  Relaunch();
  ASSERT_EQ(gm->Gears().size(), 1u);
  EXPECT_EQ(TrayGears().size(), 1u) << "no holder at (9, 9)";
  EXPECT_EQ(TrayGears()[0]->gearInfo.level, 4);
}

TEST_F(GearBoard, TheFirstLoneTopGearAboveLevelThreeOffersOneMoreOnceAndTheClaimGivesIt) {
  ToGearMode();
  ads.rewardedReady = true;
  Gear& placed = PlaceAt(3, 0, 0);
  ASSERT_TRUE(UIManager::Instance->isPopUpOpen) << "a lone level-3 gear (shown 4) is a new top";
  // An open popup would put a dragged gear back, so it has to be closed before the merge below.
  UIManager::Instance->ClosePopup();
  Step(2);
  gm->CreateGear(3);
  Gear* tray = TrayGears()[0];
  Drag(tray->transform().position(), placed.transform().position());
  StepSeconds(0.5f);
  ASSERT_EQ(placed.gearInfo.level, 4);
  ASSERT_TRUE(UIManager::Instance->isPopUpOpen);
  auto* prompts = engine::FindFirst<GearOneMorePromptsManager>();
  // The merge made a level-4 gear, and the offer is for a level-3 one, the level just merged away.
  EXPECT_EQ(prompts->lastGearLevel, 3);
  prompts->OneMoreGear();
  ASSERT_FALSE(ads.rewardedShown.empty());
  EXPECT_EQ(ads.rewardedShown.back(), "one_more_gear");
  ads.CompleteRewarded();
  // The merge emptied the tray, so the single gear found here is the reward.
  ASSERT_EQ(TrayGears().size(), 1u);
  EXPECT_EQ(TrayGears()[0]->gearInfo.level, 3);
  UIManager::Instance->ClosePopup();
  Step(2);
  EXPECT_FALSE(prompts->OnOneMoreGear(3)) << "once per level";
}

TEST_F(GearBoard, TheRandomGearOfferRefreshesEveryThirtySecondsAndHighlightsNearTheTop) {
  auto* random = engine::FindFirst<RandomGearButton>();
  ASSERT_NE(random, nullptr);
  // Checked before any gear is placed, since later offers depend on what the board holds.
  EXPECT_EQ(random->gearLevel, 0) << "no gears: level 0";
  PlaceAt(6, 0, 0);
  // The lone top gear's one-more offer stops game time; it is not what this test is about.
  UIManager::Instance->ClosePopup();
  // Nor is the level-up screen, which a fresh bar would soon open.
  LevelUpProgressManager::Instance->progress.targetAmount = 1e300;
  Step(2);
  const struct {
    int offered;
    bool highlighted;
  } cases[] = {{4, true}, {3, false}, {6, true}};
  for (const auto& c : cases) {
    // With a single weight in the list the random draw has one possible result, so each case is
    // certain.
    random->weightedRandom.ClearList();
    random->weightedRandom.AddWeight(c.offered, 1);
    // An impossible level, so the check below cannot pass on a value left from the previous case.
    random->gearLevel = -1;
    random->Reset();
    EXPECT_EQ(random->gearLevel, c.offered);
    // With a top gear of level 6, offers of 4 and 6 stand out and 3 does not.
    EXPECT_EQ(random->highlighted, c.highlighted) << c.offered;
  }
  // `Reset` restarted the timer, so it reads about 10 here. After 21 more seconds the total is 31,
  // past the refresh at 30, and the timer has begun again near 1.
  StepSeconds(10);
  EXPECT_NEAR(random->timer, 10.0f, 0.1f);
  StepSeconds(21);
  EXPECT_LT(random->timer, 2.0f) << "the offer changed at 30 s";

  ToGearMode();
  ads.rewardedReady = true;
  random->weightedRandom.ClearList();
  random->weightedRandom.AddWeight(2, 1);
  random->Reset();
  Tap(random->gameObject().GetComponent<engine::RectTransform>()->screenRect().center());
  ASSERT_FALSE(ads.rewardedShown.empty());
  // The advert's placement name ends in the offered level.
  EXPECT_EQ(ads.rewardedShown.back(), "random_gear_2");
  ads.CompleteRewarded();
  ASSERT_EQ(TrayGears().size(), 1u);
  EXPECT_EQ(TrayGears()[0]->gearInfo.level, 2);
}

TEST_F(GearBoard, TheGearTutorialLeadsThroughBuyPlaceBuyMergeAndFourSpeedUpTaps) {
  // A new player: the turret tutorial is behind them, the machine's is not.
  gearTutorialOver = false;
  // `SetUp` has already launched with the tutorial marked as done, so the preference is rewritten
  // and the game started again.
  SetTutorials();
  Relaunch();
  TutorialManager* t = TutorialManager::Instance;
  ASSERT_NE(t, nullptr);
  ASSERT_FALSE(t->IsGearTutorialOver());
  // Enough for both purchases, so a lack of coins cannot hold up a step.
  GameManager::Instance->SetCoins(1e6);
  ToGearMode();
  auto* back = engine::GameObject::Find("TurretsButton")->GetComponent<engine::Button>();
  Step(2);
  EXPECT_EQ(t->returnButton.get(), back);
  EXPECT_TRUE(t->isActiveAndEnabled());
  EXPECT_FALSE(back->interactable) << "no way back during the gear tutorial";
  EXPECT_TRUE(t->showGearBuy->activeSelf());

  Tap(CentreOf("NewGearButton"));
  ASSERT_EQ(t->gearStates, GearTutorialStates::Place);
  Gear* first = TrayGears().at(0);
  Drag(first->transform().position(), HolderAt(0, 0).PlacePosition());
  ASSERT_EQ(t->gearStates, GearTutorialStates::BuyNew);
  // The gear must have settled, or the next drag would start from a passing position and miss it.
  StepSeconds(0.6f);
  // Buying steps take no drags.
  Drag(first->transform().position(), HolderAt(1, 0).PlacePosition());
  EXPECT_TRUE(HolderAt(0, 0).occupied);
  EXPECT_FALSE(HolderAt(1, 0).occupied);
  Tap(CentreOf("NewGearButton"));
  ASSERT_EQ(t->gearStates, GearTutorialStates::Merge);
  // Both gears are level 0, so dropping one on the other gives the level-1 gear that the step asks
  // for.
  Drag(TrayGears().at(0)->transform().position(), first->transform().position());
  ASSERT_EQ(t->gearStates, GearTutorialStates::SpeedUp);
  EXPECT_EQ(first->gearInfo.level, 1);
  // The spot holds no gear or holder, so these count as speed-up taps and the fourth ends the
  // tutorial.
  for (int i = 0; i < 4; ++i) Tap(Screen({30.0f, -3.3f, 0}));
  EXPECT_EQ(t->gearStates, GearTutorialStates::Over);
  Step(2);
  EXPECT_TRUE(t->IsGearTutorialOver());
  EXPECT_TRUE(back->interactable);
}

TEST_F(GearBoard, ATapOnEmptySpaceDoublesTheMachineForHalfASecondAndTapsDuringTheGlideDoNothing) {
  Tap(CentreOf("MachineButton"));
  // `Tap` runs a few frames only, so the glide begun above is still under way.
  Tap(Screen({30.0f, -3.3f, 0}));
  EXPECT_EQ(gm->speedUpTimes, 0) << "during the glide";
  StepSeconds(0.9f);
  Tap(Screen({30.0f, -3.3f, 0}));
  EXPECT_EQ(gm->speedUpTimes, 1);
  EXPECT_EQ(GearManager::timeMultiplier, 2.0f);
  // Together with the frames inside `Tap` this passes the half second, so the doubling has run
  // out.
  StepSeconds(0.6f);
  EXPECT_EQ(GearManager::timeMultiplier, 1.0f);
}

TEST_F(GearBoard, APopupPutsADraggedGearBack) {
  ToGearMode();
  gm->CreateGear(0);
  Gear* g = TrayGears()[0];
  const engine::Vec3 from = g->transform().position();
  // Press and hold are queued without a release, so the gear is still in hand when the popup
  // opens.
  engine::Input::QueuePointer(Screen(from), true);
  engine::Input::QueuePointer(Screen(HolderAt(0, 0).PlacePosition()), true, 2);
  Step(3);
  ASSERT_EQ(gm->currentGear.get(), g);
  UIManager::Instance->OpenPopup(
      PopUpInfo{}, [] {}, [] {});
  Step(2);
  EXPECT_EQ(gm->currentGear.get(), nullptr);
  EXPECT_EQ(g->gearInfo.state(), GearState::CreateRectangle);
  EXPECT_TRUE(gm->createRectangles[0]->isOccupied);
  // The release arrives after the gear has gone back; it must not drop it on the holder under the
  // pointer.
  engine::Input::QueuePointer(Screen(HolderAt(0, 0).PlacePosition()), false);
  Step(2);
  EXPECT_FALSE(HolderAt(0, 0).occupied);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A designer's content folder with an empty gear price table and a broken economy document.
TEST(GearBadContent, AnEmptyPriceTableKeepsTheScenesPricesAndGearsAreNeverFree) {
  // The process id keeps test runs at the same time from sharing a folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gear-content-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // This file is valid JSON with no prices in it, while the next cannot be parsed at all; both
  // must fall back to the scene's own values.
  std::ofstream(dir / "PriceDataAddGear.json") << "{\"prices\": []}";
  std::ofstream(dir / "GearEconomyConfig.json") << "{not json";
  engine::EngineDef def = testing::GameDef();
  // Has to be set before the world is built from `def`.
  def.contentOverride = dir;
  {
    engine::testing::World world{def};
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    GearManager* gm = GearManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->prices.prices.empty());
    // Guards the result that matters: with no price to look up, a gear must still cost something.
    EXPECT_GT(gm->GetPrice(), 0);
    EXPECT_GT(gm->gearEconomyConfig.maxSecondsToEarnNextGun, 0) << "the scene's economy stays";
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
  // Comes after the inner block, so the world that uses the folder is gone before it is deleted.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
