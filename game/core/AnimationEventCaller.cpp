/*
 * Logs a debug line and raises the matching signal each time an animation calls one of its
 * methods.
 */
#include "game/core/AnimationEventCaller.h"

#include "engine/core/Log.h"

namespace game {

void AnimationEventCaller::CallEvent() {
  engine::Log::Debug("Event invoked");
  Event.Raise();
}

void AnimationEventCaller::BossEvent() {
  engine::Log::Debug("Boss event");
  BossAnimationEvent.Raise();
}

}  // namespace game
