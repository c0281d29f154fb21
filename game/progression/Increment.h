#pragma once
#include <string>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// One upgrade: its texts, colour and per-level values come from the "Increments" document;
/// only `level` is the player's own and read back from its saved record.
struct Increment {
  engine::NullableString id;
  engine::NullableString displayName;
  engine::NullableString info;
  int32_t level = 0;
  engine::NullableString bgColor;
  std::vector<double> levelValues;

  /// The value at the current level, clamped into the table; 0 for an upgrade without values.
  double CurrentValue() const;
};
NRBF_RECORD(Increment, "Increment", id, displayName, info, level, bgColor, levelValues);

}  // namespace game
