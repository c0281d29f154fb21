#pragma once
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::physics_detail {

/// The turn about z, in radians, of a rotation seen from the camera (its x axis in the plane).
inline float PlanarAngle(Quat q) {
  Vec3 r = q * Vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(r.y, r.x);
}

inline Vec2 Rotate(float radians, Vec2 v) {
  float c = std::cos(radians), s = std::sin(radians);
  return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

/// World position and rotation of `t`, composed from its parents' poses rather than their
/// matrices: the physics reads and writes every moving body each step, most of them children
/// of a pool's holder.
inline void WorldPose(const Transform& t, Vec3& position, Quat& rotation) {
  const Transform* parent = t.parent();
  if (!parent || parent->worldIsIdentity()) {
    position = t.localPosition();
    rotation = t.localRotation();
    return;
  }
  Vec3 pp;
  Quat pq;
  WorldPose(*parent, pp, pq);
  position = pp + pq * (parent->lossyScale() * t.localPosition());
  rotation = pq * t.localRotation();
}

/// Places `t` at a world pose, the inverse of WorldPose. A parent scaled to zero on an axis
/// leaves that axis of the local position as it was. When `placed` is given, it receives the
/// pose WorldPose reads back from `t` afterwards (the local values round), found without a
/// second walk up the parents.
inline void SetWorldPose(Transform& t, Vec3 position, Quat rotation, Vec3* placedPosition = nullptr,
                         Quat* placedRotation = nullptr) {
  const Transform* parent = t.parent();
  if (!parent || parent->worldIsIdentity()) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    if (placedPosition) *placedPosition = t.localPosition();
    if (placedRotation) *placedRotation = t.localRotation();
    return;
  }
  Vec3 pp;
  Quat pq;
  WorldPose(*parent, pp, pq);
  const Quat inv = glm::inverse(pq);
  const Vec3 s = parent->lossyScale();
  const Vec3 local = inv * (position - pp);
  const Vec3 old = t.localPosition();
  t.SetLocalPosition(Vec3(s.x != 0.0f ? local.x / s.x : old.x, s.y != 0.0f ? local.y / s.y : old.y,
                          s.z != 0.0f ? local.z / s.z : old.z));
  t.SetLocalRotation(inv * rotation);
  // As WorldPose composes them; setting a child changes neither the parent's pose nor its scale.
  if (placedPosition) *placedPosition = pp + pq * (s * t.localPosition());
  if (placedRotation) *placedRotation = pq * t.localRotation();
}

}  // namespace engine::physics_detail
