/*
 * Carries one obstacle's stored numbers and derives its current multiplier and its position at z =
 * 0 from them.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Transform.h"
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

  // multiply 2, increasePerLevel 0.5 and level 3 give 3.5.
  float GetMultiplyAmount() const { return multiply + increasePerLevel * static_cast<float>(level); }
  engine::Vec3 GetPosition() const { return {posX, posY, 0.0f}; }
};
NRBF_RECORD(Multiplier, "Multiplier", multiply, increasePerLevel, level, id, posX, posY);

}  // namespace game
