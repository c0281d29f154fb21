#pragma once

namespace game {

/// The game's physics layers, by index. The field's own come first; the board's and the gear
/// board's take the first free index from theirs, so that a test that builds only a board still
/// gets them.
struct GameLayer {
  static constexpr int kBall = 8, kBallBouncePoint = 9, kTurret = 10, kFrame = 11, kDollarBill = 12, kDollarFloor = 13,
                       kBullet = 14;
  static constexpr int kBoardFrom = 20, kCellFrom = 21, kGearFrom = 22;
};

/// The field's draw order (sorting layers), as the field's templates and stages use it.
struct DrawLayer {
  static constexpr int kBackdrop = -2, kGround = -1, kFieldParts = 2, kBalls = 3, kTexts = 6;
  /// The bills: last of their layer, a slice of their own that is kept inside the collectors.
  static constexpr int kBills = 1, kBillsOrder = 10;
};

/// Names the game's physics layers and sets which of them meet. Idempotent; every scene that
/// holds field objects (and every test that builds them) calls it first.
void DefineGameLayers();
/// Names the board's physics layers ("Turret", "Cell") when no one has yet; in every world, the
/// cells meet nothing.
void DefineBoardLayers();
/// Names the gear board's physics layers when no one has yet; in every world, they meet nothing.
void DefineGearLayers();

}  // namespace game
