#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/io/Record.h"
#include "game/core/Vec2D.h"

namespace engine {
class TextLabel;
}

namespace game {

class BallNew;

/// The best single ball value (file "BallKillerData").
struct BallKillerData {
  double highScore = 0;
};
NRBF_RECORD(BallKillerData, "BallKillerData", highScore);

/// Where the dollar bills lie (file "DollarPositions").
struct DollarPositions {
  engine::List<Vec2D> pos;
};
NRBF_RECORD(DollarPositions, "DollarPositions", pos);
NRBF_LIMIT(DollarPositions, 4096);

/// The collector across the field: turns balls into money while the second part is locked,
/// keeps the high score and the pile of dollar bills.
class BallKiller final : public engine::Behaviour {
 public:
  static constexpr int maxDollarBillAmount = 130;
  static constexpr int minMaxBallValueToDollarValueRatio = 10;
  static constexpr int highScoreMultiply = 3;

  BallKillerData ballKillerData;
  std::vector<engine::Ref<engine::GameObject>> createdDollars;
  DollarPositions dollarPositions;
  std::vector<engine::GameObject*> dollarTexts;
  engine::TextLabel* highScore = nullptr;
  int minDollarCreateCount = 1, maxDollarCreateCount = 10;
  int countOfDollars = 0;

  /// Whether the current map's second part is open; the level loader decides, none means locked.
  static bool SecondPartUnlocked();

  void OnCoinsUsed(double initialAmount, double useAmount);
  void CheckHighScore(double newValue);
  void UpdateHighScore();
  void OnMapChanged();
  void ResetBallKillerData();
  /// Pays for one ball reaching the collector (the trigger contact).
  void Collect(engine::GameObject& other);
  void HandleDollarCreation(engine::Vec3 point, double dollarValue, engine::Vec2 velocity, float spin);
  int GetDollarCreateAmount(double dollarValue);
  void SaveAllPositionData();
  /// Returns the oldest bills to their pool until the pile holds maxDollarBillAmount.
  void RecycleOldestBills();
  /// Every settled bill falls again: what the pile lay on changed (the money holder opened or closed).
  void LoosenPile();
  /// Bills of the pile that lie settled out of the simulation.
  size_t SettledBills() const;

  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnTriggerContact(engine::Collider2D* other) override;
  void OnDestroyed() override;

 private:
  engine::Routine PeriodicSave();
  /// Takes the first n bills off the pile (back to their pool, a pop where each lay when popped)
  /// and loosens the settled bills that may have rested on them.
  void RemoveOldest(size_t n, bool popped);
  void LoosenAbove();
  engine::Subscription spentSubscription;
  std::vector<engine::Ref<engine::GameObject>> leaving_;  // the storage of the bills being taken off
  std::vector<engine::Vec2> gone_;  // where the bills just taken off lay, and those loosened since
};

}  // namespace game
