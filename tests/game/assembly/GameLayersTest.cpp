#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/assembly/GameLayers.h"
#include "tests/support/TestWorld.h"

namespace {

// The layer names outlive a world and its collision masks do not: the second world finds the
// names taken and must still keep the pointer's layers out of the balls' contacts.
TEST(GameLayers, EveryWorldKeepsThePointersLayersOutOfContacts) {
  for (int world = 0; world < 2; ++world) {
    engine::testing::World w;
    game::DefineGameLayers();
    game::DefineBoardLayers();
    game::DefineGearLayers();
    for (const char* name : {"Cell", "GearLayer", "GearHolder", "GearRectangle", "GearButton"}) {
      const int layer = engine::Layers::NameToLayer(name);
      ASSERT_GE(layer, 0) << name;
      EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(layer, game::GameLayer::kBall))
          << name << " in world " << world;
    }
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(game::GameLayer::kBall, game::GameLayer::kFrame));
  }
}

}  // namespace
