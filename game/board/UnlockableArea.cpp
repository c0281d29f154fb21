/*
 * Reads and writes the flag by name through SaveSystem; Load passes its optional on, so callers
 * handle an empty result.
 */
#include "game/board/UnlockableArea.h"

#include "game/core/SaveSystem.h"

namespace game {

std::optional<UnlockableArea> UnlockableArea::Load(const std::string& name) {
  return SaveSystem::LoadData<UnlockableArea>(name);
}

void UnlockableArea::Save(const UnlockableArea& data, const std::string& name) { SaveSystem::SaveData(data, name); }

}  // namespace game
