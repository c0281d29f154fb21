#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/io/Record.h"
#include "game/board/AddGunLevelCalculations.h"
#include "game/board/GunEconomyConfigs.h"
#include "game/board/PriceData.h"
#include "game/board/TurretGoWrapped.h"
#include "game/core/DataArray.h"
#include "game/core/GameTypes.h"
#include "game/progression/MapIncomePerSeconds.h"

namespace game {

class MergeArea;
class OneMorePromptsManager;
class UpgradeButton;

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

/// A turret that a reward gave while every merge slot was full: it waits, saved with the board
/// (file prefix + "pending_turrets" in the map folder), for the first slot that frees up.
struct PendingTurret {
  int32_t level = 0;
  int32_t turretType = 0;
};
NRBF_RECORD(PendingTurret, "PendingTurret", level, turretType);

/// The turret economy: sells turrets through "NEW GUN", prices each next turret from recent
/// income (after a fixed table for the first ones), picks the level the button gives, keeps and
/// saves the turrets of each map and stage, measures income per second and the highest level,
/// and offers one more gun. The first instance is `Instance` and survives scene loads. Main
/// thread only.
class TurretManager final : public engine::Behaviour {
 public:
  static TurretManager* Instance;
  /// Remote "TurretDamageMultiplier" (default 10), read at the manager's first frame.
  static float damageMultiplier;
  /// Income per second per map, loaded when the manager is created.
  static MapIncomePerSeconds mapIncomePerSeconds;
  static constexpr const char* recentBallIncomesFile = "recent_ball_incomes";
  static constexpr const char* lastTurretPriceFile = "last_turret_price";
  static constexpr const char* turretDataFile = "TurretData.tur";
  static constexpr const char* oldLayoutFile = "secondLevelTurretGoData";
  static constexpr const char* pendingTurretsFile = "pending_turrets";
  static constexpr const char* LEVEL_OF_ADD_GUN_TURRET = "LevelOfAddGunTurretKey";

  // Scene data.
  /// The turret template.
  engine::Template turretPrefab;
  engine::Ref<MergeArea> mergeArea;
  engine::Ref<UpgradeButton> upgradeButton;
  engine::Ref<OneMorePromptsManager> oneMorePromptsManager;
  engine::Ref<engine::GameObject> turretCreatePosition;
  engine::Ref<engine::GameObject> pipeUpTurretCreatePos;
  /// The price table used until the tuned one is read.
  PriceData prices;

  // Run-time.
  TurretGoWrapped turretGoWrapped;
  LastTurretPrice lastTurretPrice;
  BallIncomesWithTime recentBallIncomes;
  /// Rewarded turrets of this map stage still waiting for a free slot, oldest first.
  DataArray<PendingTurret> pendingTurrets;
  /// Rewarded turrets that found no free slot in this run (each one kept until room appeared).
  int rewardTurretsKept = 0;
  GunEconomyConfigs gunEconomyConfigs;
  AddGunLevelCalculations addGunLevelCalculations;
  /// Type of the last token created.
  TurretType createdTurretType = TurretType::Default;
  /// The last income per second measured by UpdateIncomePerSecond.
  double hardIncomePerSecond = 0;

  /// The price of the next turret, computed once per turret count and kept.
  double GetPrice();
  /// Coins reach the price and a merge-area slot is free.
  bool CanCreateTurret();
  /// The buy button's action.
  void OnTurretButtonClicked();
  /// Puts a new token into the first free slot; counts it as handed out. A reward (not the buy
  /// button, which needs a free slot to be pressed) that finds every slot full is kept in
  /// pendingTurrets and given by GivePendingTurrets when room appears.
  void CreateTurret(int lvl, bool byAddGunButton, TurretType turretType);
  /// Gives waiting rewarded turrets to free slots, oldest first; nothing while a turret is held.
  void GivePendingTurrets();
  /// A turret object at `position`, initialised for the current stage; null without a template.
  engine::Transform* CreateTurret(int level, engine::Vec3 position, TurretType turretType);
  /// The same, recorded as a turret placed at load.
  engine::Transform* CreateTurretForStart(int level, engine::Vec3 position, TurretType turretType);
  int GetHighest() const { return turretGoWrapped.maxTurretLevel; }

  /// Records collected money at the current play time and saves the list at once.
  void AddBallIncome(double income);
  /// Income per second over the step's window (pruning older incomes), recorded for the map;
  /// the sum over all maps when old maps still earn. 0 (and an emptied list) on a fault.
  double GetIncomePerSecond(const GunEconomyConfig* conf);
  /// Measures the current step's income per second into hardIncomePerSecond.
  void UpdateIncomePerSecond();
  double GetEstimatedIncomePerSecond(bool currentMapOnly);
  float GetSecondsForNextGun(const GunEconomyConfig& conf) const;

  /// Rounds a price to a readable step that grows with its size (half to even first).
  static double RoundPrice(double num);
  /// The smallest next price after `num`.
  static double RoundedPriceMinIncrement(double num);

  void OnMoneyChange();
  void OnMapChanged(int map);
  void OnMerge(int level);
  /// Rebuilds the stage's turret list from the field and saves it.
  void OnIngameTurretChange();
  /// The same, then the highest level, the one-more check and the buy button.
  void TurretGOsChange();
  void SetMaxTurretLevel();
  /// Offers one more gun when exactly one turret has the highest level and it is high enough.
  bool CheckOneMorePrompt();
  void CreateInitialTurrets();
  void ResetForNewMap();
  void ResetForNewState(bool firstTimeGoingToDestructOnMap);
  bool CanCreateFreeTurret() const { return IsMergeAreaFree(); }
  bool IsMergeAreaFree() const;
  const GunEconomyConfig* CurrentGunConfig() const;

  /// The level the button gives next (kept in the preferences).
  int levelOfAddGunTurret();
  void SetLevelOfAddGunTurret(int value);

  void LoadTurretGoWrapped();
  void LoadPrices();
  void SaveTurretGoWrapped() const;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  struct Income {
    bool ok = false;
    double ips = 0;
  };
  Income MeasureIncome(const GunEconomyConfig* conf);
  void SaveLastTurretPrice() const;
  void RefreshButton();
  void RebuildTurretGOs();

  int levelOfAddGunTurret_ = 0;
  engine::Subscription moneySubscription_;
  engine::Subscription mapSubscription_;
  engine::Subscription saveSubscription_;
  // The income list changes with every ball: it is cached for saving only before a save, a
  // reload or a map change, under the map folder it was gathered in.
  bool incomesUnsaved_ = false;
  std::string incomesFolder_;
  int maxIncomeInterval_ = -1;  // the longest window any economy step measures; -1 none known
  void StoreIncomes();
  void SavePendingTurrets() const;
  bool givingPending_ = false;
  std::string pendingFile_, pendingFolder_;  // where pendingTurrets was loaded from
};

}  // namespace game
