#pragma once
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/io/RunFigures.h"
#include "game/progression/Increment.h"
#include "game/progression/IncrementType.h"
#include "game/progression/PopupIncrementsArray.h"
#include "game/progression/Progress.h"

namespace game {

/// The level-up bar and the seven upgrades. Collected money fills the bar (`progress`); when
/// the amount passes the target, and nothing else holds the screen (a drag, a popup, an
/// advert), the level-up screen opens with the offers of the plan "IncrementsPopup". Each
/// upgrade's level indexes its table of values, which the field reads: the drop speed, the
/// damage factor, the special-shot weights and the offline income. The first instance is
/// `Instance` and survives scene loads. Main thread only.
class LevelUpProgressManager final : public engine::Behaviour {
 public:
  static LevelUpProgressManager* Instance;
  /// Game seconds since the special-bullet weights were last rebuilt (shared by the game).
  static float weightShuffleTimer;
  static constexpr float weightShuffleTime = 3.0f;
  /// Orders the offers past the plan's end; one for the whole game.
  static engine::RandomGenerator rng;
  /// Cards on the level-up screen: every plan entry must offer at least this many.
  static constexpr int kCardCount = 3;

  /// Raised whenever the bar or a level changes.
  engine::Signal<> levelProgressChangedEvent;

  Increment dropSpeed, offlineIncome, stunBullet, richochet, increaseDmg, lightning, clone;
  std::map<IncrementType, Increment*> incrementDictionary;
  Progress progress;
  PopupIncrementsArray incrementTypes;

  /// Money that fills the bar: adds it, tells the bar, and asks for a progress check at the
  /// next physics step. Cheap: no allocation, the record is saved at that step.
  void UpdateProgress(double gained);
  /// The upgrade's value at its level (clamped into its table); 0 when it has no values.
  double GetIncrementValue(IncrementType type) const;
  /// Raises the upgrade one level and saves it; with `incrementProgressLevel` also the
  /// progress level (a fresh target, amount 0). Every reader sees the new value at once.
  void IncreaseLevel(IncrementType type, bool incrementProgressLevel);
  /// Entering a new currency: the target becomes 1, so the first gain above it opens the
  /// screen and the level after it is measured on the new money.
  void ResetTarget();
  float GetProgressRatio() { return progress.progressRatio(); }
  int GetProgressLevel() const { return progress.level; }
  /// The offers for the current progress level: the plan's entry (unknown types dropped, made
  /// up to kCardCount from the others), or past the plan's end all seven in a random order.
  std::vector<Increment*> GetIncrements();
  Increment* Find(IncrementType type) const;

  /// Level-up screens opened in this world (for the run summary).
  static const engine::RunFigure screensOpened;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void LoadIncrements();
  void LoadPlan();
  /// One progress check: false while something else holds the screen.
  bool TryProgressCheck();
  bool checkPending_ = false;
  bool dirty_ = false;
};

}  // namespace game
