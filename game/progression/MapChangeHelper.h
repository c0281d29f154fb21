#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class CameraRig;
class CanvasGroup;
}  // namespace engine

namespace game {

class BallKiller;
class RandomTurretButton;

/// The visual side of a stage change: the camera's glide between the stages, the on-screen
/// controls hidden while it glides, and the money holder that stands on the collector while the
/// second stage is locked. Scene object; main thread only.
class MapChangeHelper final : public engine::Behaviour {
 public:
  static constexpr float kBlendSeconds = 0.75f;
  static constexpr float kHolderShrinkSeconds = 0.35f;
  /// The rig's view of the second stage and the priority that makes it live.
  static constexpr const char* kSecondPartView = "Destruct";
  /// The turret board's view, shared with the gear mode switch; the first stage sits at (0, 0).
  static constexpr const char* kFirstPartView = "Board";
  static constexpr int kFirstPartPriority = 10;
  static constexpr int kLivePriority = 11;

  // Scene data.
  engine::Ref<engine::GameObject> moneyHolder;
  engine::Ref<engine::GameObject> moneyHolderCollider;
  engine::Ref<engine::CanvasGroup> canvasGroup1, canvasGroup2;
  /// The camera rig; its view kSecondPartView is the second stage's virtual camera.
  engine::Ref<engine::CameraRig> cinemachineBrain;
  engine::Ref<RandomTurretButton> randomTurretButton;
  engine::Ref<BallKiller> ballKiller;

  /// Cuts to the stage at once and sets the money holder for a bought or locked second stage.
  void Initialize(MapState stage, bool isSecondPartUnlocked);
  /// Glides down to the second stage; the money holder shrinks away.
  void GotoSecondPart(bool isFirstUnlock);
  /// Glides back up to the first stage.
  void GoToFirstPart(bool isBlend);

 private:
  void HideControlsWhileGliding();
  void TellCollector();
  engine::Tween holderTween_;
  engine::RoutineHandle showControls_;
};

}  // namespace game
