#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
/// Bumped whenever a parent link or an object's set of components changes, so caches of what
/// lies up the hierarchy (UI layout) know when to look again. Main thread only.
inline uint64_t hierarchyVersion = 1;
/// Counts changes of any transform's local values or parent (see Transform::poseStamp).
inline uint64_t poseEpoch = 0;
}  // namespace detail

enum class Space { Self, World };

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// Position, rotation and scale of a game object, relative to its parent. Owned by its game
/// object; a transform's children are destroyed with it. Main thread only.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  /// The world scale, assuming no skew (the product of the scales up the chain).
  Vec3 lossyScale() const;

  /// The angle about z in degrees, in [0, 360), of the world or local rotation.
  float angleZ() const;
  float localAngleZ() const;
  void SetAngleZ(float degrees);
  void SetLocalAngleZ(float degrees);
  /// Rotation of `degrees` about the z axis.
  static Quat AngleZ(float degrees);
  /// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible;
  /// identity when `forward` is zero.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  /// Turns the object so its up axis points along `dir` (in the xy plane), keeping forward on z.
  void SetUp(Vec3 dir);

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  Vec3 InverseTransformDirection(Vec3 d) const;

  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  /// Refuses (and logs) a parent that is this transform or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  /// The first direct child with this name, or null.
  Transform* Find(const std::string& name) const;
  bool IsChildOf(const Transform* other) const;

  /// Whether the world pose is exactly the identity (this transform and every parent at the
  /// origin, unturned, unscaled): a pool's holder is, and its many children then skip the
  /// matrices, with the same results.
  bool worldIsIdentity() const {
    if (dirty_) Refresh();
    return identity_;
  }

  /// A number that stays the same until this transform's world pose or scale may have changed
  /// (a local value of it or of a parent is set, or it is re-parented), and then grows. Lets a
  /// caller skip recomputing what it derived from the pose. Walks the parents, nothing more.
  uint64_t poseStamp() const {
    uint64_t stamp = changed_;
    for (const Transform* p = parent_; p; p = p->parent_) stamp = stamp > p->changed_ ? stamp : p->changed_;
    return stamp;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // The world pose is cached; a change marks this transform and everything under it stale.
  // A stale transform's descendants are all stale, so marking stops at the first stale one.
  void MarkDirty();
  void Refresh() const;
  const glm::mat4& world() const {
    if (dirty_) Refresh();
    return world_;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable bool identity_ = true;
  uint64_t changed_ = 0;  // detail::poseEpoch at the last change of a local value or parent
};

}  // namespace engine
