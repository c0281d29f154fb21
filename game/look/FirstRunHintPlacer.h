#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class GridHelper;

/// Puts the first-run hint where it covers nothing at every phone shape: "TAP TO PLAY" in the
/// gap between the top two rows of cells and its line of advice in the gap under the next row
/// (the band above the cells holds the board's controls and the offers). Runs while the hint
/// shows.
class FirstRunHintPlacer final : public engine::Behaviour {
 public:
  GridHelper* grid = nullptr;

  void OnLateFrame() override;
  /// Adds the placer for `grid` to the scene.
  static void Install(GridHelper& grid);
};

}  // namespace game
