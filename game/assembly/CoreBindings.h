#pragma once

namespace game {

/// Binds the game shell's links to the managers above it (the level loader, the turret
/// economy, the level-up bar, the board's and the map table's records). Call it once per
/// world, before the first scene's managers are created.
void BindCore();

}  // namespace game
