#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace game {

/// Lets an animation call into the scene at keyed frames. Main thread only.
class AnimationEventCaller final : public engine::Behaviour {
 public:
  engine::Signal<> Event;
  engine::Signal<> BossAnimationEvent;

  void CallEvent();
  void BossEvent();
};

}  // namespace game
