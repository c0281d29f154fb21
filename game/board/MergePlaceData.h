#pragma once
#include <cstdint>

#include "engine/io/Record.h"

namespace game {

/// The saved token of one merge slot; level -1 is an empty slot.
struct MergePlaceData {
  int32_t level = -1;
  engine::NullableString name;
  int32_t turretType = 0;
};
NRBF_RECORD(MergePlaceData, "MergePlaceData", level, name, turretType);

}  // namespace game
