#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

struct Collision2D;
class Collider2D;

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

  bool enabled_ = true;
  bool live_ = false;  // enabled and active in hierarchy, as last reported by OnEnable/OnDisable
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
