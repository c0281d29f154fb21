#pragma once
#include <filesystem>

#include "engine/core/Transform.h"

namespace autoplay {

/// The bot's stage and map decisions, taken through the play screen's controls: BLAST once it
/// can pay and its board is full (saving for it once the board earns it within a few minutes),
/// back and forth between the stages by which one earned more per second (and up every few
/// minutes of destruct play, to strengthen the growth board that feeds it, and down again once the
/// growth board's best turret has stood still for five minutes), and the next map as soon as it
/// can pay (saving for it once the map earns it within five minutes). Earnings are the money the
/// map in play gained in its own currency. `tap` presses a screen point.
/// True when it acted (or must wait for the camera to settle); the bot then makes no other move this turn.
bool PlayStages(void (*tap)(engine::Vec2));

/// True while the bot saves for BLAST or the next map: it then buys no turret, cell, gear or
/// gear row, so that the coins add up (merging and placing go on).
bool SavingForStage();

/// With a window, photographs the stages once each into `folder`: "blast.png" while BLAST stands
/// affordable with its price, "destruct.png" once the camera has settled on the destruct stage,
/// "special.png" while a hit special ball shows its damage ring.
void TakeStageShots(const std::filesystem::path& folder);

}  // namespace autoplay

namespace game {
class SpecialBall;
}

namespace autoplay {

/// True when `ball` is what the screen shows: in play in the turret field in view, with no
/// window, level-up screen or advert over it and the camera at rest.
bool SpecialBallOnScreen(const game::SpecialBall& ball);

}  // namespace autoplay
