/*
 * Ties the hub's shared pointer to the object's lifetime: claimed in Awake, released in OnDestroy
 * and cleared by the static reset.
 */
#include "game/core/EventManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

EventManager* EventManager::Instance = nullptr;
static engine::StaticReset resetEventManager([] { EventManager::Instance = nullptr; });

void EventManager::Awake() { ClaimFirstInstance(Instance, this); }
void EventManager::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
