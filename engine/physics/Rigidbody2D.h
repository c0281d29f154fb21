#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// Creation parameters of a Rigidbody2D.
struct Rigidbody2DDef {
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  /// Linear and angular damping (Box2D's), per second.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  Vec2 velocity{0.0f};
  /// Degrees per second, counter-clockwise.
  float angularVelocity = 0.0f;
  bool freezeRotation = false;
};

/// The simulated body of a game object; its colliders and those of children without a body of
/// their own are its shape. After each step in which the simulation moved the body, its pose
/// goes to the transform (depth and parent kept). A transform moved by code or by a parent
/// teleports the body before the next step, keeping its velocity: so a kinematic ball whose
/// parent carries it is held there, and falls as a dynamic body once released. The mass is set,
/// not derived from the shapes (inertia is scaled to it). The body exists while its object is
/// active in hierarchy; values set meanwhile are kept for it. Main thread only.
class Rigidbody2D final : public Component {
 public:
  explicit Rigidbody2D(const Rigidbody2DDef& def = {});
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return def_.bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return def_.bodyType == RigidbodyType2D::Kinematic; }
  /// Switches between kinematic and dynamic, keeping the velocity.
  void SetIsKinematic(bool kinematic);

  /// World position and angle (degrees) of the body; setting them moves the transform too.
  Vec2 position() const;
  void SetPosition(Vec2 position);
  float rotation() const;
  void SetRotation(float degrees);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return def_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float drag);
  float mass() const { return def_.mass; }
  /// Refuses (logs) a mass that is not positive and finite.
  void SetMass(float mass);
  bool freezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  /// A force (applied over the next step) or an impulse (a change of momentum at once) at the
  /// centre of mass. Only dynamic bodies move; non-finite values are refused (logged).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Torque or angular impulse in SI units (N·m, N·m·s), counter-clockwise.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();
  /// True while the body is in the world (its object is active in hierarchy).
  bool simulated() const { return body_ != nullptr; }

 private:
  friend class Physics2D;
  friend class Collider2D;
  void RefreshEnabled() override;
  void Teardown() override;
  void CreateBody();
  void DestroyBody();
  /// Sets mass and inertia after the shapes or the type changed.
  void UpdateMass();
  /// Before a step: a transform moved by code or by a parent teleports the body.
  void SyncFromTransform();
  void MarkWritten();
  /// After a step: the pose of a moving body goes to the transform.
  void WriteToTransform();
  /// The transform's world pose becomes the synced one.
  void TakeSyncedPose();
  // True when the body exists; pushing the body of a destroyed object warns once.
  bool Pushable() const;
  bool CheckFinite(Vec2 v, const char* what) const;
  bool CheckFinite(float v, const char* what) const;

  Rigidbody2DDef def_;  // also holds velocity while there is no body
  b2Body* body_ = nullptr;
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t syncedStamp_ = ~uint64_t{0};  // the transform's pose stamp when the synced pose was taken
  std::array<float, 4> written_{};       // body position, sine and cosine last written to the transform
  int slot_ = -1;                        // index in Physics2D's body list
  bool destroyed_ = false;
};

}  // namespace engine
