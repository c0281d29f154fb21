#pragma once
#include "engine/core/Transform.h"

namespace engine {
class RectTransform;
}

namespace game {

struct Board;

/// The clone offer: its button at the right edge of `hud` under the money, the window it opens
/// (what the offer gives, for an advert) and the clone turret's template, which the board's grid
/// places at `turretPosition` when the offer is claimed.
void BuildCloneOffer(const Board& board, engine::RectTransform& hud, engine::Vec3 turretPosition);

}  // namespace game
