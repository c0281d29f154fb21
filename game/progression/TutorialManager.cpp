/*
 * Runs the turret and gear tutorials as two independent state machines, each with a saved state
 * and a separate "over" flag in the preferences. OnCreate restores the states, OnStart sets the
 * button locks and the hand's size, and OnFrame then shows what the current state needs: a moving
 * hand or an instruction. Outside calls to SetState and SetGearState advance the steps, and
 * OnFrame picks the change up on its next run. The last state of each machine clears its visuals
 * and sets the flag, which stops that machine for good unless the flag is cleared.
 */
#include "game/progression/TutorialManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/MergePlace.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Utility.h"

namespace game {

TutorialManager* TutorialManager::Instance = nullptr;
// The instance.
static engine::StaticReset resetTutorial([] { TutorialManager::Instance = nullptr; });

namespace {

// The names are indexed by the enum's value, so their order must follow GearTutorialStates.
const char* GearStateName(GearTutorialStates s) {
  static const char* kNames[] = {"Buy", "Place", "BuyNew", "Merge", "SpeedUp", "Over"};
  return kNames[static_cast<int>(s)];
}

// OnFrame calls this on every frame, so an object already in the wanted state is left alone.
void Show(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void Interactable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}

}  // namespace

// Without an instance nothing is blocked, so presses work in a scene that has no tutorial.
bool TutorialManager::TurretTutorialBlocks(TutorialStates s) {
  return Instance && !Instance->IsTutorialOver() && !Instance->CheckState(s);
}

// The state check keeps later merges from pulling the tutorial back to the placement step.
void TutorialManager::OnTurretMerged() {
  if (Instance && Instance->CheckState(TutorialStates::ShowTurretMerge))
    Instance->SetState(TutorialStates::ShowTurretPlacement);
}

bool TutorialManager::IsTutorialOver() const { return engine::Preferences::GetInt(kTurretOverKey, 0) == 1; }

// Both "over" flags: saved at once, marked in the log, announced when they become set.
static void SetOverFlag(const char* key, bool over, const char* mark, TutorialOverEvent EventManager::*event) {
  engine::Preferences::SetInt(key, over ? 1 : 0);
  engine::Preferences::Save();
  engine::Log::Debug(mark);
  // Raised after the flag is stored, so a handler that asks whether the tutorial is over gets the
  // new answer.
  if (over && EventManager::Instance) (EventManager::Instance->*event).Raise();
}

void TutorialManager::SetTutorialOver(bool over) {
  SetOverFlag(kTurretOverKey, over, "!", &EventManager::OnTutorialOver);
}

bool TutorialManager::IsGearTutorialOver() const { return engine::Preferences::GetInt(kGearOverKey, 0) == 1; }

void TutorialManager::SetGearTutorialOver(bool over) {
  SetOverFlag(kGearOverKey, over, "+", &EventManager::OnGearTutorialOver);
}

void TutorialManager::Save() { SaveSystem::SaveData(tutorialWrapper, kRecord); }

// The live state and the saved record change together, so a restart resumes at this step.
// Resetting the timer, which both machines share, starts the next hand gesture from its beginning.
void TutorialManager::SetState(TutorialStates s) {
  state = s;
  tutorialWrapper.state = static_cast<int>(s);
  Save();
  tweenStarted = false;
  timer = 0;
}

void TutorialManager::SetGearState(GearTutorialStates s) {
  gearStates = s;
  tutorialWrapper.gearStates = static_cast<int>(s);
  Save();
  tweenStarted = false;
  timer = 0;
  engine::Log::Debug("Tutorial set: {}", GearStateName(s));
}

void TutorialManager::ShowHandAgain() {
  timer = 0;
  ShowHand(true);
}

void TutorialManager::OnCreate() {
  Instance = this;
  if (auto saved = SaveSystem::LoadData<TutorialWrapper>(kRecord)) {
    // A state from another build, or a damaged one, starts that tutorial again.
    const bool turretOk = saved->state >= 0 && saved->state <= static_cast<int>(TutorialStates::TutorialOver);
    const bool gearOk = saved->gearStates >= 0 && saved->gearStates <= static_cast<int>(GearTutorialStates::Over);
    if (!turretOk || !gearOk) engine::Log::Warning("{}: a state out of range starts its tutorial again", kRecord);
    // Each state is judged by itself: a saved pair of 2 and 9 keeps ShowGunBuy and sends only the
    // gear tutorial back to Buy.
    tutorialWrapper.state = turretOk ? saved->state : 0;
    tutorialWrapper.gearStates = gearOk ? saved->gearStates : 0;
  }
  state = static_cast<TutorialStates>(tutorialWrapper.state);
  gearStates = static_cast<GearTutorialStates>(tutorialWrapper.gearStates);
}

void TutorialManager::OnStart() {
  // Taken before the narrow-screen scale below, which multiplies this size.
  if (handRect) handSize = handRect->sizeDelta;
  if (IsTutorialOver()) {
    Interactable(button.get(), true);
    ShowHand(false);
    return;
  }
  Interactable(button.get(), false);
  if (IsGearTutorialOver()) Interactable(returnButton.get(), true);
  StartRoutine(Utility::Delay(0.1f, [] {
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->TurretLevelStart(1);
  }));
  // Narrow screens draw the hand smaller, in proportion to their width. The width is counted in
  // the canvas's reference pixels: the canvas already scales with the pixel density, and a
  // window of half a phone's pixels scaled the hand twice.
  const engine::Canvas* canvas = handRect ? handRect->rootCanvas() : nullptr;
  // A missing canvas or a scale of 0 counts as 1, which keeps the division below defined.
  const float density = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float width = engine::EventSystem::screenSize().x / density;
  // A width of 585 halves the hand and 1150 gives about 0.98; wider screens keep the built size.
  if (handRect && width > 0 && width <= 1150) handRect->sizeDelta = handSize * (width / 1170.0f);
}

void TutorialManager::OnDestroyed() {
  // If another manager has already taken over Instance, its pointer must survive this one's end.
  if (Instance == this) Instance = nullptr;
}

void TutorialManager::ShowHand(bool on) {
  if (handRect) Show(&handRect->gameObject(), on);
}

void TutorialManager::MoveHand(engine::Vec2 from, engine::Vec2 to, float rate) {
  initial = from;
  target = to;
  tweenStarted = true;
  // The position is taken before the timer advances, so a gesture starts exactly at `from`.
  // Progress is capped at 1 while the timer runs on to 1.25, so with the default curve the hand
  // rests on the target before it repeats. At rate 0.8 a round takes about 1.56 seconds, the last
  // 0.31 of them at rest.
  const float p = std::clamp(animationCurve(timer), 0.0f, 1.0f);
  const engine::Vec2 at = initial + (target - initial) * p;
  timer += engine::Time::deltaTime() * rate;
  // Start over once the hand has arrived, so the gesture repeats.
  if (timer > 1.25f) timer = 0;
  if (!handRect) return;
  ShowHand(true);
  engine::Canvas* canvas = handRect->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Turns screen pixels into canvas units: x = 540 at a scale of 0.5 becomes 1080.
  handRect->anchoredPosition = at / (scale > 0 ? scale : 1.0f);
}

void TutorialManager::GearBuyStep() {
  const double price = gearPrice ? gearPrice() : 0.0;
  // With no price function the gear counts as affordable; with one but no GameManager it does not.
  const bool canPay = !gearPrice || (GameManager::Instance && GameManager::Instance->Coins() >= price);
  // Locking the way back while the gear is out of reach left nothing to do: the player goes and
  // earns it, and the step waits for the return.
  Interactable(returnButton.get(), !canPay);
  // Runs each frame of a buying step, but the text is built only when the price or the ability to
  // pay changes. hintPrice_ starts at -1, so the first call with a real price gets through.
  if (canPay == hintCanPay_ && price == hintPrice_) return;
  hintCanPay_ = canPay;
  hintPrice_ = price;
  if (gearBuyText)
    gearBuyText->SetText(canPay ? "TAP TO BUY A GEAR \xE2\x96\xBC"
                                : "COLLECT $" + Utility::FormatBigNumbers(price) + " ON THE TURRETS FOR A GEAR");
}

void TutorialManager::OnFrame() {
  const GameMode mode = GameManager::Instance ? GameManager::Instance->gameMode : GameMode::normal;
  if (!IsTutorialOver() && mode == GameMode::normal) {
    switch (state) {
      case TutorialStates::ShowTurretMerge:
        if (mergePlace1 && mergePlace2) MoveHand(mergePlace1->GetScreePoint(), mergePlace2->GetScreePoint(), animSpeed);
        break;
      case TutorialStates::ShowTurretPlacement:
        // The camera looks straight down the depth axis, so a point moved along it lands on the
        // same screen point: the cell's own position will do.
        if (mergePlace2 && placePosition) {
          // Read anew on each frame, so the hand's goal follows the cell if the camera or the cell
          // moves.
          const engine::Vec3 p = placePosition->transform().position();
          MoveHand(mergePlace2->GetScreePoint(), engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y)),
                   animSpeed / 1.5f);
        }
        break;
      case TutorialStates::ShowGunBuy:
        // The hand is hidden only on the frame the instruction appears, so a later ShowHandAgain
        // is not undone here.
        if (showGunBuy && !showGunBuy->activeSelf()) {
          Show(showGunBuy.get(), true);
          ShowHand(false);
        }
        break;
      case TutorialStates::TutorialOver:
        Show(showGunBuy.get(), false);
        ShowHand(false);
        // Makes the outer check fail from the next frame on, so this clean-up and the event happen
        // once. A saved TutorialOver whose flag was not set is finished here on the first
        // normal-mode frame.
        SetTutorialOver(true);
        Interactable(button.get(), true);
        break;
    }
  }
  // The gear steps wait for gear mode, whatever the turret tutorial's state.
  if (IsGearTutorialOver() || mode != GameMode::gear) return;
  switch (gearStates) {
    case GearTutorialStates::Buy:
    case GearTutorialStates::BuyNew:
      // Called outside the check below, because coins and price can change while the instruction
      // is already showing.
      GearBuyStep();
      if (showGearBuy && !showGearBuy->activeSelf()) {
        Show(showGearBuy.get(), true);
        ShowHand(false);
      }
      break;
    case GearTutorialStates::Place:
    case GearTutorialStates::Merge:
      // Locks the way back again, which GearBuyStep may have left open for a player short of
      // coins.
      Interactable(returnButton.get(), false);
      Show(showGearBuy.get(), false);
      if (gearMergePlace && gearHolder1) {
        const engine::Camera& cam = engine::Camera::main();
        const engine::Vec3 a = gearMergePlace->transform().position(), b = gearHolder1->transform().position();
        MoveHand(cam.WorldToScreenPoint(engine::Vec2(a.x, a.y)), cam.WorldToScreenPoint(engine::Vec2(b.x, b.y)),
                 animSpeed);
      }
      break;
    case GearTutorialStates::SpeedUp:
      Interactable(returnButton.get(), false);
      ShowHand(false);
      Show(speedUpInstruction.get(), true);
      break;
    case GearTutorialStates::Over:
      Show(speedUpInstruction.get(), false);
      Show(showGearBuy.get(), false);
      Show(showGunBuy.get(), false);
      ShowHand(false);
      SetGearTutorialOver(true);
      // Stays unlocked, because once the flag is set the early return above keeps the gear steps
      // from locking it again.
      Interactable(returnButton.get(), true);
      break;
  }
}

}  // namespace game
