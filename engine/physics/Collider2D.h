#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class Physics2D;
class Rigidbody2D;

/// A 2D shape of a game object. It belongs to the Rigidbody2D on its object or on the nearest
/// parent that has one; without any it is a static collider that follows its transform. Sizes
/// are in the object's local units and scale with the transform (a circle with the larger of
/// the x and y scales). A trigger (isTrigger) reports OnTriggerContact and is not pushed.
/// The shape exists only while the collider is enabled and its object active in hierarchy.
/// Size changes apply at once; scale changes, and layer changes for contacts, at the next step
/// (or Physics2D::SyncTransforms); none restarts a contact in progress. Queries read the layer
/// as it is. A collider on a child of its body keeps the place
/// on the body it had when it joined, until its size or scale changes. Main thread only.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool enabled() const { return enabled_; }
  /// A disabled collider is out of the world: no contacts, no query finds it.
  void SetEnabled(bool enabled);
  /// In the world: enabled, its object active in hierarchy, and its shape valid.
  bool isActiveAndEnabled() const { return !fixtures_.empty(); }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  /// Surface material: friction (mixed as the square root of the product) and bounciness
  /// (the larger of the two wins), 0.4 and 0 at first.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// Centre of the shape relative to the object, in local units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  /// The body this collider is part of, or null for a static collider without one.
  Rigidbody2D* attachedRigidbody() const { return body_; }
  /// True when the world point lies inside the shape (never for an edge).
  bool OverlapPoint(Vec2 point) const;

 protected:
  explicit Collider2D(Vec2 offset);

  /// Where the collider sits in its body's frame, and the scale its sizes are multiplied by.
  struct ShapeFrame {
    Vec2 position{0.0f};
    float angle = 0.0f;  // radians
    Vec2 scale{1.0f};
    /// A point of the collider's local plane (offset included by the caller) in the body frame.
    Vec2 Apply(Vec2 local) const;
  };
  /// Creates the collider's fixtures on `body` from `def` (sensor, user data and density are
  /// set) and registers each with AddFixture. Returns false (after logging) for a shape that
  /// cannot exist, such as a degenerate polygon.
  virtual bool CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) = 0;
  /// Rewrites the existing fixtures for a new size or scale without recreating them, so that
  /// contacts in progress do not begin again. Returns false when they must be recreated.
  virtual bool UpdateShapes(const ShapeFrame& frame);
  /// Derived setters call this after a size change.
  void ShapeChanged();
  void AddFixture(b2Fixture* fixture) { fixtures_.push_back(fixture); }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 private:
  friend class Physics2D;
  friend class Rigidbody2D;
  void RefreshEnabled() override;
  void Teardown() override;
  bool ShouldExist() const;
  /// The nearest live Rigidbody2D on this object or a parent.
  Rigidbody2D* FindBody() const;
  /// Drops the current fixtures (and own static body) and builds them anew where they belong.
  void Rebuild();
  void RemoveShapes();
  /// Forgets fixtures that Box2D is about to free with their body.
  void Forget();
  ShapeFrame ComputeFrame() const;
  /// Before a step: follows layer, scale and (for an own static body) pose changes.
  void Sync();

  std::vector<b2Fixture*> fixtures_;
  Rigidbody2D* body_ = nullptr;  // the body the fixtures are on, when not our own
  b2Body* ownBody_ = nullptr;    // static body of a collider without a Rigidbody2D
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec2 syncedScale_{1.0f};
  uint64_t syncedStamp_ = ~uint64_t{0};  // the transform's pose stamp when the synced values were taken
  Vec2 offset_{0.0f};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  int layer_ = 0;
  int slot_ = -1;  // index in Physics2D's collider list
  bool enabled_ = true;
  bool isTrigger_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
