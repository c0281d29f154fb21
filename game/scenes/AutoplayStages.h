#pragma once
#include <filesystem>

#include "engine/core/Transform.h"

namespace game {

/// The bot's stage and map decisions, taken through the play screen's controls: BLAST once it
/// can pay and its board is full, back and forth between the stages by which one earned more per
/// second, and the next map as soon as it can pay. `tap` presses a screen point. True when it
/// acted (or must wait for the camera to settle); the bot then makes no other move this turn.
bool PlayStages(void (*tap)(engine::Vec2));

/// With a window, photographs the stages once each into `folder`: "blast.png" while BLAST stands
/// affordable with its price, "destruct.png" once the camera has settled on the destruct stage,
/// "special.png" while a hit special ball shows its damage ring.
void TakeStageShots(const std::filesystem::path& folder);

}  // namespace game
