#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Record.h"

namespace game {

/// One multiplier obstacle of a map's layout.
struct Multiplier {
  float multiply = 0;
  float increasePerLevel = 0;
  int32_t level = 0;
  std::string id;
  float posX = 0;
  float posY = 0;
};
NRBF_RECORD(Multiplier, "Multiplier", multiply, increasePerLevel, level, id, posX, posY);

}  // namespace game
