/*
 * Each late frame it compares the turret being dragged with the one it has lifted, undoes the old
 * lift if they differ, and applies the lift to the current one. The true position and scales are
 * stored before anything is changed, so Drop can restore them.
 */
#include "game/look/DragLift.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quality.h"
#include "engine/io/RunFigures.h"
#include "engine/render/ShapeRenderer.h"
#include "game/board/TurretMover.h"
#include "game/look/Juice.h"
#include "game/turrets/Turret.h"

namespace game {

void DragLift::OnLateFrame() {
  if (!mover_) mover_ = engine::FindFirst<TurretMover>();
  Turret* t = mover_ && TurretMover::isMoving ? mover_->originTurret.get() : nullptr;
  if (lifted_.get() != t) Drop();
  if (!t) return;
  engine::Transform& tr = t->transform();
  const engine::Vec3 p = tr.position();
  if (!lifted_) {
    lifted_ = t;
    base_ = p;
    scale_ = tr.localScale();
    discScale_ = t->disc ? t->disc->transform().localScale() : engine::Vec3(1.0f);
    engine::RunFigures::Add(Juice::lifts);
  } else if (p != shown_) {
    base_ = p;  // the mover moved it with the finger
  }
  // The lift is added to the stored base, not to the current position: a base y of 2 shows at 2.35
  // on each frame, while adding to the shown value would climb 0.35 a frame.
  shown_ = base_ + engine::Vec3(0, kLift, 0);
  tr.SetPosition(shown_);
  tr.SetLocalScale(scale_ * kScale);
  // The disc is divided by the factor the turret was multiplied by, so the two cancel out.
  if (t->disc) t->disc->transform().SetLocalScale(discScale_ / kScale);
  // Built on every device (objects' identifiers seed the draws), drawn only where the quality
  // tier draws shadows.
  if (!shadow_) {
    auto* go = engine::GameObject::Create("DragShadow", &transform());
    shadow_ = go->AddComponent<engine::ShapeRenderer>();
    shadow_->shape = engine::ShapeKind::Box;
    shadow_->sprite = "soft_shadow";
    shadow_->size = {1.2f, 1.2f};
    shadow_->fillColor = engine::Color::White().WithAlpha(0.8f);
    shadow_->SetEnabled(engine::Quality::shadows());
  }
  // Under every turret, on the field under the finger.
  if (auto* body = t->gameObject().GetComponent<engine::ShapeRenderer>()) shadow_->sortingLayer = body->sortingLayer;
  shadow_->orderInLayer = -100;
  shadow_->transform().SetPosition(base_ + engine::Vec3(0, -0.05f, 0));
  shadow_->gameObject().SetActive(true);
}

void DragLift::Drop() {
  if (Turret* t = lifted_.get()) {
    engine::Transform& tr = t->transform();
    // A position other than the shown one means something else has placed the turret, and that
    // placement is kept.
    if (tr.position() == shown_) tr.SetPosition(base_);  // left where the drag ended
    tr.SetLocalScale(scale_);
    if (t->disc) t->disc->transform().SetLocalScale(discScale_);
  }
  lifted_ = nullptr;
  if (shadow_) shadow_->gameObject().SetActive(false);
}

}  // namespace game
