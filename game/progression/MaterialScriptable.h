#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

/// One look shared by several field shapes: its albedo fills them and its emission outlines
/// them, so recolouring the material recolours every shape that wears it. Main thread only.
struct Material {
  std::string name;
  engine::Color albedo = engine::Color::White();
  engine::Color emission = engine::Color::Clear();
  /// The albedo texture's sprite name (the map texture of the palette material).
  std::string albedoMap;
  /// The shapes that wear it; destroyed ones are skipped.
  std::vector<engine::Ref<engine::ShapeRenderer>> users;
  /// Set once SetColors has given it colours of its own.
  bool painted = false;

  /// Puts `renderer` on this material and paints it at once; an unpainted material with no
  /// wearer yet takes its colours from the renderer.
  void Wear(engine::ShapeRenderer* renderer);
  /// Sets both colours and repaints every wearer.
  void SetColors(engine::Color albedoColor, engine::Color emissionColor);
  void Apply();
};

/// A shared list of materials picked by index.
struct MaterialScriptable {
  std::vector<std::shared_ptr<Material>> materials;

  /// The entry at `index` modulo the count (negative indices wrap too); null when empty.
  std::shared_ptr<Material> GetMaterialRecurring(int index) const;
  /// The entry at `index` clamped into the list; null when empty.
  std::shared_ptr<Material> GetMaterial(int index) const;
};

}  // namespace game
