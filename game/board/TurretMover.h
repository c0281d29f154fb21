#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/board/MinMaxValues.h"
#include "game/core/GameTypes.h"

namespace game {

class Cell;
class MergePlace;
class MergeTextController;
class Turret;
class TurretManager;

/// What a press picked.
enum class TurretOrigin : int { Invalid = 0, UI = 1, Ingame = 2, MysteryBox = 3, UnlockCell = 4 };
/// What the dragged turret is over.
enum class TurretTarget : int {
  Invalid = 0,
  UI = 1,
  InGame = 2,
  UIMerge = 3,
  InGameMerge = 4,
  MaxLvlMerge = 5,
  Swap = 6,
  Garbage = 7
};

/// Turns the primary pointer into turret moves: picks a turret up from a cell, a merge slot or
/// the field, drags it with every range disc and the merge label showing, and on release
/// places, merges, swaps, stores or throws it away; anything unusable puts it back where it
/// came from. Touching a mystery box or a locked cell starts their own actions. Grid mode on
/// maps with cells, free mode (anywhere inside `minMaxValues`) on maps without. Main thread only.
class TurretMover final : public engine::Behaviour {
 public:
  /// True from a press until the drag ends.
  static bool isMoving;

  // Scene data.
  uint32_t turretLayer = 0, cellLayer = 0, garbageLayer = 0;
  MinMaxValues minMaxValues;
  MergeTextController* mergeTextController = nullptr;
  TurretManager* turretManager = nullptr;

  // Run-time.
  engine::Vec3 targetPosition{0}, originalTurretPosition{0}, inputOffset{0};
  engine::Ref<Turret> originTurret, targetTurret;
  engine::Ref<Cell> originCell, targetCell;
  engine::Ref<MergePlace> originMergePlace, targetMergePlace;
  TurretOrigin turretOriginEnum = TurretOrigin::Invalid;
  TurretTarget turretTargetEnum = TurretTarget::Invalid;
  /// An idle step ran and nothing was pressed or lifted since (see OnFrame).
  bool idleSettled = false;

  void OnFrame() override;
  void OnLateFrame() override;

 private:
  bool GridMode() const;
  engine::Vec3 PointerWorld() const;
  MergePlace* SlotUnderPointer() const;
  bool PointerOverTag(const char* tag) const;
  Cell* CellUnderPointer() const;

  void PressStep(bool grid);
  void DragStep(bool grid);
  void ReleaseStep(bool grid);
  // A release into a merge slot (a new token or a merge) ends the same way in both modes.
  bool ReleaseToSlot(Turret& dragged);
  void ReleaseGrid();
  void ReleaseFree();
  void IdleStep(bool grid);
  void Revert(bool grid);
  void Reset();
  void RecordHeldAtOrigin();
  void SettleOrigin();
  void PickUpFromSlot(MergePlace& slot, bool initializeAgain);
  void PickUpFromField(Turret& turret);
  TurretTarget SlotTarget(const MergePlace& slot, const Turret& dragged) const;
  void ShowRanges(bool visible);
  void ShowLabel();
  void HideLabel();
  Turret* NewTurret(int level, engine::Vec3 position, TurretType type, bool initializeAgain, bool animate) const;

  std::vector<engine::GameObject*> turretScratch;  // reused by ShowRanges
  bool heldRecorded_ = false;                      // the origin's record holds the dragged turret
};

}  // namespace game
