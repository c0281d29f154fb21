/*
 * Checks that the placer moves to the world height of the banner's top edge, keeps its own x, and
 * carries its line along.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/balls/BallStorePlacer.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using BallStorePlacerTest = engine::testing::TestWorld;

TEST_F(BallStorePlacerTest, MovesToTheBannersTopAndKeepsTheLineAtItsOffset) {
  BannerStrip banner(320);  // 124 px high
  auto* lineGo = engine::GameObject::Create("Line");
  lineGo->transform().SetPosition({0, -9, 0});
  // Built as a template, so that its fields are set before it wakes.
  engine::GameObject* go = engine::Instantiate(
      [&] {
        auto* g = engine::GameObject::Create("Placer");
        auto* placer = g->AddComponent<BallStorePlacer>();
        placer->line = &lineGo->transform();
        placer->bannerPlacer = &banner;
        return g;
      },
      {1, -8, 0});
  Step();
  const float expected = engine::Camera::main().ScreenToWorldPoint(engine::Vec3(0, 124, 7)).y;
  EXPECT_FLOAT_EQ(go->transform().position().y, expected);
  EXPECT_FLOAT_EQ(go->transform().position().x, 1);
  // The line starts at -9 and the placer at -8, so the line must end one unit below the placer's
  // new height, not at a fixed place.
  EXPECT_FLOAT_EQ(lineGo->transform().position().y, expected - 1);
}

}  // namespace
}  // namespace game
