#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/io/Record.h"
#include "game/core/GameTypes.h"

namespace game {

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

  /// A turret object at `position`, initialised for the current stage; null without a template.
  engine::Transform* CreateTurret(int level, engine::Vec3 position, TurretType turretType);
  /// Records collected money at the current play time and saves the list at once.
  void AddBallIncome(double income);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
