#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/RunFigures.h"
#include "game/core/PopUpInfo.h"
#include "game/offers/PowerUp.h"
#include "game/offers/Prompt.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// The two timed boosts, double income and double fire rate: each is first offered by a
/// one-time prompt after some seconds of play, runs for its next duration when a rewarded
/// advert pays, and afterwards waits on a permanent button. Checks once a second of game time.
/// Main thread only.
class PromptsManager final : public engine::Behaviour {
 public:
  /// Collected money is doubled while this is set (read by the collector and the balls).
  static bool doubleIncomePowerActive;
  /// Turret shoot times are halved while this is set.
  static bool doubleFireRatePowerActive;
  /// Boost activations paid in this world, and the seconds boosts have run (for the run summary).
  static const engine::RunFigure boostsTaken;
  static const engine::RunFigure boostSeconds;

  Prompt doubleIncomePrompt{0, 0, false, "DoubleIncomePrompt"};
  Prompt fireRatePrompt{0, 0, false, "FireRatePrompt"};
  PopUpInfo income, fireRate;
  PowerUp doubleIncomePowerUp{{}, 0, 0, false, "DoubleIncomeTimers"};
  PowerUp doubleFireRatePowerup{{}, 0, 0, false, "DoubleFireRateTimers"};
  engine::Ref<engine::GameObject> permaIncomeButton, permaFireButton;
  /// Shown in the button column while a boost runs, with its time left.
  engine::Ref<engine::GameObject> incomeCountdown, fireCountdown;
  engine::Ref<engine::Text> incomeTimeLeft, fireTimeLeft;
  bool touching = false;

  void OnStart() override;
  void OnDestroyed() override;

  void CheckAndShowPrompts();
  void ActivateDoubleIncome();
  void ActivateDoubleFireRate();
  void ActivatePowerUp(PowerUp& powerUp);
  void OpenPermaIncomeButton();
  void OpenPermaFireButton();

 private:
  void TickPrompt(Prompt& prompt, const PowerUp& powerUp, const PopUpInfo& info, void (PromptsManager::*claim)(),
                  void (PromptsManager::*decline)(), const char* rewardId);
  void TickBoost(PowerUp& powerUp, const Prompt& prompt, engine::GameObject* button, engine::GameObject* countdown,
                 engine::Text* timeLeft, bool& flag);
  void Request(PowerUp& powerUp, const char* rewardId);
  engine::RoutineHandle tick_;
};

}  // namespace game
