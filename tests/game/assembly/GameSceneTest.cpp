#include <gtest/gtest.h>

#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balls/BallKiller.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/TutorialManager.h"
#include "game/assembly/GameScenes.h"
#include "game/balls/BallNew.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::Rect ScreenRect(engine::Component& c) {
  return c.gameObject().GetComponent<engine::RectTransform>()->screenRect();
}

// A band of the world (full width, between two heights) in screen pixels.
engine::Rect WorldBand(float bottom, float top) {
  const engine::Camera& cam = engine::Camera::main();
  const engine::Vec2 lo = cam.WorldToScreenPoint(engine::Vec2(-5.625f, bottom));
  const engine::Vec2 hi = cam.WorldToScreenPoint(engine::Vec2(5.625f, top));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The bottom controls, the banner strip, the collector and the lowest cells overlap nowhere.
void ExpectEachKeepsItsPlace() {
  std::vector<std::pair<std::string, engine::Rect>> controls;
  for (MergePlace* s : engine::FindAll<MergePlace>()) controls.emplace_back(s->data.name.str(), ScreenRect(*s));
  controls.emplace_back("NEW GUN", ScreenRect(*engine::FindFirst<UpgradeButton>()));
  controls.emplace_back("random turret", ScreenRect(*engine::FindFirst<RandomTurretButton>()));
  controls.emplace_back(
      "trash",
      engine::GameObject::FindGameObjectsWithTag("Trash").front()->GetComponent<engine::RectTransform>()->screenRect());
  ASSERT_EQ(controls.size(), 8u);

  const engine::Rect banner = ScreenRect(*UIManager::Instance->banner);
  auto* killer = engine::FindFirst<BallKiller>();
  ASSERT_NE(killer, nullptr);
  const float killerY = killer->transform().position().y;
  const float half = killer->gameObject().GetComponent<engine::BoxCollider2D>()->size().y / 2;
  const engine::Rect collector = WorldBand(killerY - half, killerY + half);
  float lowestCell = 1e9f;
  for (Cell* c : engine::FindFirst<GridHelper>()->cells)
    if (!c->data.IsDestruct()) lowestCell = std::min(lowestCell, c->transform().position().y);
  // Cells are tiles of 2.1 units.
  const engine::Rect cells = WorldBand(lowestCell - 1.05f, lowestCell);

  for (size_t i = 0; i < controls.size(); ++i) {
    const auto& [name, r] = controls[i];
    EXPECT_GE(r.x, 0) << name;
    EXPECT_FALSE(Overlap(r, banner)) << name << " covers the banner strip";
    EXPECT_FALSE(Overlap(r, collector)) << name << " covers the collector";
    EXPECT_FALSE(Overlap(r, cells)) << name << " covers the lowest cells";
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(r, controls[j].second)) << name << " covers " << controls[j].first;
  }
  EXPECT_FALSE(Overlap(collector, cells)) << "the collector covers the lowest cells";
}

class GameScene : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  void SetUp() override { Launch(); }
  void Launch() {
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
  }
  void TearDown() override {
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
};

TEST_F(GameScene, EveryPieceOfThePlayScreenIsBuiltOnceAndWired) {
  EXPECT_NE(UIManager::Instance, nullptr);
  EXPECT_NE(AdManager::Instance, nullptr);
  ASSERT_NE(TurretManager::Instance, nullptr);
  const auto newGuns = engine::FindAll<UpgradeButton>();
  const auto randoms = engine::FindAll<RandomTurretButton>();
  ASSERT_EQ(newGuns.size(), 1u);
  ASSERT_EQ(randoms.size(), 1u);
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Trash").size(), 1u);
  EXPECT_EQ(TurretManager::Instance->upgradeButton.get(), newGuns[0]);
  auto* area = engine::FindFirst<MergeArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->randomTurretButton.get(), randoms[0]->button.get());
  auto* grid = engine::FindFirst<GridHelper>();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->clonerTurret) << "the clone offer has its turret";
  EXPECT_TRUE(grid->clonerPermaButton) << "and its button";
}

// The banner strip is dpi / 160 x 62 screen pixels high (160 dpi when the screen does not
// tell), up to the room the layout keeps for it (75 pixels on this 540-pixel screen), and the
// bottom controls stand on it. 210 dpi makes this screen a phone 2.6 inches wide.
TEST(GameSceneBanner, TheStripFollowsTheScreensDensityAndTheControlsStandOnIt) {
  struct Case {
    float dpi, pixels;
  };
  for (const Case c :
       {Case{0.0f, 62.0f}, Case{160.0f, 62.0f}, Case{200.0f, 75.0f}, Case{140.0f, 54.25f}, Case{210.0f, 75.0f}}) {
    const float dpi = c.dpi;
    SCOPED_TRACE(dpi);
    engine::testing::World world{testing::GameDef()};
    engine::Screen::SetDpi(dpi);
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
    const float pixels = c.pixels;
    const engine::Rect banner = ScreenRect(*UIManager::Instance->banner);
    EXPECT_NEAR(banner.h, pixels, 0.5f);
    // "NEW GUN" stands 12 canvas units (6 pixels here) above the strip, whichever way y runs.
    const engine::Rect gun = ScreenRect(*engine::FindFirst<UpgradeButton>());
    EXPECT_NEAR(std::min(std::abs(banner.y - (gun.y + gun.h)), std::abs(gun.y - (banner.y + banner.h))), 6.0f, 0.5f);
    ExpectEachKeepsItsPlace();
    engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
}

// Balls carry a soft shadow only on a device of the high tier.
// The shadows are drawn only on the high tier, but built on every tier: the objects' identifiers
// seed the draws, so a seeded run must not depend on the device's memory.
TEST(GameSceneQuality, BallsHaveShadowsOnlyOnTheHighTier) {
  for (int mb : {4096, 8000, 16384}) {
    SCOPED_TRACE(mb);
    engine::EngineDef def = testing::GameDef();
    def.deviceMemoryMB = mb;
    engine::testing::World world{def};
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
    world.StepSeconds(4);
    const auto balls = engine::FindAll<BallNew>();
    ASSERT_FALSE(balls.empty());
    int shadows = 0, drawn = 0;
    for (BallNew* ball : balls)
      for (engine::Transform* child : ball->transform().children())
        if (child->gameObject().name() == "Shadow") {
          ++shadows;
          auto* shape = child->gameObject().GetComponent<engine::ShapeRenderer>();
          drawn += shape && shape->isActiveAndEnabled();
        }
    EXPECT_EQ(shadows, static_cast<int>(balls.size()));
    EXPECT_EQ(drawn > 0, mb >= 8500);
    engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
}

// A first start shows the merge with the hand, from one tray turret to the other; all the way,
// neither the hand nor its pulsing ring stands on a slot's "LVL" label.
TEST_F(GameScene, TheTutorialHandLeavesTheTrayLabelsReadable) {
  auto* tutorial = engine::FindFirst<TutorialManager>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->state, TutorialStates::ShowTurretMerge);
  engine::RectTransform* hand = tutorial->handRect.get();
  ASSERT_NE(hand, nullptr);
  engine::Transform* ring = hand->transform().Find("Ring");
  ASSERT_NE(ring, nullptr);
  int shown = 0;
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    if (!hand->gameObject().activeInHierarchy()) continue;
    ++shown;
    for (MergePlace* slot : engine::FindAll<MergePlace>()) {
      engine::Text* label = slot->lvlTxt.get();
      if (!label || !label->gameObject().activeInHierarchy() || label->text().empty()) continue;
      const engine::Rect r = ScreenRect(*label);
      ASSERT_FALSE(Overlap(hand->screenRect(), r)) << "the hand covers " << slot->data.name.str() << " at " << frame;
      ASSERT_FALSE(Overlap(ring->gameObject().GetComponent<engine::RectTransform>()->screenRect(), r))
          << "the ring covers " << slot->data.name.str() << " at " << frame;
    }
  }
  EXPECT_GT(shown, 200) << "the hand shows the merge";
}

TEST_F(GameScene, TheBottomControlsTheCollectorAndTheCellsEachKeepTheirOwnPlace) { ExpectEachKeepsItsPlace(); }

}  // namespace
}  // namespace game
