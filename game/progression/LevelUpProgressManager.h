#pragma once
#include <map>

#include "engine/core/Behaviour.h"
#include "game/progression/Increment.h"
#include "game/progression/IncrementType.h"

namespace game {

/// The level-up bar and the seven upgrades. So far: the upgrades' values that the field reads
/// and the periodic refresh of the special-bullet weights.
class LevelUpProgressManager final : public engine::Behaviour {
 public:
  static LevelUpProgressManager* Instance;
  /// Game seconds since the special-bullet weights were last rebuilt (shared by the game).
  static float weightShuffleTimer;
  static constexpr float weightShuffleTime = 3.0f;

  Increment dropSpeed, offlineIncome, stunBullet, richochet, increaseDmg, lightning, clone;
  std::map<IncrementType, Increment*> incrementDictionary;

  /// Entering a new currency starts the bar over.
  void ResetTarget() { ++resetTargetCalls; }
  int resetTargetCalls = 0;

  /// The upgrade's value at its level (clamped into its table); 0 when it has no values.
  double GetIncrementValue(IncrementType type) const;
  /// Raises the upgrade one level and saves it.
  void IncreaseLevel(IncrementType type);
  /// Money that fills the bar; counted only until the bar itself exists.
  void UpdateProgress(double gained) { progressGained += gained; }
  double progressGained = 0;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void LoadIncrements();
};

}  // namespace game
