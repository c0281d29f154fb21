/*
 * Starts a repeating coroutine on unscaled time that saves the player before writing the
 * preferences, and skips rounds without a GameManager.
 */
#include "game/scenes/Autosave.h"

#include "engine/io/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"

namespace game {

void Autosave::Start() {
  StartCoroutine(Utility::InvokeRepeatingUnscaled(
      [] {
        if (!GameManager::Instance) return;
        GameManager::Instance->SavePlayer();
        engine::PlayerPrefs::Save();
      },
      kSeconds, kSeconds));
}

}  // namespace game
