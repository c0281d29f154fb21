/*
 * Ties a component's shape to Box2D fixtures, placed either on the body of a Rigidbody2D found up
 * the hierarchy or on a static body the collider owns. Rebuild chooses the body, has the derived
 * class create the fixtures and enters the collider in Physics2D; RemoveShapes undoes this.
 * Setters change live fixtures directly or go through ShapeChanged, which prefers updating in
 * place and falls back to Rebuild. Sync compares layer, pose and scale with the values last taken
 * and applies the differences. An empty fixture list means the collider is not in the world.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PlanarPose.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics_detail::PlanarAngle;
using physics_detail::Rotate;
using physics_detail::WorldPose;

Vec2 Collider2D::ShapeFrame::Apply(Vec2 local) const { return Rotate(angle, local * scale) + position; }

Collider2D::Collider2D(Vec2 offset) : offset_(offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Error("Collider2D: the offset is not finite; (0, 0) is used");
    offset_ = Vec2(0.0f);
  }
}

// RemoveShapes is not virtual, so it can still run here, after the derived part is gone.
Collider2D::~Collider2D() { RemoveShapes(); }

bool Collider2D::ShouldExist() const { return enabled_ && !destroyed_ && gameObject().activeInHierarchy(); }

// The search starts at the collider's own object, so a body there wins over one on a parent.
// Bodies already torn down are passed over.
Rigidbody2D* Collider2D::FindBody() const {
  // Walks the components in place: pooled objects switch on and off all the time.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->destroyed_) return rb;
  return nullptr;
}

void Collider2D::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabled();
}

void Collider2D::RefreshEnabled() {
  if (!ShouldExist()) {
    RemoveShapes();
  } else if (fixtures_.empty()) {
    // Only a collider without fixtures is built; one already in the world keeps its fixtures and
    // contacts.
    Rebuild();
  }
}

void Collider2D::Teardown() {
  // Set before the shapes go, so that ShouldExist is false from here on and no later call can
  // build them again.
  destroyed_ = true;
  RemoveShapes();
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider2D::SetFriction(float friction) {
  // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
  // and needs the second check.
  if (!(friction >= 0.0f) || !std::isfinite(friction)) {
    Log::Error("Collider2D::SetFriction: {} on '{}' is not a finite value >= 0", friction, gameObject().name());
    return;
  }
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  if (!(bounciness >= 0.0f) || !std::isfinite(bounciness)) {
    Log::Error("Collider2D::SetBounciness: {} on '{}' is not a finite value >= 0", bounciness, gameObject().name());
    return;
  }
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Error("Collider2D::SetOffset: the offset of '{}' is not finite; kept", gameObject().name());
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
  return false;
}

// The default has no in-place update, so ShapeChanged answers it with a full Rebuild.
bool Collider2D::UpdateShapes(const ShapeFrame&) { return false; }

Collider2D::ShapeFrame Collider2D::ComputeFrame() const {
  ShapeFrame frame;
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  frame.scale = Vec2(s.x, s.y);
  // A collider on the body's own object, or on its own static body, keeps position (0, 0) and
  // angle 0, because the body already carries the object's pose.
  if (body_ && &body_->gameObject() != &gameObject()) {
    // On a child of the body: the collider's pose in the body's frame, as it is now.
    Vec3 bp, cp;
    Quat bq, cq;
    WorldPose(body_->transform(), bp, bq);
    WorldPose(t, cp, cq);
    float bodyAngle = PlanarAngle(bq);
    Vec3 d = cp - bp;
    // The world offset is turned back by the body's angle but not divided by its scale: a body
    // frame has rotation and position only.
    frame.position = Rotate(-bodyAngle, Vec2(d.x, d.y));
    frame.angle = PlanarAngle(cq) - bodyAngle;
  }
  return frame;
}

void Collider2D::Rebuild() {
  RemoveShapes();
  if (!ShouldExist()) return;
  Physics2D& physics = Physics2D::Instance();
  Rigidbody2D* rb = FindBody();
  b2Body* target = rb ? rb->body_ : nullptr;
  if (!target) {
    rb = nullptr;  // a body not yet in the world takes this collider over when it is created
    Vec3 p;
    Quat q;
    WorldPose(transform(), p, q);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = PlanarAngle(q);
    ownBody_ = physics.world().CreateBody(&def);
    target = ownBody_;
  }
  // Must be set before ComputeFrame below, which reads body_ to decide whether the collider needs
  // a pose relative to it.
  body_ = rb;
  layer_ = gameObject().layer();
  // Recording the pose, scale and stamp used for this build keeps the next Sync from treating them
  // as a change.
  WorldPose(transform(), syncedPosition_, syncedRotation_);
  Vec3 s = transform().lossyScale();
  syncedScale_ = Vec2(s.x, s.y);
  syncedStamp_ = transform().poseStamp();

  b2FixtureDef def;
  // Lets code that holds only a fixture find its way back to this collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  def.isSensor = isTrigger_;
  def.density = 1.0f;
  def.friction = friction_;
  def.restitution = bounciness_;
  if (!CreateShapes(*target, def, ComputeFrame()) || fixtures_.empty()) {
    physics.WarnOnce(Physics2D::kWarnShape, "a collider whose shape cannot exist is left out of the world");
    if (ownBody_) physics.world().DestroyBody(ownBody_);
    for (b2Fixture* f : fixtures_) target->DestroyFixture(f);
    ownBody_ = nullptr;
    body_ = nullptr;
    fixtures_.clear();
    return;
  }
  physics.Add(this);
  if (rb) rb->UpdateMass();
}

void Collider2D::RemoveShapes() {
  // Nothing was built, so there is nothing to take out of Physics2D.
  if (fixtures_.empty() && !ownBody_) return;
  Physics2D& physics = Physics2D::Instance();
  physics.Remove(this);
  if (ownBody_) {
    // Destroying a Box2D body frees its fixtures too. On a shared body they must go one by one,
    // and its mass is then worked out again without them.
    physics.world().DestroyBody(ownBody_);
  } else if (body_ && body_->body_) {
    for (b2Fixture* f : fixtures_) body_->body_->DestroyFixture(f);
    body_->UpdateMass();
  }
  fixtures_.clear();
  ownBody_ = nullptr;
  body_ = nullptr;
}

// Drops the pointers without destroying anything, because the owner of the body frees the
// fixtures. Calling RemoveShapes afterwards then does nothing.
void Collider2D::Forget() {
  if (slot_ >= 0) Physics2D::Instance().Remove(this);
  fixtures_.clear();
  body_ = nullptr;
}

void Collider2D::ShapeChanged() {
  if (fixtures_.empty()) {
    // An earlier size may have given no valid shape; a new one gets another try here.
    if (ShouldExist()) Rebuild();
    return;
  }
  if (!UpdateShapes(ComputeFrame())) {
    Rebuild();
    return;
  }
  // Box2D keeps the broad-phase boxes of resting bodies as they were; re-placing the body in
  // its own pose refreshes them.
  b2Body* b = ownBody_ ? ownBody_ : body_->body_;
  b->SetTransform(b->GetPosition(), b->GetAngle());
  Physics2D::Instance().Changed();
  if (body_) {
    body_->UpdateMass();
    // A sleeping body would not respond to its new shape until something else woke it.
    b->SetAwake(true);
  }
}

void Collider2D::Sync() {
  GameObject& go = gameObject();
  // Checked ahead of the stamp test below, so a layer change is noticed even on an object that has
  // not moved. Refilter makes Box2D decide again which contacts are allowed.
  if (go.layer() != layer_) {
    layer_ = go.layer();
    for (b2Fixture* f : fixtures_) f->Refilter();
  }
  const Transform& t = go.transform();
  // Most colliders stand still: an unchanged stamp means the pose and scale below are those
  // synced last time.
  const uint64_t stamp = t.poseStamp();
  if (stamp == syncedStamp_) return;
  syncedStamp_ = stamp;
  // Only an own static body follows the transform here; a collider on a Rigidbody2D is carried by
  // that body.
  if (ownBody_) {
    Vec3 p;
    Quat q;
    WorldPose(t, p, q);
    if (p != syncedPosition_ || q != syncedRotation_) {
      syncedPosition_ = p;
      syncedRotation_ = q;
      ownBody_->SetTransform(b2Vec2(p.x, p.y), PlanarAngle(q));
      Physics2D::Instance().Changed();
    }
  }
  Vec3 s3 = t.lossyScale();
  Vec2 s(s3.x, s3.y);
  // The stamp also changes when the object merely moves, so the scale is compared before any shape
  // work is done.
  if (s != syncedScale_) {
    syncedScale_ = s;
    ShapeChanged();
  }
}

}  // namespace engine
