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
enum BehaviourHook : uint8_t { kHookStart = 1, kHookFixedUpdate = 2, kHookUpdate = 4, kHookLateUpdate = 8, kAllHooks = 15 };
}  // namespace detail

/// A component with the engine's lifecycle hooks. The engine calls, in this order:
/// Awake once when the object is first active (after a template or scene builder returns),
/// OnEnable whenever the behaviour becomes enabled and active in hierarchy, Start once before
/// its first Update, then every frame FixedUpdate (per fixed step), Update and LateUpdate,
/// OnDisable when it stops being enabled and active, and OnDestroy at the end of the frame it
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
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  /// Ends every routine started through this behaviour.
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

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
  bool live_ = false;  // enabled and active in hierarchy, as last reported by OnEnable/OnDisable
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
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>; }) m |= kHookStart;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; })
    m |= kHookFixedUpdate;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; }) m |= kHookUpdate;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
    m |= kHookLateUpdate;
  return m;
}
}  // namespace detail

}  // namespace engine
