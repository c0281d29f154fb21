#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

/// Adds a filled shape to `go` in draw layer `sorting` (and `order` within it); the scene
/// builders' one way of giving an object its look.
inline engine::ShapeRenderer* AddShape(engine::GameObject* go, engine::ShapeKind kind, engine::Color fill, int sorting,
                                       int order = 0) {
  auto* s = go->AddComponent<engine::ShapeRenderer>();
  s->shape = kind;
  s->fillColor = fill;
  s->sortingLayer = sorting;
  s->orderInLayer = order;
  return s;
}

}  // namespace game
