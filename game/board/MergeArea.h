#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/board/TurretGoWrapped.h"

namespace engine {
class Button;
}

namespace game {

class MergePlace;
class TurretManager;

/// The row of merge slots under the field and the timer that now and then turns a free slot
/// into a mystery box. Main thread only.
class MergeArea final : public engine::Behaviour {
 public:
  // Scene data.
  std::vector<MergePlace*> mergePlaces;
  /// The random-turret control: clickable exactly while a slot is free.
  engine::Ref<engine::Button> randomTurretButton;
  TurretManager* turretManager = nullptr;

  float mysteryBoxTimer = 0;
  /// Remote "MysteryBoxSpawnFrequency", read at creation.
  float mysteryBoxTime = 60;

  /// Some slot is empty and not a mystery box.
  bool CanAddTurret() const;
  /// The first such slot; null when there is none.
  MergePlace* GetMergePlace() const;
  void OnAreaChange();
  /// Re-initialises every slot (map and stage changes).
  void ResetArea();
  std::vector<TurretGO> GetTurretGOs() const;
  /// The slots hold their saved tokens (ResetArea has run): before that every slot looks empty.
  bool slotsLoaded() const { return slotsLoaded_; }

  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;

 private:
  bool slotsLoaded_ = false;
};

}  // namespace game
