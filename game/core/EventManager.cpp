/*
 * Manages the static pointer to the event hub: claimed at creation, released at destruction, and
 * nulled by a registered static reset.
 */
#include "game/core/EventManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

EventManager* EventManager::Instance = nullptr;
// The instance.
static engine::StaticReset resetEventManager([] { EventManager::Instance = nullptr; });

void EventManager::OnCreate() { ClaimFirstInstance(Instance, this); }
void EventManager::OnDestroyed() { ReleaseInstance(Instance, this); }

}  // namespace game
