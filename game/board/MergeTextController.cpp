/*
 * Shows and hides a text label by scaling it between 0 and 1. mergeIndicatorActive records which
 * way the last call went, so repeated calls do not restart the animation, and a change of
 * direction kills the running tween first. OnCreate must run before either call, as it sets tr.
 */
#include "game/board/MergeTextController.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"

namespace game {

void MergeTextController::OnCreate() {
  tr = &transform();
  tr->SetLocalScale(engine::Vec3(0.0f));
  if (!indicatorText) indicatorText = gameObject().GetComponent<engine::TextLabel>();
}

void MergeTextController::ActivateIndicator(engine::Vec3 point, TurretIndicator type) {
  if (indicatorText) {
    switch (type) {
      case TurretIndicator::Merge:
        indicatorText->SetText("MERGE");
        indicatorText->color = {0, 1, 0, 1};
        break;
      case TurretIndicator::Swap:
        indicatorText->SetText("SWAP");
        indicatorText->color = {1, 0.92156863f, 0.015686275f, 1};
        break;
      case TurretIndicator::Max:
        indicatorText->SetText("MAX");
        indicatorText->color = {1, 0, 0, 1};
        break;
    }
  }
  // A label already showing takes the new text and colour above but keeps its place and scale.
  if (mergeIndicatorActive) return;
  if (tween.alive()) tween.Kill();
  mergeIndicatorActive = true;
  tr->SetPosition(point);
  tween = engine::Tweens::Scale(*tr, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

void MergeTextController::DeactivateIndicator() {
  if (!mergeIndicatorActive) return;
  if (tween.alive()) tween.Kill();
  mergeIndicatorActive = false;
  tween = engine::Tweens::Scale(*tr, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetUnscaled();
}

}  // namespace game
