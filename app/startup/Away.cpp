/*
 * Loads the saved player record, lowers its last-update stamp and saves it again, all before
 * Startup::Begin loads the first scene.
 */
#include "app/startup/Away.h"

#include "engine/core/Log.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveSystem.h"

namespace app {

bool ShiftLastSeen(int minutes) {
  auto player = game::SaveSystem::LoadPlayer();
  if (!player) {
    engine::Log::Warning("--away: no saved game in the data folder yet; play once first");
    return false;
  }
  const int before = player->lastUpdateCall;
  // The stamp counts in seconds, so 90 minutes take 5400 off it.
  player->lastUpdateCall = before - minutes * 60;
  game::SaveSystem::SavePlayer(*player);
  // Waits here so the shifted record is not still pending when the first scene loads.
  game::SaveSystem::WaitForSaves();
  engine::Log::Info("--away: last seen moved back {} minutes (stamp {} -> {})", minutes, before,
                    player->lastUpdateCall);
  return true;
}

}  // namespace app
