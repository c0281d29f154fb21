#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

struct Collision2D;
class Collider2D;
class Behaviour;

namespace detail {
/// The per-frame hooks a behaviour class overrides; the engine calls only those.
enum BehaviourHook : uint8_t {
  kHookOnStart = 1,
  kHookPhysicsStep = 2,
  kHookFrame = 4,
  kHookLateFrame = 8,
  kAllHooks = 15
};
}  // namespace detail

/// A component with the engine's lifecycle hooks. The engine calls, in this order:
/// OnCreate once when the object is first active (after a template or scene builder returns),
/// OnActivate whenever the behaviour becomes enabled and active in hierarchy, OnStart once before
/// its first OnFrame, then every frame OnPhysicsStep (per fixed step), OnFrame and OnLateFrame,
/// OnDeactivate when it stops being enabled and active, and OnDestroyed at the end of the frame it
/// was destroyed in. Hooks are never called on a destroyed behaviour.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  /// Starts `routine` on this behaviour's object: it runs at once up to its first wait and ends
  /// when the object is destroyed or deactivated. Refused (logged, null handle) while the
  /// object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  /// Ends every routine started through this behaviour.
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroyed() {}
  virtual void OnContact(const Collision2D&) {}
  virtual void OnTriggerContact(Collider2D*) {}
  virtual void OnPause(bool) {}
  virtual void OnFocus(bool) {}
  virtual void OnQuit() {}

 protected:
  Behaviour() = default;

 protected:
  void RefreshEnabled() override;
  void Teardown() override;

 private:
  friend class Engine;
  friend class GameObject;
  int slot_ = -1;  // index in the engine's behaviour list
  // Indices in the engine's lists of behaviours to start, to fix-update, to update and to
  // late-update (-1: not in that list).
  int hookSlots_[4] = {-1, -1, -1, -1};
  uint8_t hooks_ = detail::kAllHooks;  // which per-frame hooks the class overrides

  bool enabled_ = true;
  bool live_ = false;  // enabled and active in hierarchy, as last reported by OnActivate/OnDeactivate
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

namespace detail {
// A hook counts as overridden unless &T::Hook is plainly Behaviour's own (an override that T
// hides from us counts too, which only costs a call).
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t m = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>; }) m |= kHookOnStart;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>; })
    m |= kHookPhysicsStep;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>; }) m |= kHookFrame;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>; })
    m |= kHookLateFrame;
  return m;
}
}  // namespace detail

}  // namespace engine
