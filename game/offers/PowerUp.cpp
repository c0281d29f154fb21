#include "game/offers/PowerUp.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"

namespace game {

void PowerUp::CheckTimer() {
  if (activeTimer < activeTime()) return;
  isActive = false;
  activeTimer = 0;
  ++currentTimeIndex;
  SaveSystem::SaveData(*this, timersKey);
}

void PowerUp::Load() {
  FloatArray read;
  const std::string text = RemoteConfigManager::GetJsonString(timersKey);
  if (!text.empty() && engine::JsonRead(text, read)) {
    // A boost that would end before it began, or never, is no boost: such entries are dropped.
    std::erase_if(read.data, [](float d) { return !std::isfinite(d) || d <= 0; });
    if (read.data.empty()) engine::Log::Warning("{}: no positive durations, 30 s are used", timersKey);
    timers = read;
  }
  if (auto saved = SaveSystem::LoadData<PowerUp>(timersKey)) currentTimeIndex = std::max(0, saved->currentTimeIndex);
}

}  // namespace game
