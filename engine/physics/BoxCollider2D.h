#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// An axis-aligned (in the object's frame) rectangle of `size` local units around the offset.
class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size = Vec2(1.0f), Vec2 offset = Vec2(0.0f));

  Vec2 size() const { return size_; }
  /// Resizes at once, keeping contacts in progress; a size that is not positive and finite on
  /// both axes is refused (logged).
  void SetSize(Vec2 size);

 private:
  bool CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
  bool UpdateShapes(const ShapeFrame& frame) override;

  Vec2 size_;
};

}  // namespace engine
