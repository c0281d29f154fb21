/*
 * Turns changes in a behaviour's enabled flag and its object's active state into paired OnEnable
 * and OnDisable calls, and runs its teardown. The engine is told of each change before the hook
 * runs. Routines are handed to the engine's scheduler with this behaviour as owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabled();
}

void Behaviour::RefreshEnabled() {
  if (destroyed_ || !awoken_) return;
  bool live = enabled_ && gameObject().activeInHierarchy();
  if (live == live_) return;
  // Stored before the hook, so a hook that calls SetEnabled compares against the new state.
  live_ = live;
  Engine::Current().BehaviourLiveChanged(this);
  if (live) {
    OnEnable();
  } else {
    OnDisable();
  }
}

void Behaviour::Teardown() {
  if (destroyed_) return;
  if (live_) {
    live_ = false;
    Engine::Current().BehaviourLiveChanged(this);
    OnDisable();
  }
  // Set after OnDisable but before StopAll: routines begun in OnDisable are still stopped, and
  // OnDestroy can start no more.
  destroyed_ = true;
  Engine::Current().routines().StopAll(*this);
  if (awoken_) OnDestroy();
  Engine::Current().RemoveBehaviour(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  // Only the object's activity counts here; a disabled behaviour may still start routines.
  if (destroyed_ || !gameObject().activeInHierarchy()) {
    Log::Warning("StartCoroutine: '{}' is inactive or destroyed; the routine does not start", gameObject().name());
    return {};
  }
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle& handle) {
  if (handle) Engine::Current().routines().Stop(handle);
  handle = {};
}

void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace engine
