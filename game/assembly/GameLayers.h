#pragma once

namespace game {

/// Names the game's physics layers and sets which of them meet. Idempotent; every scene that
/// holds field objects (and every test that builds them) calls it first.
void DefineGameLayers();

}  // namespace game
