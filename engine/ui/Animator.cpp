/*
 * Keeps triggers and booleans in two maps keyed by name; binding and setting both create a missing
 * entry, so either may come first, while the getters add nothing.
 */
#include "engine/ui/Animator.h"

#include <utility>
#include <vector>

namespace engine {

void Animator::BindTrigger(const std::string& name, std::function<void()> action) {
  triggers_[name].action = std::move(action);
}

void Animator::BindBool(const std::string& name, std::function<void(bool)> action) {
  bools_[name].action = std::move(action);
}

void Animator::SetTrigger(const std::string& name) {
  // Leaves before the map is touched, so a dropped trigger does not raise the count either.
  if (!isActiveAndEnabled()) return;
  Trigger& t = triggers_[name];
  ++t.count;
  if (!t.action) {
    t.set = true;
    return;
  }
  auto action = t.action;  // the action may rebind the trigger
  action();
}

void Animator::ResetTrigger(const std::string& name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second.set = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second.set;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second.count;
}

void Animator::SetBool(const std::string& name, bool value) {
  Bool& b = bools_[name];
  // Entries start false, so a first SetBool(false) runs no action.
  if (b.value == value) return;
  b.value = value;
  // While inactive only the value is stored; OnActivate hands it to the action later.
  if (b.action && isActiveAndEnabled()) {
    auto action = b.action;
    action(value);
  }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second.value;
}

void Animator::OnActivate() {
  // An action that sets a new name inserts into bools_, which could invalidate the loop's
  // iterators, so the calls run from copies.
  std::vector<std::pair<std::function<void(bool)>, bool>> replay;  // actions may set parameters
  for (auto& [name, b] : bools_)
    if (b.action) replay.emplace_back(b.action, b.value);
  for (auto& [action, value] : replay) action(value);
}

}  // namespace engine
