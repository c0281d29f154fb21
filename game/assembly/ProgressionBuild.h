#pragma once

namespace game {

/// The level-up bar, its screen's cards, the offline offer and the idle-income badges, wired
/// into the game scene: called once per build of the field, after the interface exists.
void BuildProgression();

}  // namespace game
