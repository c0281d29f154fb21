/*
 * Ties a game object's transform to a Box2D body and keeps the two from echoing each other's
 * moves. Before a step SyncFromTransform teleports the body if the transform's pose changed; after
 * it WriteToTransform copies back a pose the simulation changed. The synced pose with its stamp,
 * and the pose last written, tell the two cases apart, so code that moves either side must refresh
 * both records. Settings live in def_, from which CreateBody builds the body and into which
 * DestroyBody saves the velocities.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PlanarPose.h"

namespace engine {

using physics_detail::PlanarAngle;
using physics_detail::SetWorldPose;
using physics_detail::WorldPose;

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
// Relies on every fixture of the body carrying its Collider2D in the user data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) : def_(def) {
  // Written as a negated comparison so that NaN fails it too.
  if (!(def_.mass > 0.0f) || !std::isfinite(def_.mass)) {
    Log::Error("Rigidbody2D: mass {} is not positive and finite; 1 is used", def_.mass);
    def_.mass = 1.0f;
  }
}

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

bool Rigidbody2D::CheckFinite(Vec2 v, const char* what) const {
  return CheckFinite(v.x, what) && CheckFinite(v.y, what);
}

bool Rigidbody2D::CheckFinite(float v, const char* what) const {
  if (std::isfinite(v)) return true;
  (void)what;
  Physics2D::Instance().WarnOnce(Physics2D::kWarnBodyValue,
                                 "a non-finite value was refused (gravity, velocity, force, position or mass)");
  return false;
}

// Can be called repeatedly: CreateBody returns if there is a body, DestroyBody if there is none.
void Rigidbody2D::RefreshEnabled() {
  if (!destroyed_ && gameObject().activeInHierarchy()) {
    CreateBody();
  } else {
    DestroyBody();
  }
}

void Rigidbody2D::Teardown() {
  // Set first, so that nothing running during DestroyBody can create the body again.
  destroyed_ = true;
  DestroyBody();
}

void Rigidbody2D::CreateBody() {
  if (body_ || destroyed_) return;
  Physics2D& physics = Physics2D::Instance();
  // Must come before the definition is filled, which reads the synced pose.
  TakeSyncedPose();
  b2BodyDef bd;
  bd.type = ToB2(def_.bodyType);
  bd.position.Set(syncedPosition_.x, syncedPosition_.y);
  bd.angle = PlanarAngle(syncedRotation_);
  bd.linearVelocity.Set(def_.velocity.x, def_.velocity.y);
  bd.angularVelocity = glm::radians(def_.angularVelocity);
  bd.linearDamping = def_.drag;
  bd.angularDamping = def_.angularDrag;
  bd.gravityScale = def_.gravityScale;
  bd.fixedRotation = def_.freezeRotation;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics.world().CreateBody(&bd);
  // Records the starting pose, so a body that has not moved is not written to the transform after
  // its first step.
  MarkWritten();
  physics.Add(this);
  // Colliders here and on children without a nearer body become this body's shape. The list is
  // kept between calls so that switching a pooled object on allocates nothing.
  static std::vector<Collider2D*> found;
  found.clear();
  // Skips an inactive child with its whole subtree. Children under a nearer body are still
  // collected; the FindBody test below drops them.
  auto collect = [](auto& self, GameObject& go) -> void {
    for (const auto& comp : go.components())
      if (auto* c = dynamic_cast<Collider2D*>(comp.get())) found.push_back(c);
    for (Transform* child : go.transform().children())
      if (child->gameObject().activeSelf()) self(self, child->gameObject());
  };
  collect(collect, gameObject());
  for (size_t i = 0; i < found.size(); ++i)
    if (Collider2D* c = found[i]; c->ShouldExist() && c->FindBody() == this) c->Rebuild();
  // Comes last because adding fixtures makes Box2D derive the mass from their densities again.
  UpdateMass();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  Physics2D& physics = Physics2D::Instance();
  b2Vec2 v = body_->GetLinearVelocity();
  // Saved so that a body switched off and on again resumes with the same motion.
  def_.velocity = Vec2(v.x, v.y);
  def_.angularVelocity = glm::degrees(body_->GetAngularVelocity());
  static std::vector<Collider2D*> colliders;  // kept between calls, as in CreateBody
  colliders.clear();
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = ColliderOf(f);
    // A collider may own several fixtures but must be told to forget and rebuild only once.
    if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
  }
  // Before DestroyBody, which frees the fixtures the colliders refer to.
  for (Collider2D* c : colliders) c->Forget();
  physics.world().DestroyBody(body_);
  body_ = nullptr;
  physics.Remove(this);
  // Colliders that stay (only this component went) fall back to a parent's body or their own.
  for (Collider2D* c : colliders)
    if (c->ShouldExist() && !c->gameObject().destroying()) c->Rebuild();
}

// Lets Box2D work out mass, centre and inertia from the shapes, then scales the inertia to the
// chosen mass. Shapes giving mass 4 and inertia 2 with a set mass of 1 end at inertia 2 * 1 / 4 =
// 0.5. Needed after anything that makes Box2D recompute the mass.
void Rigidbody2D::UpdateMass() {
  if (!body_ || def_.bodyType != RigidbodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0.0f) {
    md.I *= def_.mass / md.mass;
  } else {
    // Without mass from shapes there is no inertia to scale; at zero, Box2D lets no torque turn
    // the body.
    md.I = 0.0f;
    md.center.SetZero();
  }
  md.mass = def_.mass;
  body_->SetMassData(&md);
}

void Rigidbody2D::TakeSyncedPose() {
  WorldPose(transform(), syncedPosition_, syncedRotation_);
  syncedStamp_ = transform().poseStamp();
}

void Rigidbody2D::SyncFromTransform() {
  // An unchanged stamp: the transform still holds the pose synced last.
  const uint64_t stamp = transform().poseStamp();
  if (stamp == syncedStamp_) return;
  // Stored even if the pose proves equal below, so the same stamp is not examined again next step.
  syncedStamp_ = stamp;
  Vec3 p;
  Quat q;
  WorldPose(transform(), p, q);
  // A changed stamp with an equal pose must not wake a sleeping body.
  if (p == syncedPosition_ && q == syncedRotation_) return;
  syncedPosition_ = p;
  syncedRotation_ = q;
  body_->SetTransform(b2Vec2(p.x, p.y), PlanarAngle(q));
  // SetTransform does not wake a body, and one left asleep would hang where it was put.
  body_->SetAwake(true);
  Physics2D::Instance().Changed();
  // The transform holds this pose already; only a move by the simulation is written back.
  MarkWritten();
}

void Rigidbody2D::MarkWritten() {
  const b2Transform& xf = body_->GetTransform();
  written_ = {xf.p.x, xf.p.y, xf.q.s, xf.q.c};
}

void Rigidbody2D::WriteToTransform() {
  if (!body_->IsAwake()) return;
  const b2Transform& xf = body_->GetTransform();
  // A body settling before it sleeps is awake but still: nothing to write.
  if (xf.p.x == written_[0] && xf.p.y == written_[1] && xf.q.s == written_[2] && xf.q.c == written_[3]) return;
  written_ = {xf.p.x, xf.p.y, xf.q.s, xf.q.c};
  // The simulation knows no depth, so z comes from the last synced pose.
  const Vec3 pos(xf.p.x, xf.p.y, syncedPosition_.z);
  // The half-angle quaternion straight from the body's sine and cosine.
  const float w = std::sqrt(std::max(0.0f, 0.5f * (1.0f + xf.q.c)));
  // For a quarter turn, cosine 0 and sine 1 give w = 0.707 and z = 1 / 1.414 = 0.707. Near a half
  // turn w approaches 0, so z is set to 1 instead of dividing.
  const float z = w > 1e-4f ? xf.q.s / (2.0f * w) : 1.0f;
  const Quat rot(w, 0.0f, 0.0f, z);
  Transform& t = transform();
  // Read back: the transform normalises and a parent's pose rounds.
  SetWorldPose(t, pos, rot, &syncedPosition_, &syncedRotation_);
  // Taken after the write, or the next SyncFromTransform would examine our own change as a move by
  // code.
  syncedStamp_ = t.poseStamp();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == def_.bodyType) return;
  // Set before UpdateMass, which reads the type from def_.
  def_.bodyType = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  UpdateMass();
}

// Passing false makes a static body dynamic too.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::position() const {
  if (body_) return Vec2(body_->GetPosition().x, body_->GetPosition().y);
  Vec3 p = transform().position();
  return Vec2(p.x, p.y);
}

// Moves the transform first and records it as synced, so the next step does not teleport the body
// again. The body then gets the exact position asked for, not the one rounded through the parent.
void Rigidbody2D::SetPosition(Vec2 position) {
  if (!CheckFinite(position, "position")) return;
  Transform& t = transform();
  t.SetPosition(Vec3(position, t.position().z));
  if (!body_) return;
  TakeSyncedPose();
  body_->SetTransform(b2Vec2(position.x, position.y), body_->GetAngle());
  body_->SetAwake(true);
  Physics2D::Instance().Changed();
  MarkWritten();
}

// The body's angle accumulates over full turns, so two turns from 0 read 720; without a body the
// result stays within -180 to 180.
float Rigidbody2D::rotation() const {
  return body_ ? glm::degrees(body_->GetAngle()) : glm::degrees(PlanarAngle(transform().rotation()));
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!CheckFinite(degrees, "rotation")) return;
  Transform& t = transform();
  t.SetRotation(Transform::AngleZ(degrees));
  if (!body_) return;
  TakeSyncedPose();
  // The angle is passed on unwrapped: 450 degrees stays 450 in rotation().
  body_->SetTransform(body_->GetPosition(), glm::radians(degrees));
  body_->SetAwake(true);
  Physics2D::Instance().Changed();
  MarkWritten();
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return def_.velocity;
  b2Vec2 v = body_->GetLinearVelocity();
  return Vec2(v.x, v.y);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!CheckFinite(velocity, "velocity")) return;
  // Kept for the next CreateBody; while a body exists its own velocity is the current one, and
  // this copy may lag behind.
  def_.velocity = velocity;
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!CheckFinite(degreesPerSecond, "angular velocity")) return;
  def_.angularVelocity = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!CheckFinite(scale, "gravity scale")) return;
  def_.gravityScale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Changing the scale does not wake a body, and a sleeping one would ignore its new gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  if (!CheckFinite(drag, "drag")) return;
  // Negative drag is stored as 0, since it would speed the body up.
  def_.drag = std::max(drag, 0.0f);
  if (body_) body_->SetLinearDamping(def_.drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!CheckFinite(drag, "angular drag")) return;
  def_.angularDrag = std::max(drag, 0.0f);
  if (body_) body_->SetAngularDamping(def_.angularDrag);
}

// A refused mass leaves the old one in place, whereas the constructor falls back to 1.
void Rigidbody2D::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Physics2D::Instance().WarnOnce(Physics2D::kWarnBodyValue,
                                   "a non-finite value was refused (gravity, velocity, force, position or mass)");
    return;
  }
  def_.mass = mass;
  UpdateMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  def_.freezeRotation = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // SetFixedRotation makes Box2D recompute the mass from the shapes, so the set mass must be
  // restored.
  UpdateMass();
}

// An inactive object's body is ignored silently; only one being destroyed warns.
bool Rigidbody2D::Pushable() const {
  if (body_) return true;
  if (gameObject().destroying())
    Physics2D::Instance().WarnOnce(Physics2D::kWarnDeadObject,
                                   "a body of a destroyed object was pushed; nothing happens");
  return false;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!CheckFinite(force, "force")) return;
  if (!Pushable()) return;
  if (mode == ForceMode2D::Impulse) {
    // The impulse divided by the mass is added to the velocity: 6 on a mass of 2 adds 3. The final
    // true wakes the body.
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  }
}

// Has no effect on a body whose rotation is frozen, as its inverse inertia is zero.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!CheckFinite(torque, "torque")) return;
  if (!Pushable()) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

}  // namespace engine
