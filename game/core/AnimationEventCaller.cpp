/*
 * Each call logs a line before raising its signal, so the log entry precedes whatever the
 * subscribers do.
 */
#include "game/core/AnimationEventCaller.h"

#include "engine/core/Log.h"

namespace game {

void AnimationEventCaller::CallEvent() {
  engine::Log::Info("Event invoked");
  Event.Raise();
}

void AnimationEventCaller::BossEvent() {
  engine::Log::Info("Boss event");
  BossAnimationEvent.Raise();
}

}  // namespace game
