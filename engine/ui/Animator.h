#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"

namespace engine {

/// Named animation parameters bound to actions: a trigger runs its action each time it is set,
/// a boolean runs its action with the new value whenever the value changes (and again when the
/// animator is enabled, so a re-shown element resumes its state). The actions stand for the
/// animation states (usually they start a tween). Setting a parameter nobody bound is allowed:
/// a trigger then stays set until ResetTrigger, a boolean keeps its value. Triggers set while
/// the animator is inactive are dropped, as an inactive animation does not play.
/// Main thread only.
class Animator final : public Behaviour {
 public:
  /// Binds trigger `name` to `action`, replacing an earlier binding.
  void BindTrigger(const std::string& name, std::function<void()> action);
  /// Binds boolean `name` to `action`, replacing an earlier binding.
  void BindBool(const std::string& name, std::function<void(bool)> action);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  /// True while an unbound trigger has been set and not reset.
  bool GetTrigger(const std::string& name) const;
  /// How many times trigger `name` was set while active (for tests and debug overlays).
  int TriggerCount(const std::string& name) const;

  void SetBool(const std::string& name, bool value);
  /// The value last set, false when never set.
  bool GetBool(const std::string& name) const;

  void OnActivate() override;

 private:
  struct Trigger {
    std::function<void()> action;
    bool set = false;
    int count = 0;
  };
  struct Bool {
    std::function<void(bool)> action;
    bool value = false;
  };
  std::unordered_map<std::string, Trigger> triggers_;
  std::unordered_map<std::string, Bool> bools_;
};

}  // namespace engine
