#include "game/gears/ConveyorDecoration.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/gears/GearManager.h"

namespace game {

void ConveyorDecoration::OnFrame() {
  if (slats.empty() || length <= 0) return;
  // Only the look: frames nobody sees (a headless run) leave the belt where it is, and evenly
  // spaced slats look the same at any offset in the screenshot such a run may take.
  const engine::Renderer* screen = engine::Engine::Current().GetSystem<engine::RenderSystem>().renderer();
  if (!screen || !screen->framesShown()) return;
  offset = std::fmod(offset + engine::Time::deltaTime() * GearManager::timeMultiplier * speed, length);
  const float step = length / static_cast<float>(slats.size());
  for (size_t i = 0; i < slats.size(); ++i) {
    const float x = std::fmod(static_cast<float>(i) * step + offset, length);
    slats[i]->SetLocalPosition({x - length / 2, 0, 0});
  }
}

}  // namespace game
