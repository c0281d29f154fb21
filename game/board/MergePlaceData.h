#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Record.h"

namespace game {

/// The saved token of one merge slot; level -1 is an empty slot. Binary data file named after
/// the slot, prefixed "d_" in the destruct stage.
struct MergePlaceData {
  int32_t level = -1;
  engine::NullableString name;
  int32_t turretType = 0;

  /// Reports the level to the game state, stores it and saves.
  void SetLevel(int value);
  /// Stores the type and saves.
  void SetTurretType(int value);
  void Save(const std::string& map, const std::string& filePrefix) const;
  /// With a file, level and type come from it; without one the slot is empty.
  void Load(const std::string& map, const std::string& filePrefix);
  /// The prefix of the current stage's files.
  static std::string StagePrefix();
};
NRBF_RECORD(MergePlaceData, "MergePlaceData", level, name, turretType);

}  // namespace game
