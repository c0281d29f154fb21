#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

GroupState CanvasGroup::StateOf(const GameObject& go) {
  // Nearest group first, in the same order as the groups' own product; no list is kept, as
  // buttons ask this on every press.
  GroupState s;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      if (!IsComponentOf<CanvasGroup>(*c)) continue;
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine
