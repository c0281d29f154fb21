#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CameraRig;
class CanvasGroup;
}  // namespace engine

namespace game {

/// Switches between the turret board and the gear machine: the camera glides between the two
/// views, the two sets of controls swap once the glide is over, and the mode is recorded in
/// GameManager::gameMode. Main thread only.
class GearTransitionHelper final : public engine::Behaviour {
 public:
  static constexpr const char* gearView = "Gear";
  static constexpr const char* boardView = "Board";
  static constexpr float blendSeconds = 0.75f;
  /// True from a switch until its controls are set; the boards take no input meanwhile.
  static bool inTransition;

  engine::Ref<engine::CanvasGroup> gearCanvas, defaultCanvas;
  engine::Ref<engine::CameraRig> cinemachineBrain;

  void TransitionToGear();
  void TransitionToNormal();
  /// The view and the controls of the saved mode, without a glide.
  void InitialTransition();

  void OnStart() override;
  void OnFrame() override;

 private:
  void Transition(bool toGear);
  void CloseBothCanvases();
  void SetCanvases();
  void KeepBoardView();
  float pending_ = -1;
};

}  // namespace game
