#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/io/Record.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine {
class Text;
}

namespace game {

class MergePlace;

enum class TutorialStates : int { ShowTurretMerge = 0, ShowTurretPlacement = 1, ShowGunBuy = 2, TutorialOver = 3 };
enum class GearTutorialStates : int { Buy = 0, Place = 1, BuyNew = 2, Merge = 3, SpeedUp = 4, Over = 5 };

/// Both tutorials' states, saved as "TutorialData1.7".
struct TutorialWrapper {
  int state = 0;
  int gearStates = 0;
};
NRBF_RECORD(TutorialWrapper, "TutorialWrapper", state, gearStates);

/// The two guided tutorials: on the turret board merge, place, buy; on the gear machine buy,
/// place, buy again, merge, speed up. Other classes advance the machines when the player does
/// what is asked; this class points a hand between two screen points, shows the instructions
/// and keeps the mode buttons locked until a tutorial is done. One per game scene. Main thread.
class TutorialManager final : public engine::Behaviour {
 public:
  static TutorialManager* Instance;
  static constexpr const char* kRecord = "TutorialData1.7";
  static constexpr const char* kTurretOverKey = "TutorialOver1.7";
  static constexpr const char* kGearOverKey = "GearTutorialOver";

  TutorialWrapper tutorialWrapper;
  TutorialStates state = TutorialStates::ShowTurretMerge;
  GearTutorialStates gearStates = GearTutorialStates::Buy;

  // The hand: progress over time follows `animationCurve` (0..1), between two screen points.
  engine::Ref<engine::RectTransform> handRect;
  std::function<float(float)> animationCurve = [](float t) { return t; };
  float animSpeed = 0.8f;
  float timer = 0;
  engine::Vec2 initial{0}, target{0};
  bool tweenStarted = false;
  /// The hand's size as built, before the narrow-screen scale.
  engine::Vec2 handSize{0};

  engine::Ref<MergePlace> mergePlace1, mergePlace2;
  engine::Ref<engine::GameObject> placePosition;
  engine::Ref<engine::GameObject> showGunBuy;
  engine::Ref<engine::GameObject> gearMergePlace, gearHolder1;
  engine::Ref<engine::GameObject> showGearBuy, speedUpInstruction;
  /// Into gear mode (locked until the turret tutorial is over) and back (locked while the gear
  /// tutorial runs).
  engine::Ref<engine::Button> button, returnButton;
  /// The price of the gear the buying steps ask for, and the text of their instruction (both
  /// optional): a player who cannot pay is told what to collect and may go back to earn it.
  std::function<double()> gearPrice;
  engine::Ref<engine::Text> gearBuyText;

  bool IsTutorialOver() const;
  void SetTutorialOver(bool over);
  bool IsGearTutorialOver() const;
  void SetGearTutorialOver(bool over);
  void SetState(TutorialStates s);
  bool CheckState(TutorialStates s) const { return state == s; }
  void SetGearState(GearTutorialStates s);
  bool CheckGearState(GearTutorialStates s) const { return gearStates == s; }
  /// A press the current step does not allow: the hand shows again what to do.
  void ShowHandAgain();

  /// True while the turret tutorial runs in a state other than `s` (for the gates of presses).
  static bool TurretTutorialBlocks(TutorialStates s);
  /// Any merge of two turrets, in the slots or on the board, ends the merge step.
  static void OnTurretMerged();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // The buying steps: the way back opens while the gear is out of reach.
  void GearBuyStep();
  double hintPrice_ = -1;
  bool hintCanPay_ = false;
  void MoveHand(engine::Vec2 from, engine::Vec2 to, float rate);
  void ShowHand(bool on);
  void Save();
};

}  // namespace game
