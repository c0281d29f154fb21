#pragma once
#include "engine/core/Transform.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// What a behaviour learns about a contact that began, seen from its own side. Valid only
/// during the OnContact call that receives it.
struct Collision2D {
  /// The other collider, its body (null when it has none) and its object.
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  /// The receiver's own collider in this contact.
  Collider2D* otherCollider = nullptr;
  /// A world point where the two touch.
  Vec2 point{0.0f};
  /// Unit normal at `point`, pointing from the other collider towards the receiver.
  Vec2 normal{0.0f};
  /// The receiver's velocity minus the other's, as they met (before the contact was solved).
  Vec2 relativeVelocity{0.0f};
};

}  // namespace engine
