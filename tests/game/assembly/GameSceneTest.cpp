#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "game/assembly/GameScenes.h"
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

class GameScene : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  void SetUp() override {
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

TEST_F(GameScene, TheBottomControlsTheCollectorAndTheCellsEachKeepTheirOwnPlace) {
  std::vector<std::pair<std::string, engine::Rect>> controls;
  for (MergePlace* s : engine::FindAll<MergePlace>()) controls.emplace_back(s->data.name.str(), ScreenRect(*s));
  controls.emplace_back("NEW GUN", ScreenRect(*engine::FindFirst<UpgradeButton>()));
  controls.emplace_back("random turret", ScreenRect(*engine::FindFirst<RandomTurretButton>()));
  controls.emplace_back("trash", engine::GameObject::FindGameObjectsWithTag("Trash").front()->GetComponent<engine::RectTransform>()->screenRect());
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

}  // namespace
}  // namespace game
