#pragma once

namespace game {

/// Binds the interface's hooks to the managers above it: the turret drag's test (a popup must
/// not come up under a dragging finger) and the ad manager's postponement after a popup closes.
/// Idempotent; each scene build calls it, since a new engine starts without hooks.
void InstallGameHooks();

}  // namespace game
