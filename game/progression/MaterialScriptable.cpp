/*
 * Shares one pair of colours among many shapes: Wear registers a shape and paints it, and
 * SetColors stores new colours and repaints the registered shapes through Apply. Code that sets
 * the colour fields directly must call Apply itself.
 */
#include "game/progression/MaterialScriptable.h"

#include <algorithm>

namespace game {

void Material::Wear(engine::ShapeRenderer* renderer) {
  if (!renderer) return;
  // The first wearer lends the material its look until the map colours paint it.
  if (users.empty() && !painted) {
    albedo = renderer->fillColor;
    emission = renderer->outlineColor;
  }
  users.emplace_back(renderer);
  renderer->fillColor = albedo;
  renderer->outlineColor = emission;
}

void Material::SetColors(engine::Color albedoColor, engine::Color emissionColor) {
  albedo = albedoColor;
  emission = emissionColor;
  painted = true;
  Apply();
}

void Material::Apply() {
  for (auto& user : users)
    if (engine::ShapeRenderer* r = user.get()) {
      r->fillColor = albedo;
      r->outlineColor = emission;
    }
}

std::shared_ptr<Material> MaterialScriptable::GetMaterialRecurring(int index) const {
  if (materials.empty()) return nullptr;
  const int n = static_cast<int>(materials.size());
  // The remainder of a negative index is negative, hence the added n: for -1 of 4, -1 + 4 gives 3.
  return materials[static_cast<size_t>(((index % n) + n) % n)];
}

std::shared_ptr<Material> MaterialScriptable::GetMaterial(int index) const {
  if (materials.empty()) return nullptr;
  return materials[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(materials.size()) - 1))];
}

}  // namespace game
