/*
 * Both switches go through Transition, which steers the camera, records the new mode, blanks both
 * canvases and starts the pending_ countdown. OnFrame runs the countdown down, then clears
 * inTransition and has SetCanvases show the controls of the mode GameManager holds at that moment.
 * InitialTransition reaches the same end state at once, with a blend time of zero.
 */
#include "game/gears/GearTransitionHelper.h"

#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"

namespace game {

bool GearTransitionHelper::inTransition = false;
// The shared flag of a glide between the boards.
static engine::StaticReset resetGearTransition([] { GearTransitionHelper::inTransition = false; });

namespace {
bool InGearMode() { return GameManager::Instance && GameManager::Instance->gameMode == GameMode::gear; }
void SetGroup(engine::CanvasGroup* g, bool on) {
  if (!g) return;
  g->interactable = on;
  g->blocksRaycasts = on;
  g->alpha = on ? 1.0f : 0.0f;
}
}  // namespace

void GearTransitionHelper::OnStart() { InitialTransition(); }

// Must run before the gear view's priority is raised, while the board view is still live. During a
// blend it does nothing, so a quick switch back and forth keeps the earlier position instead of a
// point halfway through the glide.
void GearTransitionHelper::KeepBoardView() {
  // The turret board's view is wherever the camera stood (the stage it shows), so the way back
  // ends there.
  if (engine::CameraRig* rig = cinemachineBrain.get(); rig && rig->liveView() == boardView && !rig->isBlending())
    rig->SetView(boardView, glm::vec2(engine::Camera::main().position()), 10);
}

void GearTransitionHelper::InitialTransition() {
  engine::Log::Debug("GearTransitionHelper: starting in {} mode", InGearMode() ? "gear" : "normal");
  if (engine::CameraRig* rig = cinemachineBrain.get()) {
    rig->SetBlendTime(0);
    KeepBoardView();
    rig->SetPriority(gearView, InGearMode() ? 50 : 0);
  }
  pending_ = -1;
  inTransition = false;
  SetCanvases();
}

void GearTransitionHelper::TransitionToGear() { Transition(true); }
void GearTransitionHelper::TransitionToNormal() { Transition(false); }

void GearTransitionHelper::Transition(bool toGear) {
  if (toGear) KeepBoardView();
  if (engine::CameraRig* rig = cinemachineBrain.get()) {
    rig->SetBlendTime(blendSeconds);
    rig->SetPriority(gearView, toGear ? 50 : 0);
  }
  if (GameManager::Instance) GameManager::Instance->gameMode = toGear ? GameMode::gear : GameMode::normal;
  CloseBothCanvases();
  // A second switch within the glide restarts the wait, so the controls match the last mode.
  pending_ = blendSeconds;
  inTransition = true;
  if (AnalyticsManager* a = AnalyticsManager::Instance) toGear ? a->TransitionToGear() : a->TransitionToNormal();
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::MediumImpact);
}

void GearTransitionHelper::CloseBothCanvases() {
  for (engine::CanvasGroup* g : {gearCanvas.get(), defaultCanvas.get()}) {
    if (!g) continue;
    g->interactable = false;
    // Unlike a group switched off by SetGroup, the invisible canvases keep catching pointer hits
    // during the glide, while interactable = false stops their controls from responding.
    g->blocksRaycasts = true;
    g->alpha = 0;
  }
}

void GearTransitionHelper::SetCanvases() {
  const bool gear = InGearMode();
  SetGroup(gearCanvas.get(), gear);
  SetGroup(defaultCanvas.get(), !gear);
}

// A negative pending_ means idle, and reaching zero counts as finished. With 0.75 seconds and
// frames of 0.25, it goes 0.5, 0.25, 0, and the third frame sets the canvases.
void GearTransitionHelper::OnFrame() {
  if (pending_ < 0) return;
  pending_ -= engine::Time::deltaTime();
  if (pending_ > 0) return;
  pending_ = -1;
  inTransition = false;
  SetCanvases();
}

}  // namespace game
