#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/board/MergePlaceData.h"
#include "game/core/GameTypes.h"

namespace game {

class MergeArea;

/// One slot of the merge area holding a turret token. Only what the economy needs so far.
class MergePlace final : public engine::Behaviour {
 public:
  MergePlaceData data;
  bool isMysteryBox = false;
  engine::Ref<MergeArea> mergeArea;

  /// Puts a token of `level` and `turretType` into the slot.
  void OnCreateTurret(int level, TurretType turretType);
  /// The type of a new turret: Default, or a random digit or destruct type on digit maps.
  static TurretType GetTurretType();
};

}  // namespace game
