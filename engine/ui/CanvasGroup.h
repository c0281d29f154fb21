#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

/// What the canvas groups above an element say about it.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// Fades and locks a UI subtree: `alpha` multiplies the opacity of every graphic below it,
/// `interactable` false disables every button below it, and `blocksRaycasts` false lets UI
/// rays pass through the subtree as if it were not there. Groups combine down the hierarchy
/// (alphas multiply, flags must all hold) unless `ignoreParentGroups`. A disabled group has no
/// effect. Main thread only.
class CanvasGroup final : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// The combined state of the groups on `go` and above it.
  static GroupState StateOf(const GameObject& go);
};

}  // namespace engine
