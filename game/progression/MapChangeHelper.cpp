/*
 * Moves the view between a map's two stages by changing camera priorities, either as an instant
 * cut (Initialize) or as a timed glide that hides the controls until it ends. It also keeps the
 * money holder and its collider in step with the second stage's lock, and tells the collector
 * about each change. Scene references that are not set are skipped.
 */
#include "game/progression/MapChangeHelper.h"

#include "engine/render/CameraRig.h"
#include "engine/ui/CanvasGroup.h"
#include "game/balls/BallKiller.h"
#include "game/core/Utility.h"

namespace game {

namespace {
// Raycasts are switched along with the alpha, so that invisible controls do not catch taps.
void SetGroup(engine::CanvasGroup* group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
}
}  // namespace

namespace {
// The gear mode switch moves the board's view to wherever the camera stood; the first stage is
// always at the origin.
void FirstStageView(engine::CameraRig& rig) {
  // This priority of 10 loses to the second stage's 11 and beats its 0, so changing that one
  // number picks the live view.
  rig.SetView(MapChangeHelper::kFirstPartView, {0, 0}, MapChangeHelper::kFirstPartPriority);
}
}  // namespace

void MapChangeHelper::TellCollector() {
  if (BallKiller* killer = ballKiller.get()) killer->OnMapChanged();
}

void MapChangeHelper::Initialize(MapState stage, bool isSecondPartUnlocked) {
  if (engine::CameraRig* rig = cinemachineBrain.get()) rig->SetBlendTime(0);
  TellCollector();
  // A shrink still running would go on changing the scale set below.
  holderTween_.Kill();
  if (engine::GameObject* c = moneyHolderCollider.get()) c->SetActive(!isSecondPartUnlocked);
  if (BallKiller* killer = ballKiller.get()) killer->LoosenPile();
  if (engine::GameObject* h = moneyHolder.get())
    h->transform().SetLocalScale(engine::Vec3(isSecondPartUnlocked ? 0.0f : 1.0f));
  if (engine::CameraRig* rig = cinemachineBrain.get()) {
    if (stage == MapState::Growth) FirstStageView(*rig);
    rig->SetPriority(kSecondPartView, stage == MapState::Destruct ? kLivePriority : 0);
  }
}

void MapChangeHelper::HideControlsWhileGliding() {
  SetGroup(canvasGroup1.get(), false);
  SetGroup(canvasGroup2.get(), false);
  // An earlier timer would show the controls too soon: with glides started at 0 and 0.5 seconds,
  // it fires at 0.75 while the second ends at 1.25.
  StopRoutine(showControls_);
  engine::Ref<MapChangeHelper> self(this);
  showControls_ = StartRoutine(Utility::Delay(kBlendSeconds, [self] {
    if (!self) return;
    SetGroup(self->canvasGroup1.get(), true);
    SetGroup(self->canvasGroup2.get(), true);
  }));
}

void MapChangeHelper::GotoSecondPart(bool) {
  if (engine::CameraRig* rig = cinemachineBrain.get()) {
    rig->SetBlendTime(kBlendSeconds);
    rig->SetPriority(kSecondPartView, kLivePriority);
  }
  HideControlsWhileGliding();
  if (engine::GameObject* h = moneyHolder.get()) {
    holderTween_.Kill();
    // The callback holds its own references and does not touch this helper. The collider stays on
    // until the shrink ends.
    engine::Ref<engine::GameObject> collider = moneyHolderCollider;
    engine::Ref<BallKiller> killer = ballKiller;
    holderTween_ = engine::Tweens::Scale(h->transform(), 0.0f, kHolderShrinkSeconds).OnComplete([collider, killer] {
      if (engine::GameObject* c = collider.get()) c->SetActive(false);
      if (BallKiller* k = killer.get()) k->LoosenPile();  // the pile falls through to the stage below
    });
  }
  TellCollector();
}

// The money holder is left as it is, since going back does not lock the second stage again.
void MapChangeHelper::GoToFirstPart(bool) {
  if (engine::CameraRig* rig = cinemachineBrain.get()) {
    rig->SetBlendTime(kBlendSeconds);
    FirstStageView(*rig);
    rig->SetPriority(kSecondPartView, 0);
  }
  HideControlsWhileGliding();
  TellCollector();
}

}  // namespace game
