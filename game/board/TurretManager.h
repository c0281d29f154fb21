#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/io/Record.h"
#include "game/core/GameTypes.h"

namespace game {

class MergeArea;

/// Money collected at one moment of play time.
struct BallIncomeWithTime {
  int32_t incomeAtSecondsPlayed = 0;
  double value = 0;
};
NRBF_RECORD(BallIncomeWithTime, "BallIncomeWithTime", incomeAtSecondsPlayed, value);

/// The recent incomes, in arrival order (file "recent_ball_incomes").
struct BallIncomesWithTime {
  std::vector<BallIncomeWithTime> incomes;
};
NRBF_RECORD(BallIncomesWithTime, "BallIncomesWithTime", incomes);

/// The turret economy. So far: creating turret objects, recording ball income and the
/// destruct-stage damage multiplier.
class TurretManager final : public engine::Behaviour {
 public:
  static TurretManager* Instance;
  /// Remote "TurretDamageMultiplier" (default 10), read at the manager's first frame.
  static float damageMultiplier;
  static constexpr const char* recentBallIncomesFile = "recent_ball_incomes";

  /// The turret template (scene data).
  engine::Template turretPrefab;
  BallIncomesWithTime recentBallIncomes;

  void UpdateIncomePerSecond() { ++updateIncomePerSecondCalls; }
  int updateIncomePerSecondCalls = 0;

  /// The merge area that new tokens go into (scene data).
  MergeArea* mergeArea = nullptr;
  /// The highest turret level reached on this map and stage.
  int maxTurretLevel = 0;

  /// A turret object at `position`, initialised for the current stage; null without a template.
  engine::Transform* CreateTurret(int level, engine::Vec3 position, TurretType turretType);
  /// A new token in the first free merge slot; nothing without a merge area or a free slot.
  void CreateTurret(int lvl, bool byAddGunButton, TurretType turretType);
  /// A turret object for an occupied cell at load.
  engine::Transform* CreateTurretForStart(int level, engine::Vec3 position, TurretType turretType);
  int GetHighest() const { return maxTurretLevel; }
  void OnMerge(int level);
  void OnIngameTurretChange() {}
  /// After a release: the highest level follows the turrets and tokens now on the board.
  void TurretGOsChange();
  void OnMoneyChange() {}
  /// Records collected money at the current play time and saves the list at once.
  void AddBallIncome(double income);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
