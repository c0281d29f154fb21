/*
 * Plays the field's two stages and its maps from purchase to saved record, and checks what each
 * change does to coins, camera, board, turrets and balls. The main fixture boots the real scenes,
 * acts through pointer presses or direct calls on the level loader, and reads the results from the
 * shared singletons. The loader ignores a change that follows too soon after another, so tests
 * step past that guard between moves. A second group reads the level, colour and special ball
 * documents without loading a scene, and a last test follows the loading screen through the first
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balls/BallBouncePoint.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallKiller.h"
#include "game/balls/BallNew.h"
#include "game/balls/MultiplyObstacle.h"
#include "game/balls/SpecialBall.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "game/offers/OneMorePromptsManager.h"
#include "game/balls/FieldPool.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/MapColors.h"
#include "game/progression/MapChangeHelper.h"
#include "game/turrets/Turret.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The whole game: the first scene, then the field with its stages and controls.
class Stages : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  void SetUp() override { Launch(); }
  // Kept apart from SetUp so that a test can end its run, restart the world and launch again over
  // the same saved data.
  void Launch() {
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
    ASSERT_NE(LevelLoader::Instance, nullptr);
    // Past the guard of the first seconds.
    world.StepSeconds(3);
  }
  void TearDown() override {
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
  LevelLoader& loader() { return *LevelLoader::Instance; }
  GameManager& gm() { return *GameManager::Instance; }
  // An empty reference counts as hidden, and so does a control that is active itself but sits
  // under an inactive parent.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  // A finger press on a shown control.
  void Press(const engine::Ref<engine::GameObject>& control) {
    // A hidden control still has a rectangle that could be tapped, so being shown is demanded
    // first. On failure this returns from the helper only, which is why some callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Shown(control));
    const engine::Vec2 at = control->GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::QueuePointer(at, true);
    engine::Input::QueuePointer(at, false);
    world.Step(3);
  }
  // Map 1 (the digit map) with its destruct stage bought and in view.
  void OnTheDigitMapsDestructStage() {
    gm().map = gm().maxUnlockedMap = 1;
    // The record starts as a copy of the table's entry, so just the stage fields differ. It has to
    // be saved under the map's own key before LoadLevel, which takes the stage from the saved
    // record; a mapState of 1 means Destruct.
    Level record = loader().levels.levels[1];
    record.secondPartUnlocked = true;
    record.mapState = 1;
    SaveSystem::SaveDataJson(record, LevelLoader::levelFile, "map_1");
    loader().LoadLevel();
    ASSERT_EQ(loader().mapState, MapState::Destruct);
  }
  void OpenTheNextMap() {
    gm().SetCoins(loader().price + 100);
    // The controls need a frame to notice the new balance. Without it the affordable control may
    // still be hidden and Press would fail.
    world.Step();
    Press(loader().nextLevelCanBeOpened);
  }
  void BuySecondStage() {
    // The price plus 5 leaves a known remainder, which lets a test tell that the price was taken.
    gm().SetCoins(loader().secondPartPrice + 5);
    world.Step();
    Press(loader().nextLevelCanBeOpened);
  }
};

TEST_F(Stages, BlastShowsItsPriceAndAPressPaysGlidesDownAndOpensThePassage) {
  gm().SetCoins(0);
  world.Step();
  EXPECT_FALSE(Shown(loader().nextLevelCanBeOpened));
  ASSERT_TRUE(Shown(loader().nextLevelCantBeOpened)) << "BLAST shows while it is too expensive";
  EXPECT_EQ(loader().nextLevelLockedText->text(), "BLAST");
  // Only the formatted price is searched for, so other text around it does not matter.
  EXPECT_NE(loader().price2->text().find(Utility::FormatBigNumbers(loader().secondPartPrice, false)),
            std::string::npos);
  EXPECT_FALSE(Shown(loader().previousMapButton));

  BuySecondStage();
  EXPECT_EQ(loader().mapState, MapState::Destruct);
  EXPECT_TRUE(loader().secondPartUnlocked);
  // The price is paid; a first ball from the pipe may have reached the collector meanwhile.
  EXPECT_GE(gm().Coins(), 5);
  EXPECT_LE(gm().Coins(), 5 + 10);
  EXPECT_TRUE(BallKiller::SecondPartUnlocked()) << "balls now pass the collector";
  auto* rig = engine::FindFirst<engine::CameraRig>();
  ASSERT_NE(rig, nullptr);
  // The rig switches its view at once while the camera itself needs time to glide, so the position
  // is checked a second later.
  EXPECT_EQ(rig->liveView(), MapChangeHelper::kSecondPartView);
  world.StepSeconds(1.0f);
  EXPECT_NEAR(engine::Camera::main().position().y, -22.5f, 0.01f) << "the camera glided to the destruct stage";
  EXPECT_TRUE(Shown(loader().previousMapButton));
  auto* helper = engine::FindFirst<MapChangeHelper>();
  ASSERT_TRUE(helper && helper->moneyHolder);
  EXPECT_FALSE(helper->moneyHolder->activeSelf()) << "the money holder shrank away with its collider";
  // Each map has its own record in the level file, keyed by its number. Reading it back shows that
  // the purchase was stored and not just held in memory.
  auto saved = SaveSystem::LoadDataJson<Level>(LevelLoader::levelFile, "map_0");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->secondPartUnlocked);
  EXPECT_EQ(saved->mapState, 1);
}

TEST_F(Stages, APressWithinTwoSecondsOfAChangeOrWithAWindowOpenIsIgnored) {
  BuySecondStage();
  // One second plus the few frames of the press is still inside the two-second guard. The two
  // seconds added after it make about three, so from then on the guard no longer explains a
  // refusal.
  world.StepSeconds(1.0f);
  Press(loader().previousMapButton);
  EXPECT_EQ(loader().mapState, MapState::Destruct) << "one second after the change";
  world.StepSeconds(2.0f);
  UIManager::Instance->isSkillOpen = true;
  // Called directly while the flag is set by hand: the guard has run out by now, so the open
  // level-up screen is the one thing left that can hold the change back.
  loader().GoToPreviousLevel();
  EXPECT_EQ(loader().mapState, MapState::Destruct) << "the level-up screen is up";
  UIManager::Instance->isSkillOpen = false;
  Press(loader().previousMapButton);
  EXPECT_EQ(loader().mapState, MapState::Growth);
  world.StepSeconds(1.0f);
  EXPECT_NEAR(engine::Camera::main().position().y, 0.0f, 0.01f);
}

TEST_F(Stages, TooLittleMoneyAtThePressChangesNothing) {
  // One unit short of the price. The affordable control is not on show at this balance, so the
  // loader is called directly. No frame runs before the checks, which keeps ball income out of the
  // exact comparison.
  gm().SetCoins(loader().secondPartPrice - 1);
  loader().GoToNextLevel();
  EXPECT_EQ(loader().mapState, MapState::Growth);
  EXPECT_FALSE(loader().secondPartUnlocked);
  EXPECT_DOUBLE_EQ(gm().Coins(), loader().secondPartPrice - 1);
}

TEST_F(Stages, BackInGrowthTheNextControlOffersTheFreeStageChange) {
  BuySecondStage();
  world.StepSeconds(2.5f);
  Press(loader().previousMapButton);
  ASSERT_EQ(loader().mapState, MapState::Growth);
  // Both priced controls are hidden once the stage is bought. The plain control replaces them and
  // carries the name of the stage it leads to.
  EXPECT_FALSE(Shown(loader().nextLevelCanBeOpened));
  EXPECT_FALSE(Shown(loader().nextLevelCantBeOpened));
  ASSERT_TRUE(Shown(loader().nextMapButton));
  EXPECT_EQ(loader().nextLevelText->text(), loader().secondStageDisplayName);
  const double coins = gm().Coins();
  world.StepSeconds(2.5f);
  Press(loader().nextMapButton);
  EXPECT_EQ(loader().mapState, MapState::Destruct);
  EXPECT_DOUBLE_EQ(gm().Coins(), coins) << "the way down is free once bought";
}

TEST_F(Stages, WithoutANextMapPriceTheDestructStageOffersNoUnlock) {
  // A price of 0 in the table marks a map with no next map for sale. It is set before the
  // purchase, so the loader meets it when it sets up the destruct stage's controls.
  loader().levels.levels[0].nextMapPrice = 0;
  BuySecondStage();
  // A balance this large rules out lack of money as the reason that no control shows.
  gm().SetCoins(1e15);
  world.Step();
  EXPECT_FALSE(Shown(loader().nextLevelCanBeOpened));
  EXPECT_FALSE(Shown(loader().nextLevelCantBeOpened));
  EXPECT_FALSE(Shown(loader().nextMapButton));
  world.StepSeconds(2.5f);
  // Calling the loader directly, with the guard run out, proves that the unlock itself is refused
  // and not merely its button hidden. The wait after it would be long enough for a map change to
  // finish.
  loader().GoToNextLevel();
  world.StepSeconds(1.5f);
  EXPECT_EQ(gm().map, 0);
}

TEST_F(Stages, TheNextMapIsPaidOnceAndEnteredInGrowthWithANewBoard) {
  BuySecondStage();
  world.StepSeconds(2.5f);
  const double price = loader().price;
  // Seven units above the price remain after one payment, so the later check for exactly 7 would
  // also catch a price taken twice or not at all.
  gm().SetCoins(price + 7);
  world.Step();
  ASSERT_TRUE(Shown(loader().nextLevelCanBeOpened));
  EXPECT_EQ(loader().nextLevelUnlockedText->text(), "MAP");
  Press(loader().nextLevelCanBeOpened);
  world.StepSeconds(1.5f);
  EXPECT_EQ(gm().map, 1);
  EXPECT_EQ(gm().maxUnlockedMap, 1);
  EXPECT_DOUBLE_EQ(gm().Coins(), 7) << "maps 0 and 1 share the currency; the price is paid";
  EXPECT_EQ(loader().mapState, MapState::Growth);
  // The stage purchase belongs to a single map: buying it on map 0 does not carry over to map 1.
  EXPECT_FALSE(loader().secondPartUnlocked);
  EXPECT_EQ(engine::FindFirst<GridHelper>()->cells.size(), loader().levels.levels[1].cells.size());
  EXPECT_NEAR(engine::Camera::main().position().y, 0.0f, 0.01f) << "a map is always entered in its first stage";
}

// The board is cleared by the turret manager and by the cells alike: each turret goes once.
TEST_F(Stages, AMapChangeDestroysEachCellTurretOnce) {
  BuySecondStage();
  world.StepSeconds(2.5f);
  GridHelper& grid = *engine::FindFirst<GridHelper>();
  ASSERT_GE(grid.cells.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The turrets are put into the cells by hand, so both the turret manager and the cells know of
    // them when the board is cleared.
    engine::Transform* t = TurretManager::Instance->CreateTurret(1, {0.0f, 0.0f, 0.0f}, TurretType::Default);
    grid.cells[i]->Occupy(*t->gameObject().GetComponent<Turret>());
  }
  // The helper's own assertions return only from the helper. This wrapper ends the test as well,
  // so the checks below never run on a map that did not open.
  ASSERT_NO_FATAL_FAILURE(OpenTheNextMap());
  world.StepSeconds(1.5f);
  EXPECT_EQ(gm().map, 1);
  // Destroying an object a second time shows up as this log message, so a count of 0 means that
  // each turret was destroyed at most once.
  EXPECT_EQ(engine::Log::Count("is already destroyed"), 0);
  for (Cell* cell : grid.cells) EXPECT_FALSE(cell->occupyingTurret);
}

TEST_F(Stages, UnlockingMap2FromMap1LeavesTheNewCurrencyAtZero) {
  ASSERT_NO_FATAL_FAILURE(OnTheDigitMapsDestructStage());
  ASSERT_NO_FATAL_FAILURE(OpenTheNextMap());
  world.StepSeconds(1.5f);
  EXPECT_EQ(gm().map, 2);
  // The balance was the price plus 100 before the press, but it belonged to the old currency. Map
  // 2 starts its own at 0, and subtracting the price from that would have left a debt.
  EXPECT_DOUBLE_EQ(gm().Coins(), 0) << "new currency, and the price is not taken below zero";
  EXPECT_EQ(gm().GetCurrency(), CurrencyTypes::Coin);
  EXPECT_EQ(UIManager::Instance->currencyImage->sprite, "coin");
}

TEST_F(Stages, AOneMoreTurretStillOwedAfterTheMapChangeTakesTheNewBoardsType) {
  ASSERT_NO_FATAL_FAILURE(OnTheDigitMapsDestructStage());
  // Offered on the digit map's destruct board; its advert pays only after the next map opened.
  auto* oneMore = engine::FindFirst<OneMorePromptsManager>();
  ASSERT_NE(oneMore, nullptr);
  // The pending offer is written straight into the manager, as if it had been made on the destruct
  // board, so no advert has to run here.
  oneMore->lastGunLevel = 2;
  oneMore->lastGunType = TurretType::DestructMissile;
  ASSERT_NO_FATAL_FAILURE(OpenTheNextMap());
  world.StepSeconds(1.5f);
  ASSERT_EQ(gm().map, 2);
  EXPECT_EQ(oneMore->lastGunType, TurretType::Default)
      << "a destruct missile on a normal map's growth board would multiply every ball it hits";
}

TEST_F(Stages, ARandomTurretWhoseAdvertEndsAfterTheMapChangeTakesTheNewBoardsType) {
  testing::FakeAds ads;
  ads.Install();
  ads.rewardedReady = true;
  ASSERT_NO_FATAL_FAILURE(OnTheDigitMapsDestructStage());
  auto* random = engine::FindFirst<RandomTurretButton>();
  ASSERT_NE(random, nullptr);
  random->lastTurretType = TurretType::DestructMissile;  // offered on the destruct board
  // The click shows the advert and leaves its reward pending. The map changes while it is open,
  // and CompleteRewarded delivers the turret onto the new board.
  random->OnButtonClicked();
  ASSERT_EQ(ads.rewardedShown.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(OpenTheNextMap());
  world.StepSeconds(2.0f);
  ASSERT_EQ(gm().map, 2);
  TurretManager& turrets = *TurretManager::Instance;
  // The count is taken after the map change and just before the reward, so the expected rise of 1
  // is the rewarded turret alone.
  const int created = turrets.turretGoWrapped.createdTurretCount;
  ads.CompleteRewarded();
  world.Step();
  EXPECT_EQ(turrets.turretGoWrapped.createdTurretCount, created + 1);
  EXPECT_EQ(turrets.createdTurretType, TurretType::Default)
      << "a destruct missile on a normal map's growth board would multiply every ball it hits";
}

TEST_F(Stages, ARunStoppedInTheDestructStageResumesThereAndRetryingKeepsTheCells) {
  BuySecondStage();
  gm().RetryLevel();  // the curtain closes and the field is built anew around the loader
  world.StepSeconds(3.0f);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
  EXPECT_EQ(engine::FindFirst<GridHelper>()->cells.size(), loader().levels.levels[0].cells.size());
  EXPECT_EQ(loader().mapState, MapState::Destruct);
  EXPECT_NEAR(engine::Camera::main().position().y, -22.5f, 0.01f);

  // A new launch over the same data folder.
  engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
  world.Restart();
  Launch();
  EXPECT_EQ(loader().mapState, MapState::Destruct);
  EXPECT_TRUE(loader().secondPartUnlocked);
  EXPECT_NEAR(engine::Camera::main().position().y, -22.5f, 0.01f);
}

TEST_F(Stages, AMapPastTheTableUsesItsLastEntryWhileTheSkyCyclesByTheRealMapNumber) {
  const int last = static_cast<int>(loader().levels.levels.size()) - 1;
  ASSERT_FALSE(loader().skyboxes.empty());
  // Three past the last entry tells the two rules apart. With a table of 3 maps and 4 skies, the
  // map would be 5: the cells and price come from entry 2, but the sky is 5 % 4 = 1 and not 2.
  gm().map = gm().maxUnlockedMap = last + 3;
  loader().LoadLevel();
  world.Step();
  EXPECT_EQ(engine::FindFirst<GridHelper>()->cells.size(), loader().levels.levels[last].cells.size());
  EXPECT_DOUBLE_EQ(loader().secondPartPrice, loader().levels.levels[last].secondPartPrice);
  EXPECT_EQ(loader().sky->fillColor, loader().skyboxes[(last + 3) % loader().skyboxes.size()]);
  // The colours follow the board's rule and not the sky's: past the end of their own list, the
  // last set is used.
  EXPECT_EQ(loader().GetAlbedoColor(0), ParseColor(loader().mapColors.maps.back().colors[0]));
}

TEST_F(Stages, ASavedStageOutOfRangeOpensTheFirstStage) {
  Level record = loader().levels.levels[0];
  record.secondPartUnlocked = true;
  // Just 0 and 1 name a stage. A 7 falls back to Growth, while the purchase stored beside it is
  // kept.
  record.mapState = 7;
  SaveSystem::SaveDataJson(record, LevelLoader::levelFile, "map_0");
  loader().LoadLevel();
  EXPECT_EQ(loader().mapState, MapState::Growth);
  EXPECT_TRUE(loader().secondPartUnlocked);
}

TEST_F(Stages, TheMapsObstaclesStandInTheFieldAndMultiplyBalls) {
  const auto obstacles = engine::FindAll<MultiplyObstacle>();
  ASSERT_EQ(obstacles.size(), loader().levels.levels[0].multipliers->size());
  MultiplyObstacle& bumper = *obstacles[0];
  EXPECT_FLOAT_EQ(bumper.data.GetMultiplyAmount(), 2.0f);
  // The bumper's factor is 2, yet a ball worth 6000 becomes 9000 and not 12000, so more valuable
  // balls gain by a smaller factor.
  const struct { double before, after; } cases[] = {{100, 200}, {6000, 9000}};
  for (const auto& c : cases) {
    engine::GameObject* go = SpawnPooled(PooleableObject::Ball, {0, 0, 0});
    auto* ball = go->GetComponent<BallNew>();
    ball->Initialize(c.before);
    ball->InitialPipeHit();
    // Touch is called directly, so the result does not depend on the physics bringing ball and
    // bumper together.
    bumper.Touch(*go);
    EXPECT_DOUBLE_EQ(ball->DollarValue(), c.after);
    ball->ReturnToPool();
  }
  EXPECT_EQ(engine::RunFigures::Get(MultiplyObstacle::hits), 2);
}

TEST_F(Stages, ABallInPlayFallsPastTheBouncePointInsteadOfRestingOnIt) {
  // Two big balls knocked up onto the bumper used to rest there against each other, take every
  // shot for minutes and hold back the pipe's new balls.
  auto* bounce = engine::FindFirst<BallBouncePoint>();
  ASSERT_NE(bounce, nullptr);
  const engine::Vec3 top = bounce->transform().position();
  engine::GameObject* go = SpawnPooled(PooleableObject::Ball, {top.x, top.y + 0.7f, 0});
  auto* ball = go->GetComponent<BallNew>();
  ball->Initialize(200000);  // full size
  ball->InitialPipeHit();
  ASSERT_TRUE(ball->rb2d);
  // Starting from rest, the ball has to get past on its own weight. It begins 0.7 above the point
  // and must end more than 0.5 below it, a drop of over 1.2 units in 0.6 seconds.
  ball->rb2d->SetVelocity({0, 0});
  world.StepSeconds(0.6f);
  EXPECT_LT(ball->transform().position().y, top.y - 0.5f);
}

TEST_F(Stages, ABallUnderHeavyFireStillFallsToTheCollectorWithinSeconds) {
  // Strong boards hit a ball 60 to 120 times a second. When each hit lifted it more than
  // gravity pulled it down, a ball above the turrets hung there for minutes and grew by tens of
  // orders of magnitude. Every growth cell fires at it here, 120 hits a second, while it falls.
  auto* killer = engine::FindFirst<BallKiller>();
  ASSERT_NE(killer, nullptr);
  auto* grid = engine::FindFirst<GridHelper>();
  ASSERT_NE(grid, nullptr);
  std::vector<engine::Vec3> guns;
  // Cells above -15 belong to the growth stage; the destruct stage lies lower, with its camera at
  // -22.5.
  for (Cell* c : grid->cells)
    if (c->transform().position().y > -15) guns.push_back(c->transform().position());
  ASSERT_GE(guns.size(), 12u);
  const float collectorY = killer->transform().position().y;
  struct Case {
    const char* what;
    float x, y;
    double value;
  };
  for (const Case& c :
       {Case{"a full-size ball over the middle", 0.0f, 4.2f, 1e12}, Case{"a small ball at the side", -3.0f, 4.2f, 10.0},
        Case{"a full-size ball between the rows", 2.4f, 1.0f, 1e12}}) {
    SCOPED_TRACE(c.what);
    engine::GameObject* go = SpawnPooled(PooleableObject::Ball, {c.x, c.y, 0});
    auto* ball = go->GetComponent<BallNew>();
    ball->Initialize(c.value);
    ball->InitialPipeHit();
    ball->rb2d->SetVelocity({0, 0});
    // The ball can leave play by being destroyed or by going back to the pool. The reference
    // covers the first and activeInHierarchy the second, and the reference is tested first so that
    // a destroyed object is not touched.
    engine::Ref<engine::GameObject> alive(go);
    float lowest = c.y, seconds = 0;
    size_t next = 0;
    while (seconds < 8.0f && alive && go->activeInHierarchy()) {
      // The level-up screen that an earlier case's collected ball opens stops time.
      engine::Time::SetTimeScale(1);
      // The index runs on across frames, so the shots go round all the cells in turn instead of
      // coming from the first two. Eight seconds would add up to about 960 shots.
      for (int i = 0; i < 2; ++i, ++next)  // 120 hits a second at 60 frames a second
        ball->OnShot(guns[next % guns.size()], 1, 1.5f, BulletType::Normal, false, TurretType::Default);
      world.Step();
      seconds += engine::testing::World::kDt;
      // Tested again because the step may just have ended the ball's flight; a pooled ball's
      // position says nothing about how far it fell.
      if (alive && go->activeInHierarchy()) lowest = std::min(lowest, go->transform().position().y);
    }
    EXPECT_LT(seconds, 8.0f) << "lowest y " << lowest << ", collector at " << collectorY << " at "
                             << go->transform().position().x << "," << go->transform().position().y << " v "
                             << ball->rb2d->velocity().y;
    // The loop also ends early if the ball vanishes for some other reason. The lower bound keeps
    // such a case from passing as a quick fall.
    EXPECT_GT(seconds, 0.8f) << "it fell, not teleported";
    // A ball still in flight after a failed case is taken out, so it cannot disturb the next one.
    if (alive && go->activeInHierarchy()) ball->ReturnToPool();
  }
}

TEST_F(Stages, TheSpecialBallTakesOneHitPointPerHitAndBurstsTougherNextTime) {
  auto* dropper = engine::FindFirst<BallDropperNew>();
  ASSERT_TRUE(dropper->specialBallPrefab) << "the scene has its special ball";
  // The second ball has to take 13 hits after the first took 10, so the toughness is carried from
  // one burst to the next within the run.
  for (int expectedHits : {10, 13}) {
    engine::GameObject* go = engine::Instantiate(dropper->specialBallPrefab, {0, 0, 0});
    auto* ball = go->GetComponent<SpecialBall>();
    world.Step();
    ball->OnPipeHit();
    EXPECT_EQ(ball->ballInfo.maxHealth, static_cast<float>(expectedHits));
    engine::Ref<engine::GameObject> alive(go);
    // Nine shots bring a health of 10 down to 1. They pass 1000 and the final shot passes 1, yet
    // each takes a single point, so the strength of a shot makes no difference.
    for (int i = 0; i < expectedHits - 1; ++i)
      ball->OnShot({0, -1, 0}, 1000, 1, BulletType::Normal, false, TurretType::Default);
    EXPECT_FLOAT_EQ(ball->ballInfo.currentHealth, 1);
    // The ring grows with the health lost: 9 hits out of 10 give 324 degrees, and 12 out of 13
    // give about 332.3.
    EXPECT_NEAR(ball->RingDegrees(), 360.0f * (expectedHits - 1) / expectedHits, 0.01f);
    ball->OnShot({0, -1, 0}, 1, 1, BulletType::Normal, false, TurretType::Default);
    world.Step();
    EXPECT_FALSE(alive) << "it burst";
    world.StepSeconds(1.5f);
    ASSERT_TRUE(UIManager::Instance->isPopUpOpen) << "the reward popup offers the burst's money";
    // The popup is closed so that the next burst has to open its own; left open, it would satisfy
    // the check for the second ball.
    UIManager::Instance->ClosePopup();
  }
  // The stored value reaches 6 after two bursts while the run figure is 2, so the stored one is
  // not a plain count of bursts.
  EXPECT_EQ(engine::Preferences::GetInt(SpecialBall::SpecialBallKilledKey, 0), 6);
  EXPECT_EQ(engine::RunFigures::Get(SpecialBall::burstCount), 2);
}

TEST_F(Stages, EveryFifteenthBallIsTheSpecialBall) {
  auto* dropper = engine::FindFirst<BallDropperNew>();
  // Setting the counter to the drop frequency makes the special ball due on the very next
  // CreateBall, without dropping the balls before it.
  dropper->droppedBallCount = dropper->specialBallDropFrequency;
  engine::Transform* made = dropper->CreateBall({0, 7, 0}, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject().GetComponent<SpecialBall>(), nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// These tests load no scene; they read the documents straight from the resources and check what
// the stages rely on.
class StageContent : public engine::testing::TestWorld {};

TEST_F(StageContent, EveryMapHasGrowthAndDestructColoursThatReadApart) {
  Levels table;
  ASSERT_TRUE(engine::JsonRead(*engine::Resources::Load("Levels"), table));
  MapColors colors;
  std::string error;
  ASSERT_TRUE(engine::JsonRead(*engine::Resources::Load("MapColors"), colors, &error)) << error;
  // There may be more colour sets than maps but not fewer, or two maps would have to share the
  // last set.
  ASSERT_GE(colors.maps.size(), table.levels.size());
  // ParseColor returns this fallback for text that it cannot read, so a result equal to it exposes
  // a broken entry in the document.
  const engine::Color bad(1, 0, 1, 0.5f);
  for (size_t m = 0; m < colors.maps.size(); ++m) {
    SCOPED_TRACE(m);
    const EmissionColors& set = colors.maps[m];
    for (const auto* list : {&set.colors, &set.colorsDestruct, &set.colorsEmmision, &set.colorsEmmisionDestruct}) {
      ASSERT_EQ(list->size(), 4u);
      for (const std::string& c : *list) EXPECT_NE(ParseColor(c, bad), bad) << c;
    }
    // The stage grounds: the destruct stage must not pass for the growth stage.
    const engine::Color g = ParseColor(set.colors[0]), d = ParseColor(set.colorsDestruct[0]);
    // The differences of the three channels are added up: 0.05 in each gives 0.15 and passes,
    // while 0.03 in each gives 0.09 and counts as too alike.
    EXPECT_GT(std::abs(g.r - d.r) + std::abs(g.g - d.g) + std::abs(g.b - d.b), 0.1f);
  }
  // Five digits and a missing # both yield the fallback, while eight digits after the # are
  // accepted.
  EXPECT_EQ(ParseColor("#12345", bad), bad);
  EXPECT_EQ(ParseColor("12345678", bad), bad);
  EXPECT_EQ(ParseColor("#FF000080"), engine::Color::Hex(0xFF000080, true));
}

TEST_F(StageContent, TheSpecialBallDocumentParses) {
  BallInfo info;
  ASSERT_TRUE(engine::JsonRead(*engine::Resources::Load("SpecialBall"), info));
  EXPECT_GT(info.maxHealth, 0);
  EXPECT_GT(info.giveMinutesIncome, 0);
  // ReduceHealth returns the money earned by the hit, which is 0 here. Taking off 1000 leaves the
  // health at exactly 0.
  EXPECT_FLOAT_EQ(info.ReduceHealth(1000), 0.0f) << "no money per hit point in the document";
  EXPECT_FLOAT_EQ(info.currentHealth, 0.0f) << "never below zero";
}

TEST(FirstStart, TheLoadingScreenShowsUntilTheFieldIsBuilt) {
  engine::testing::World world{testing::GameDef()};
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step();
  ASSERT_NE(UIManager::Instance, nullptr) << "the interface exists before the game state's first frame";
  engine::GameObject* loading = UIManager::Instance->UIPanelsDictionary[PanelNames::LoadingScreen].UIPanel.get();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->activeSelf());
  // Five frames in all are enough to reach the finished field, so the six that the Stages fixture
  // steps leave one to spare.
  world.Step(4);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
  // The panel pointer taken during the first scene is still used here, which relies on the
  // interface surviving the scene change.
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(engine::FindAll<UIManager>().size(), 1u) << "the field reuses the first scene's interface";
  // No fixture cleans up after this test, so it ends the run itself and waits for the saves before
  // the world is destroyed.
  engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace game
