/*
 * Each frame is sorted by the state of the primary button into a press, drag, release or idle
 * step. A press fills the origin fields and lifts a turret, each drag step works out the target
 * fields afresh, and the release acts on the target of the last drag step without testing the
 * pointer again. A release that finds no usable target ends in Revert, which undoes the pick-up
 * from the origin fields. Reset then clears both sets of fields, so Revert has to run before it.
 * While a turret is held, its origin's saved record differs from the live data until Reset settles
 * it.
 */
#include "game/board/TurretMover.h"

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Cell.h"
#include "game/board/MergePlace.h"
#include "game/board/MergeTextController.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"

namespace game {

// PressStep raises this right after its own Reset; Reset and IdleStep lower it. A press that lifts
// nothing therefore does not leave it raised beyond the next idle step.
bool TurretMover::isMoving = false;
// The drag's shared flag, which the interface's hook and the ad manager read.
static engine::StaticReset resetTurretMover([] { TurretMover::isMoving = false; });

namespace {
bool DestructStage() { return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct; }
void LightHaptic() {
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::LightImpact);
}
// A missing manager counts as not blocking, so the board still answers when either singleton is
// absent.
bool InputBlocked() {
  if (UIManager::Instance && (UIManager::Instance->isPopUpOpen || UIManager::Instance->isSkillOpen)) return true;
  return AdManager::Instance && AdManager::Instance->isFullScreenAdShowing;
}
// Destroys the whole game object, not just the Turret component; null is accepted.
void DestroyTurret(Turret* t) {
  if (t) engine::Destroy(&t->gameObject());
}
int LevelOf(const Turret& t) { return t.turretData.level; }
// Names the map whose slot records are saved, with a fixed fallback when there is no GameManager.
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
}  // namespace

// Without a LevelLoader the answer is grid mode; only a loaded level that reports no cells selects
// free mode.
bool TurretMover::GridMode() const { return !(LevelLoader::Instance && LevelLoader::Instance->levelHasNoCells()); }

engine::Vec3 TurretMover::PointerWorld() const {
  const engine::Vec3 screen = engine::Input::mousePosition();
  return engine::Camera::main().ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, 10.0f));
}

// The first hit tagged MergePlace decides. The tagged object may be a child of the slot, so the
// component is looked up through its parents. The hit list is kept between calls to reuse its
// storage.
MergePlace* TurretMover::SlotUnderPointer() const {
  const engine::Vec3 screen = engine::Input::mousePosition();
  thread_local std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll({screen.x, screen.y}, hits);
  for (const engine::RaycastResult& hit : hits)
    if (hit.gameObject && hit.gameObject->CompareTag("MergePlace"))
      return hit.gameObject->GetComponentInParent<MergePlace>();
  return nullptr;
}

bool TurretMover::PointerOverTag(const char* tag) const {
  const engine::Vec3 screen = engine::Input::mousePosition();
  thread_local std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll({screen.x, screen.y}, hits);
  for (const engine::RaycastResult& hit : hits)
    if (hit.gameObject && hit.gameObject->CompareTag(tag)) return true;
  return false;
}

// Only colliders on cellLayer are tested, so a turret standing on the cell does not hide it unless
// it shares that layer.
Cell* TurretMover::CellUnderPointer() const {
  const engine::Vec3 p = PointerWorld();
  engine::Collider2D* hit = engine::Physics2D::Pick({p.x, p.y}, cellLayer);
  return hit ? hit->gameObject().GetComponentInParent<Cell>() : nullptr;
}

void TurretMover::OnFrame() {
  // A button release that happens while input is blocked is not seen here. The turret stays
  // lifted, and the first unblocked frame with the button up falls to IdleStep, which puts it
  // back.
  if (InputBlocked()) return;
  const bool down = engine::Input::GetMouseButtonDown(0);
  const bool lifted = originTurret;
  const bool idle = !down && !(lifted && (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0)));
  // An idle step leaves nothing lifted, no range shown and no label: until a press or a drag
  // changes that, another one would only repeat the UI ray test and the turret scan.
  if (idle && idleSettled && !lifted) return;
  const bool grid = GridMode();
  // Over this backdrop the frame does nothing: a held turret stays where it is and idleSettled
  // keeps its value.
  if (PointerOverTag("BlackBg")) return;
  idleSettled = false;
  if (down) PressStep(grid);
  else if (engine::Input::GetMouseButton(0) && originTurret) DragStep(grid);
  else if (engine::Input::GetMouseButtonUp(0) && originTurret) ReleaseStep(grid);
  else IdleStep(grid);
}

// Runs on any release of the button, including one where no turret was held or OnFrame returned
// early, so the manager may be notified without a change on the board.
void TurretMover::OnLateFrame() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  TurretManager* tm = TurretManager::Instance;
  if (!tm) return;
  tm->OnIngameTurretChange();
  tm->TurretGOsChange();
}

// While a finger holds a turret its origin is empty for the game (it may be dropped back there),
// but a save in that moment, followed by the end of the process (a discarded browser tab, a
// kill), must not lose it: the origin's record keeps the held turret until the drag ends.
void TurretMover::RecordHeldAtOrigin() {
  const Turret* held = originTurret;
  if (!held) return;
  if (turretOriginEnum == TurretOrigin::UI && originMergePlace) {
    // Only a copy is altered and saved. The slot's live data goes on describing the slot as it is
    // during the drag, which is what SlotTarget reads.
    MergePlaceData record = originMergePlace->data;
    record.level = LevelOf(*held);
    record.Save(MapFolder(), MergePlaceData::StagePrefix());
    heldRecorded_ = true;
  } else if (turretOriginEnum == TurretOrigin::Ingame && originCell) {
    CellData record = originCell->data;
    record.isOccupied = true;
    record.occupiedTurretLevel = LevelOf(*held);
    record.turretType = static_cast<int32_t>(held->turretType);
    record.Save();
    heldRecorded_ = true;
  }
}

// Does nothing unless RecordHeldAtOrigin saved a record during this drag, so a Reset without a
// held turret causes no save.
void TurretMover::SettleOrigin() {
  if (!heldRecorded_) return;
  heldRecorded_ = false;
  // Whatever the drag did, the origin's record says again what the origin holds now.
  if (MergePlace* slot = originMergePlace; slot && turretOriginEnum == TurretOrigin::UI)
    slot->data.Save(MapFolder(), MergePlaceData::StagePrefix());
  if (Cell* cell = originCell; cell && turretOriginEnum == TurretOrigin::Ingame) cell->data.Save();
}

void TurretMover::Reset() {
  // Has to come first: it needs the origin references and turretOriginEnum, which the next lines
  // clear. Otherwise the saved record would go on naming the held turret after it had moved, and a
  // reload could show it twice.
  SettleOrigin();
  originTurret = targetTurret = nullptr;
  originCell = targetCell = nullptr;
  originMergePlace = targetMergePlace = nullptr;
  turretOriginEnum = TurretOrigin::Invalid;
  turretTargetEnum = TurretTarget::Invalid;
  isMoving = false;
}

// Finds the turrets by tag on each call, so ones created or destroyed during the drag are taken
// into account. OnFrame skips settled idle frames partly to spare this scan.
void TurretMover::ShowRanges(bool visible) {
  static const std::string kTurret = "Turret";
  engine::GameObject::FindGameObjectsWithTag(kTurret, turretScratch);
  for (engine::GameObject* go : turretScratch)
    if (auto* t = go->GetComponent<Turret>()) t->SetRangeVisibility(visible);
}

void TurretMover::HideLabel() {
  if (mergeTextController) mergeTextController->DeactivateIndicator();
}

// Also the way out of a drag whose release was missed: Revert puts back a turret that is still
// lifted before Reset forgets where it came from. Setting idleSettled last lets OnFrame skip the
// following idle frames.
void TurretMover::IdleStep(bool grid) {
  isMoving = false;
  Revert(grid);
  ShowRanges(false);
  HideLabel();
  Reset();
  idleSettled = true;
}

// Prefers the manager set in the scene over the singleton. The result is null when there is no
// manager or no turret comes back, and callers test it before they change a slot or cell. With
// initializeAgain false, any further set-up is left to the caller.
Turret* TurretMover::NewTurret(int level, engine::Vec3 position, TurretType type, bool initializeAgain,
                               bool animate) const {
  TurretManager* tm = turretManager ? turretManager : TurretManager::Instance;
  engine::Transform* tr = tm ? tm->CreateTurret(level, position, type) : nullptr;
  Turret* turret = tr ? tr->gameObject().GetComponent<Turret>() : nullptr;
  if (turret && initializeAgain) turret->Initialize(level, DestructStage(), animate, type);
  return turret;
}

// The turret is created before the slot is told of the pick-up, so a failed creation leaves the
// token in its slot. RecordHeldAtOrigin reads originTurret and therefore follows its assignment.
void TurretMover::PickUpFromSlot(MergePlace& slot, bool initializeAgain) {
  const auto type = static_cast<TurretType>(slot.data.turretType);
  Turret* turret = NewTurret(slot.data.level, PointerWorld(), type, initializeAgain, true);
  if (!turret) {
    Reset();
    return;
  }
  originTurret = turret;
  slot.OnTurretPickedUp();
  RecordHeldAtOrigin();
  // The new turret appears at the pointer, so there is no grab offset to keep.
  inputOffset = engine::Vec3(0.0f);
  turret->OnPickedUp();
  LightHaptic();
}

void TurretMover::PickUpFromField(Turret& turret) {
  originTurret = &turret;
  originalTurretPosition = turret.transform().position();
  // Keeps the grabbed point under the finger. A turret at (2, 1) grabbed at (2.5, 1.5) gives
  // (-0.5, -0.5); with the pointer at (4, 3), DragStep places it at (3.5, 2.5).
  inputOffset = originalTurretPosition - PointerWorld();
  LightHaptic();
  turret.OnPickedUp();
}

void TurretMover::PressStep(bool grid) {
  // A turret still lifted from an earlier press goes back before the new press overwrites the
  // origin fields.
  Revert(grid);
  Reset();
  isMoving = true;
  originMergePlace = SlotUnderPointer();
  if (MergePlace* slot = originMergePlace) {
    // A mystery box wins over any stored level; otherwise a level of 0 or more means a token to
    // lift, and a negative level an empty slot.
    turretOriginEnum = slot->isMysteryBox      ? TurretOrigin::MysteryBox
                       : slot->data.level >= 0 ? TurretOrigin::UI
                                               : TurretOrigin::Invalid;
  } else if (grid) {
    Cell* cell = CellUnderPointer();
    if (!cell) {
      ShowRanges(false);
      Reset();
      return;
    }
    originCell = cell;
    // A cell whose record says occupied but whose turret object is gone has nothing to lift.
    turretOriginEnum = cell->data.isOccupied && cell->occupyingTurret ? TurretOrigin::Ingame
                       : !cell->data.isUnlocked                       ? TurretOrigin::UnlockCell
                                                                      : TurretOrigin::Invalid;
  } else {
    const engine::Vec3 p = PointerWorld();
    engine::Collider2D* hit = engine::Physics2D::Pick({p.x, p.y}, turretLayer);
    Turret* turret = hit ? hit->gameObject().GetComponentInParent<Turret>() : nullptr;
    if (!turret) {
      ShowRanges(false);
      Reset();
      return;
    }
    // Free mode has no cell to release or record, so the pick-up ends here; originalTurretPosition
    // alone says where the turret goes back.
    turretOriginEnum = TurretOrigin::Ingame;
    PickUpFromField(*turret);
    return;
  }

  switch (turretOriginEnum) {
    case TurretOrigin::Invalid:
      ShowRanges(false);
      Reset();
      break;
    case TurretOrigin::UI: PickUpFromSlot(*originMergePlace, grid); break;
    case TurretOrigin::Ingame: {
      Cell* cell = originCell;
      // The cell's turret is lifted before the cell is released, and the held turret is recorded
      // last, because the record is copied from the cell's data after the release and then marked
      // occupied again.
      PickUpFromField(*cell->occupyingTurret);
      cell->Release();
      RecordHeldAtOrigin();
      break;
    }
    case TurretOrigin::MysteryBox:
      originMergePlace->ClickedAsMysteryBox();
      Reset();
      break;
    // No Reset here: with no turret lifted, the next unblocked frame without a new press goes to
    // IdleStep, which clears the origin.
    case TurretOrigin::UnlockCell: originCell->ClickToUnlock(); break;
  }
}

// Judges a drop on a slot. With a level 3 turret dragged, a slot of level 3 and the same type
// gives UIMerge, or MaxLvlMerge if 3 is the highest level, and a slot at -1 gives UI. A slot at
// level 1 gives Swap for a turret from the field but Invalid for one from another slot, since
// tokens do not trade places.
TurretTarget TurretMover::SlotTarget(const MergePlace& slot, const Turret& dragged) const {
  if (slot.isMysteryBox) return TurretTarget::Invalid;
  if (slot.data.level == LevelOf(dragged) && slot.data.turretType == static_cast<int>(dragged.turretType))
    return dragged.IsMaxLevel() ? TurretTarget::MaxLvlMerge : TurretTarget::UIMerge;
  if (slot.data.level < 0) return TurretTarget::UI;
  return turretOriginEnum == TurretOrigin::UI ? TurretTarget::Invalid : TurretTarget::Swap;
}

void TurretMover::DragStep(bool grid) {
  Turret& dragged = *originTurret;
  const int l = LevelOf(dragged);
  const TurretType t = dragged.turretType;
  // Targets are worked out from nothing on each step, so leaving a cell or slot cannot leave an
  // old target behind for the release. If the button goes up before any drag step ran, the target
  // is still Invalid from Reset and the turret goes back.
  targetCell = nullptr;
  targetTurret = nullptr;
  turretTargetEnum = TurretTarget::Invalid;
  targetMergePlace = SlotUnderPointer();

  if (MergePlace* slot = targetMergePlace) {
    turretTargetEnum = SlotTarget(*slot, dragged);
  } else if (grid) {
    if (Cell* cell = CellUnderPointer()) {
      targetCell = cell;
      // The tests run in order: empty cell, merge, then swap. A turret of equal level that cannot
      // merge may still be swapped, unless the dragged one is at its highest level, which gives
      // MaxLvlMerge. A cell that passes no test stays Invalid.
      if (cell->CanBeOccupied()) {
        turretTargetEnum = TurretTarget::InGame;
      } else if (cell->CanBeMergedInto(l, t)) {
        turretTargetEnum = TurretTarget::InGameMerge;
        targetTurret = cell->occupyingTurret;
      } else if (cell->data.occupiedTurretLevel != l || !dragged.IsMaxLevel()) {
        if (cell->CanBeSwapped(l, t)) {
          turretTargetEnum = TurretTarget::Swap;
          targetTurret = cell->occupyingTurret;
        }
      } else {
        turretTargetEnum = TurretTarget::MaxLvlMerge;
      }
    }
  } else {
    const engine::Vec3 p = PointerWorld();
    engine::Collider2D* hit = engine::Physics2D::Pick({p.x, p.y}, turretLayer);
    if (!hit) {
      // Without cells, open ground is a valid place; the limits of the field are applied only at
      // the release.
      turretTargetEnum = TurretTarget::InGame;
    } else if (Turret* other = hit->gameObject().GetComponentInParent<Turret>()) {
      targetTurret = other;
      if (other->CheckMerge(dragged)) turretTargetEnum = TurretTarget::InGameMerge;
      else if (LevelOf(*other) == l && dragged.IsMaxLevel()) turretTargetEnum = TurretTarget::MaxLvlMerge;
      else if (dragged.CheckSwap(*other)) turretTargetEnum = TurretTarget::Swap;
    }
    engine::Log::Debug("Turret target: {}", static_cast<int>(turretTargetEnum));
  }

  const engine::Vec3 w = PointerWorld() + inputOffset;
  // The z is set to zero, which drops the depth that PointerWorld and the grab offset carry.
  targetPosition = {w.x, w.y, 0.0f};
  dragged.transform().SetPosition(targetPosition);
  ShowRanges(true);
  ShowLabel();
}

void TurretMover::ShowLabel() {
  if (!mergeTextController) return;
  const engine::Vec3 at = originTurret->transform().position();
  switch (turretTargetEnum) {
    case TurretTarget::Invalid:
    case TurretTarget::InGame: mergeTextController->DeactivateIndicator(); break;
    case TurretTarget::UIMerge:
    case TurretTarget::InGameMerge: mergeTextController->ActivateIndicator(at, TurretIndicator::Merge); break;
    case TurretTarget::MaxLvlMerge: mergeTextController->ActivateIndicator(at, TurretIndicator::Max); break;
    case TurretTarget::Swap: mergeTextController->ActivateIndicator(at, TurretIndicator::Swap); break;
    default: break;
  }
}

// Reset comes last because both release paths, and the Revert they may end in, read the origin and
// target fields.
void TurretMover::ReleaseStep(bool grid) {
  if (grid) ReleaseGrid();
  else ReleaseFree();
  ShowRanges(false);
  HideLabel();
  Reset();
}

// Returns true when the drop is finished and the dragged turret is gone; the caller must not touch
// it afterwards. The slot is set whenever the target is UI or UIMerge, since SlotTarget is the
// only source of both.
bool TurretMover::ReleaseToSlot(Turret& dragged) {
  const int l = LevelOf(dragged);
  MergePlace* slot = targetMergePlace;
  switch (turretTargetEnum) {
    case TurretTarget::UI:
      slot->OnCreateTurret(l, dragged.turretType);
      DestroyTurret(&dragged);
      return true;
    case TurretTarget::UIMerge:
      slot->OnMergeTurret();
      DestroyTurret(&dragged);
      // The level was copied before the turret was destroyed. Two turrets of level 3 merge into
      // one reported as level 4.
      if (TurretManager::Instance) TurretManager::Instance->OnMerge(l + 1);
      return true;
    default: return false;
  }
}

void TurretMover::ReleaseGrid() {
  Turret& dragged = *originTurret;
  const int l = LevelOf(dragged);
  const TurretType t = dragged.turretType;
  MergePlace* slot = targetMergePlace;
  Cell* cell = targetCell;
  if (ReleaseToSlot(dragged)) return;
  switch (turretTargetEnum) {
    case TurretTarget::InGame:
      cell->Occupy(dragged);
      dragged.OnReleased();
      return;
    case TurretTarget::InGameMerge: cell->Merge(dragged); return;
    case TurretTarget::Swap: {
      Turret* other = targetTurret;
      // Slot to cell: the dragged turret takes the cell, and the one it displaces becomes a token
      // in the slot the drag began from. Its level and type are read before it is destroyed.
      if (cell && other && turretOriginEnum == TurretOrigin::UI) {
        engine::Log::Debug("!!!!");
        cell->Occupy(dragged);
        dragged.OnReleased();
        originMergePlace->OnCreateTurret(LevelOf(*other), other->turretType);
        other->OnReleased();
        DestroyTurret(other);
        return;
      }
      // Cell to cell: both turret objects survive and exchange cells.
      if (cell && other && turretOriginEnum == TurretOrigin::Ingame) {
        originCell->Occupy(*other);
        cell->Occupy(dragged);
        dragged.OnReleased();
        return;
      }
      // Cell to slot: a token has no turret object, so one is made for it first, while the slot's
      // data still describes it. Dropping level 2 on a slot with level 5 puts a new level 5 turret
      // on the origin cell and a level 2 token in the slot. If the creation fails, nothing has
      // changed yet and Revert puts the dragged turret back.
      if (slot && turretOriginEnum == TurretOrigin::Ingame) {
        Turret* fresh =
            NewTurret(slot->data.level, PointerWorld(), static_cast<TurretType>(slot->data.turretType), true, false);
        if (!fresh) break;
        slot->OnCreateTurret(l, t);
        originCell->Occupy(*fresh);
        dragged.OnReleased();
        DestroyTurret(&dragged);
        return;
      }
      break;
    }
    default: break;
  }
  // Reached by Invalid, MaxLvlMerge and a swap that matched no case above. Revert also handles the
  // trash, so a turret is thrown away only when no other target took it.
  Revert(true);
}

void TurretMover::ReleaseFree() {
  Turret& dragged = *originTurret;
  const int l = LevelOf(dragged);
  MergePlace* slot = targetMergePlace;
  Turret* other = targetTurret;
  if (ReleaseToSlot(dragged)) return;
  switch (turretTargetEnum) {
    case TurretTarget::InGame: {
      const engine::Vec3 p = dragged.transform().position();
      // Dragging may carry the turret past the field's limits; the drop brings each axis back
      // inside them.
      dragged.transform().SetPosition({minMaxValues.HorizontalClamp(p.x), minMaxValues.VerticalClamp(p.y), 0.0f});
      dragged.OnReleased();
      return;
    }
    case TurretTarget::InGameMerge:
      if (!other) break;
      dragged.MergeIntoTurret(*other);
      return;
    case TurretTarget::Swap:
      if (other && turretOriginEnum == TurretOrigin::UI) {
        dragged.transform().SetPosition(other->transform().position());
        dragged.OnReleased();
        // The slot's own stored type is kept in this mode; only the level comes from the displaced
        // turret.
        originMergePlace->OnCreateTurret(LevelOf(*other), static_cast<TurretType>(originMergePlace->data.turretType));
        other->OnReleased();
        DestroyTurret(other);
        return;
      }
      if (other && turretOriginEnum == TurretOrigin::Ingame) {
        // Here the two turrets trade levels instead of places. Dropping level 4 on level 2 makes
        // the standing turret level 4 where it is, while the dragged one becomes level 2 and
        // returns to its starting point. The other level is copied first because Initialize is
        // about to replace it.
        const int otherLevel = LevelOf(*other);
        other->Initialize(l, other->isDestructTurret, false, TurretType::Default);
        dragged.Initialize(otherLevel, dragged.isDestructTurret, false, TurretType::Default);
        dragged.transform().SetPosition(originalTurretPosition);
        dragged.OnReleased();
        return;
      }
      if (slot && turretOriginEnum == TurretOrigin::Ingame) {
        // The replacement stands where the drag began. It is built from the slot's level before
        // OnCreateTurret stores the dragged level there.
        Turret* fresh = NewTurret(slot->data.level, originalTurretPosition, TurretType::Default, false, false);
        if (!fresh) break;
        fresh->Initialize(slot->data.level, DestructStage(), false, TurretType::Default);
        slot->OnCreateTurret(l, static_cast<TurretType>(slot->data.turretType));
        dragged.OnReleased();
        DestroyTurret(&dragged);
        return;
      }
      break;
    default: break;
  }
  Revert(false);
}

// Undoes a pick-up and does nothing when no turret is held. In grid mode the trash is tested
// first, so a turret over it is destroyed instead of returned. A token is made again in its slot
// and the dragged object destroyed, whereas a field turret itself goes back to its cell or old
// position.
void TurretMover::Revert(bool grid) {
  Turret* dragged = originTurret;
  if (!dragged) return;
  if (grid && PointerOverTag("Trash")) {
    DestroyTurret(dragged);
  } else if (turretOriginEnum == TurretOrigin::UI && originMergePlace) {
    const TurretType type = grid ? dragged->turretType : static_cast<TurretType>(originMergePlace->data.turretType);
    originMergePlace->OnCreateTurret(LevelOf(*dragged), type);
    DestroyTurret(dragged);
  } else if (turretOriginEnum == TurretOrigin::Ingame) {
    if (grid && originCell) {
      originCell->Occupy(*dragged);
    } else {
      dragged->transform().SetPosition(originalTurretPosition);
    }
    dragged->OnReleased();
  }
  // Clearing the reference makes a second Revert harmless, so a step may call it whatever the
  // release did.
  originTurret = nullptr;
}

}  // namespace game
