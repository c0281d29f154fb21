#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/Vec2D.h"

namespace game {

class GearUnlockableArea;

/// One cell of the gear grid. Its first child marks where a placed gear sits.
class GearHolder final : public engine::Behaviour {
 public:
  bool occupied = false;
  /// The chain test's result: reached from the first holder through occupied neighbours.
  bool canTurn = false;
  /// Whole-number grid coordinates.
  Vec2D coordinates;
  bool isVisited = false;
  /// The locked group this holder belongs to, or none.
  engine::Ref<GearUnlockableArea> connectedArea;

  /// Visits this holder and, when it holds a gear, its neighbours at (x+1, y), (x, y+1),
  /// (x-1, y), (x, y-1): the first holder in `holders` with exactly those coordinates.
  void CheckConnectivity(const std::vector<GearHolder*>& holders);
  /// No locked group, or its group is open.
  bool CanBeUsed() const;
  void Occupy() { occupied = true; }
  void Release() { occupied = false; }
  /// Where a gear on this holder stands (the first child's position).
  engine::Vec3 PlacePosition() const;
};

/// One slot of the tray where bought gears wait.
class GearCreateRectangle final : public engine::Behaviour {
 public:
  bool isOccupied = false;
  /// Its index in the manager's tray.
  int order = 0;

  void Occupy() { isOccupied = true; }
  void Release() { isOccupied = false; }
};

}  // namespace game
