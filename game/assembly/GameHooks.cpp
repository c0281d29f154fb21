#include "game/assembly/GameHooks.h"

#include "engine/input/Input.h"
#include "game/board/TurretMover.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"

namespace game {

void InstallGameHooks() {
  // The drag's flag alone is not enough: the board stops reading the pointer as soon as a popup
  // is asked for, so the flag would never fall again; the finger still being down is what makes
  // it a drag.
  UIManager::SetTurretMovingTest([] { return TurretMover::isMoving && engine::Input::GetMouseButton(0); });
  UIManager::SetPopUpClosedHook([] {
    if (AdManager::Instance) AdManager::Instance->PostponeInterstitialIfNecessary();
  });
}

}  // namespace game
