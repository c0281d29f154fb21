/*
 * Turns changes of the enabled flag and of the object's active state into activation hooks through
 * one cached live flag, and tears a behaviour down once, ending its routines before the engine
 * drops it.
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
  // Stored before the hooks run, so an OnActivate that calls SetEnabled(false) re-enters here,
  // sees true against false and gets its OnDeactivate nested inside.
  live_ = live;
  Engine::Current().BehaviourLiveChanged(this);
  if (live) {
    OnActivate();
  } else {
    OnDeactivate();
  }
}

void Behaviour::Teardown() {
  if (destroyed_) return;
  if (live_) {
    live_ = false;
    Engine::Current().BehaviourLiveChanged(this);
    OnDeactivate();
  }
  // Set after OnDeactivate but before OnDestroyed, so a routine started from OnDestroyed is
  // refused and SetEnabled there fires no hook.
  destroyed_ = true;
  Engine::Current().routines().StopAll(*this);
  if (awoken_) OnDestroyed();
  Engine::Current().RemoveBehaviour(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (destroyed_ || !gameObject().activeInHierarchy()) {
    Log::Warning("StartRoutine: '{}' is inactive or destroyed; the routine does not start", gameObject().name());
    return {};
  }
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Current().routines().Stop(handle);
  // Cleared so that stopping the same handle twice does nothing.
  handle = {};
}

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace engine
