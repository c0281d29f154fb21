#pragma once

namespace engine {
class RectTransform;
}

namespace game {

class TurretManager;

/// Builds the boosts and the one-more offer into the game scene: their managers, their offer
/// looks and the column of permanent buttons at the right edge of `hud`, under the clone offer.
void BuildPrompts(engine::RectTransform& hud, TurretManager& turretManager);

}  // namespace game
