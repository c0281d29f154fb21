#pragma once

namespace autoplay {

/// Adds the game's figures to the run summary of the current engine (the field, the saves, the
/// board, the progression, the offers, the tutorials, the gears and the stages) and installs
/// the watchers the field's figures need. Call once per engine, before the first scene loads.
void RegisterGameFigures();

}  // namespace autoplay
