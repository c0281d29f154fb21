/*
 * Keeps local position, rotation and scale as the source of truth and derives the world pose from
 * them on demand. Setters change local values, converting world input through the parent first,
 * and then mark the transform and its descendants stale. Matrix reads rebuild the cached pose
 * through the parents, while the inverse is computed separately on its first use after a change.
 * Re-parenting goes through the same marking and also bumps the shared hierarchy counter.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::MarkDirty() {
  // Stamped before the early return, so poseStamp grows on every change, even when the pose is
  // already stale and has not been read since.
  changed_ = ++detail::poseEpoch;
  if (dirty_) return;
  dirty_ = true;
  inverseDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Refresh() const {
  // The same products, in the same order, as walking up the parents on every query.
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
  // Asking the parent worldIsIdentity refreshes it when stale, which is why the lines below can
  // read its identity_, worldRotation_ and worldScale_ directly.
  identity_ = (!parent_ || parent_->worldIsIdentity()) && localPosition_ == Vec3(0.0f) &&
              localRotation_ == Quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == Vec3(1.0f);
  if (parent_ && !parent_->identity_) {
    world_ = parent_->world() * m;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = m;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

// Under a parent whose world pose is the identity the local values are the world ones: the
// products with its matrices and rotation give them back exactly (up to the sign of a zero).
Vec3 Transform::position() const {
  return parent_ && !parent_->worldIsIdentity() ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ && !parent_->worldIsIdentity() ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

// A stale rotation or scale is the parent's times the local one, the very product Refresh
// caches, without building the matrices that Refresh builds too.
Quat Transform::rotation() const {
  if (!parent_ || parent_->worldIsIdentity()) return localRotation_;
  if (!dirty_) return worldRotation_;
  return parent_->rotation() * localRotation_;
}

void Transform::SetRotation(Quat q) {
  // Solves parent * local = q for the local rotation: under a parent turned 30 degrees about z, a
  // world turn of 90 gives a local 60.
  localRotation_ = glm::normalize(parent_ && !parent_->worldIsIdentity() ? glm::inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

Vec3 Transform::lossyScale() const {
  if (!parent_ || parent_->worldIsIdentity()) return localScale_;
  if (!dirty_) return worldScale_;
  return parent_->lossyScale() * localScale_;
}

namespace {
float AngleZOf(Quat q) {
  Vec3 r = q * Vec3(1, 0, 0);
  float deg = glm::degrees(std::atan2(r.y, r.x));
  if (deg < 0) deg += 360.0f;
  // Adding 360 to a tiny negative angle such as -0.000001 rounds to 360.0f in float, so it folds
  // back to 0 to keep the result below 360.
  return deg >= 360.0f ? 0.0f : deg;
}
}  // namespace

float Transform::angleZ() const { return AngleZOf(rotation()); }
float Transform::localAngleZ() const { return AngleZOf(localRotation_); }
void Transform::SetAngleZ(float degrees) { SetRotation(AngleZ(degrees)); }
void Transform::SetLocalAngleZ(float degrees) {
  localRotation_ = AngleZ(degrees);
  MarkDirty();
}

Quat Transform::AngleZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

Quat Transform::LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // up is parallel to forward: pick any perpendicular right axis
    r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

void Transform::SetUp(Vec3 dir) {
  if (dir.x == 0 && dir.y == 0) return;
  // atan2 measures from +x while up is +y, hence the 90 degrees: dir (0, 1) gives 90 - 90 = 0, and
  // dir (1, 0) gives -90.
  SetRotation(AngleZ(glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f));
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat q = glm::quat(glm::radians(eulerDegrees));
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left to turn about the world's.
    localRotation_ = glm::normalize(localRotation_ * q);
    MarkDirty();
  } else {
    SetRotation(q * rotation());
  }
}

glm::mat4 Transform::localToWorldMatrix() const { return world(); }

glm::mat4 Transform::worldToLocalMatrix() const {
  // Refresh clears dirty_ but leaves inverseDirty_ set, so a pose refreshed by another read still
  // gets its inverse recomputed here.
  if (dirty_ || inverseDirty_) {
    inverse_ = glm::inverse(world());
    inverseDirty_ = false;
  }
  return inverse_;
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(world() * glm::vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f)); }

Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }

Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this transform, so it counts as its own child; SetParent relies on that to
  // refuse itself as parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", owner_->name(),
               parent->owner_->name());
    return;
  }
  // Read before detaching, because these values come from the old parent's chain.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++detail::hierarchyVersion;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // Dividing by the new parent's scale keeps the product: world scale 6 under a parent of 2
    // becomes a local 3. On an axis where the parent's scale is 0, the world value is stored as
    // is.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z);
    MarkDirty();
  }
  owner_->HierarchyChanged();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  ++detail::hierarchyVersion;
  MarkDirty();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the size counts only the others: among three siblings the valid
  // range is 0 to 2, and 2 puts this one last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

Transform* Transform::Find(const std::string& name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  return nullptr;
}

}  // namespace engine
