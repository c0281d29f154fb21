#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/io/RunFigures.h"
#include "game/board/GunEconomyConfigs.h"
#include "game/board/PriceData.h"
#include "game/gears/GearInfo.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class BallDropperNew;
class CreatePoint;
class Gear;
class GearCreateRectangle;
class GearHolder;
class GearOneMorePromptsManager;
class MultiplierButton;
class TurretManager;

/// The gear board and the ball machine. The board: buying gears into the tray, dragging them
/// onto holders, merging equal ones, the chain test from the first holder, the value the
/// turning gears add to every ball, the gear price and the saved board. The machine clock:
/// turns, the speed-up and one ball per drop interval to the pipe mouths in turn; it runs in
/// both modes. Main thread only.
class GearManager final : public engine::Behaviour {
 public:
  static GearManager* Instance;
  static float timeMultiplier;
  static int turnAmount;

  static constexpr const char* gearDataFile = "GearData";
  static constexpr const char* placedGearsFile = "PlacedGears";
  static constexpr const char* createdGearsFile = "CreatedGears";
  static constexpr const char* lastGearPriceFile = "LastGearPrice";

  // What the run did, for the run summary.
  static const engine::RunFigure gearsBought;
  static const engine::RunFigure gearMerges;
  static const engine::RunFigure pipeValueSum;
  static const engine::RunFigure pipeBalls;
  static const engine::RunFigure gearModeSeconds;

  // Scene data.
  engine::Template gearPrefab;
  /// Tray slots in order.
  std::vector<GearCreateRectangle*> createRectangles;
  /// The grid; element 0 is the drive, where the chain starts.
  std::vector<GearHolder*> holders;
  /// One per grid row, indexed by row y.
  std::vector<MultiplierButton*> multipliers;
  GearOneMorePromptsManager* oneMorePromptsManager = nullptr;
  TurretManager* turretManager = nullptr;
  engine::Ref<engine::Text> priceText;
  /// The buy button; usable while a slot is free and the coins reach the price.
  engine::Ref<engine::Button> buyButton;
  uint32_t gearLayer = 0, gearHolderLayer = 0, gearRectangleLayer = 0;
  /// The economy step used when "GearEconomyConfig" yields nothing.
  GunEconomyConfig gearEconomyConfig{60, 1.0, 1.5, 30, 90, 12, 12};
  /// The table used when "PriceDataAddGear" yields nothing.
  PriceData prices{{20, 40, 80, 150, 280, 500, 900, 1600}};
  engine::AudioSource* audioSource = nullptr;

  // Run-time.
  GearList PlacedGears, CreatedGears;
  GearDataWrapped gearDataWrapped;
  LastTurretPrice lastGearPrice;
  int gearIncreaseMultiplier = 3;
  engine::Ref<Gear> currentGear;
  GearInfo tempInfo;
  /// Raised after every save of the board (the buy button and the offers refresh on it).
  engine::Signal<> OnBoardChanged;

  // The machine clock.
  double createTimer = 0;
  float turnTimer = 0;
  float turnTime = 4;
  int createPointIndex = 0;
  float speedUpTime = 0.5f;
  float speedUpTimer = 0;
  int speedUpTimes = 0;
  std::vector<CreatePoint*> createPoints;
  BallDropperNew* ballDropperNew = nullptr;
  /// Added to every ball's value: the turning gears' values times their rows' multipliers.
  double dollarValueIncrease = 0;

  /// The buy button: a level-0 gear into the first free tray slot for the gear price.
  void CreateGear();
  /// A free gear of `level` into the first free tray slot; nothing when the tray is full.
  void CreateGear(int level);
  bool GetCanCreateGear() const;
  /// gearIncreaseMultiplier to the power level.
  double GetDollarValue(int level) const;
  /// The price of the next gear, computed once per purchase count and kept.
  double GetPrice();
  void UpdatePriceText();
  void ChangePriceVisual();
  /// Rebuilds and saves the lists, then the chain, the multipliers, the added value and the
  /// one-more offer.
  void Save();
  void Load();
  /// The chain test, the multipliers and the added value again (after a change off the board).
  void RefreshValue();
  /// The chain test from the first holder.
  void CheckConnectivity();
  void CheckMultipliers();
  /// The added value of the turning gears (after the chain test).
  double ComputeDollarValueIncrease() const;
  /// The highest level among tray and grid gears (0 with none).
  int GetHighest() const;
  void CheckOneMorePrompt();
  /// Gears on holders that turn.
  int TurningGears() const;
  /// Every gear on the board and in the tray that is not merging away.
  std::vector<Gear*> Gears() const;
  /// The same list, filled into `out` (for callers that ask every frame).
  void Gears(std::vector<Gear*>& out) const;

  /// The pointer as the gear board reads it.
  void CheckInputs();
  void CheckTimer();
  void CreateBall();
  void IncreaseTurnSpeed();

  /// The gear board may take pointer input: gear mode, no glide, no popup, no advert.
  static bool BoardTakesInput();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  Gear* MakeGear(int level, engine::Vec3 at);
  void DropCurrentGear();
  void RevertCurrentGear();
  void SaveLastGearPrice() const;
  engine::Vec3 PointerWorld() const;
  engine::Subscription money_;
  bool loaded_ = false;
};

}  // namespace game
