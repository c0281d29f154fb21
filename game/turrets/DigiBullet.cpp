#include "game/turrets/DigiBullet.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/render/TextLabel.h"

namespace game {

std::string DigiBullet::Text(float effector, TurretType turretType) {
  // Seven significant digits, as a float holds: a product such as 1.3 x 1.3 reads x1.69, not x1.6899999.
  if (turretType == TurretType::DigitMultiplication) return "x" + fmt::format("{:.7g}", effector);
  if (turretType == TurretType::DigitAddition) return "+" + std::to_string(static_cast<int32_t>(effector));
  return {};
}

void DigiBullet::Initialize(float effector, TurretType turretType) {
  const std::string s = Text(effector, turretType);
  if (text && !s.empty()) text->SetText(s);
}

}  // namespace game
