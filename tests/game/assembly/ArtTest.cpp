// Every sprite the game can ask for has a drawing: a missing one would show as a grey
// placeholder shape in the window and the browser.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ArtSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/gears/GearOneMorePromptsManager.h"
#include "game/progression/IncrementType.h"
#include "game/assembly/GameScenes.h"
#include "game/assembly/GameArt.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Every sprite named by a component of the built scene, active or not.
std::set<std::string> SceneSprites() {
  std::set<std::string> names;
  auto add = [&](const std::string& n) {
    if (!n.empty()) names.insert(n);
  };
  for (auto& go : engine::Engine::Current().objects()) {
    for (auto* c : go->GetComponents<engine::Image>()) add(c->sprite);
    for (auto* c : go->GetComponents<engine::ShapeRenderer>()) add(c->sprite);
    for (auto* c : go->GetComponents<engine::TextLabel>())
      for (const auto& n : c->sprites) add(n);
    for (auto* c : go->GetComponents<engine::Text>())
      for (const auto& n : c->sprites) add(n);
  }
  return names;
}

TEST(ArtTest, EverySpriteOfTheSceneAndTheOffersHasADrawing) {
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  std::set<std::string> names = SceneSprites();
  ASSERT_GT(names.size(), 5u) << "the scene should name its sprites";
  // Names the game sets while it plays: the level-up cards, the offer windows, the currencies.
  for (int t = 0; t < kIncrementTypeCount; ++t) names.insert(std::string(ToString(static_cast<IncrementType>(t))));
  for (const char* n : {"double_income", "double_fire_rate", "offline_coin", "clone_ball", "mystery_box", "coin",
                        "sound_on", "sound_off", "vibration_on", "vibration_off", "play", "ad_mark", "lock"})
    names.insert(n);
  if (auto* gear = engine::FindFirst<GearOneMorePromptsManager>()) names.insert(gear->sprite);
  if (auto* gm = GameManager::Instance)
    for (const auto& [currency, icon] : gm->icons) names.insert(icon);
  for (const std::string& name : names)
    EXPECT_TRUE(GameArt::Svg(name).has_value()) << "no art for sprite \"" << name << "\"";
}

TEST(ArtTest, ASpriteWithoutArtIsDrawnAsItsPlaceholderAndNamedOnce) {
  engine::testing::World world(testing::GameDef());
  engine::WarnNoArt("no_such_sprite");
  engine::WarnNoArt("no_such_sprite");
  EXPECT_EQ(engine::Log::Count("no art for sprite \"no_such_sprite\""), 1);
}

}  // namespace
}  // namespace game
