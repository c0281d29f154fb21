/*
 * Starts a repeating routine on unscaled time that saves the player first and the preferences
 * second.
 */
#include "game/core/Autosave.h"

#include "engine/io/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"

namespace game {

void Autosave::OnStart() {
  StartRoutine(Utility::InvokeRepeatingUnscaled(
      [] {
        // Without a GameManager this turn is skipped.
        if (!GameManager::Instance) return;
        GameManager::Instance->SavePlayer();
        engine::Preferences::Save();
      },
      kSeconds, kSeconds));
}

}  // namespace game
