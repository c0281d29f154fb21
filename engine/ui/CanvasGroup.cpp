#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

GroupState CanvasGroup::StateOf(const GameObject& go) {
  std::vector<CanvasGroup*> chain;  // nearest first
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      chain.push_back(g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  GroupState s;
  for (CanvasGroup* g : chain) {
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

}  // namespace engine
