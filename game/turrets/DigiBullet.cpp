#include "game/turrets/DigiBullet.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/render/TextLabel.h"

namespace game {

std::string DigiBullet::Text(float effector, TurretType turretType) {
  if (turretType == TurretType::DigitMultiplication) return "x" + fmt::format("{}", effector);
  if (turretType == TurretType::DigitAddition) return "+" + std::to_string(static_cast<int32_t>(effector));
  return {};
}

void DigiBullet::Initialize(float effector, TurretType turretType) {
  const std::string s = Text(effector, turretType);
  if (text && !s.empty()) text->SetText(s);
}

}  // namespace game
