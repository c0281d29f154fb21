#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/board/TurretGoWrapped.h"

namespace game {

class MergePlace;

/// The row of slots that hold new turrets as tokens. Only what the economy needs so far.
class MergeArea final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<MergePlace>> mergePlaces;

  /// Some slot is empty and not a mystery box.
  bool CanAddTurret() const;
  /// The first such slot; null when there is none.
  MergePlace* GetMergePlace() const;
  /// One record per filled slot, in slot order.
  std::vector<TurretGO> GetTurretGOs() const;
  /// Refreshes the buy control after a slot changed.
  void OnAreaChange();
};

}  // namespace game
