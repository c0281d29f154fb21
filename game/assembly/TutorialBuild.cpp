#include "game/assembly/TutorialBuild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/RunStats.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/BoardBuild.h"
#include "game/board/MergePlace.h"
#include "game/board/UpgradeButton.h"
#include "engine/ui/Button.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/assembly/GearBoardBuild.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/progression/TutorialManager.h"

namespace game {
namespace {

// An instruction on a dark pill standing `above` units over the top of `button`; hidden until
// its step comes.
engine::GameObject* Instruction(engine::Component& button, const char* name, const char* text, engine::Color color,
                                float above, float width) {
  auto* rt = button.gameObject().GetComponent<engine::RectTransform>();
  engine::RectTransform* pill = ui::Pinned(name, rt->transform(), {0.5f, 1}, {0, above}, {width, 100});
  pill->pivot = {0.5f, 0};
  ui::Fill(pill, UiStyle::kInk.WithAlpha(0.85f), engine::Image::Shape::RoundedRect, UiStyle::kButtonCorner)
      ->raycastTarget = false;
  ui::Label(ui::Stretched("Text", pill), text, UiStyle::kLabelSize, color)->raycastTarget = false;
  pill->gameObject().SetActive(false);
  return &pill->gameObject();
}

}  // namespace

// One per game scene: it goes with the scene and the next scene makes its own.
TutorialManager& CreateTutorial() {
  return *engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
}

void BuildTutorialLook(TutorialManager& manager, engine::RectTransform& hud, const Board& board,
                       UpgradeButton& newGun) {
  TutorialManager* tutorial = &manager;
  if (board.slots.size() >= 2) {
    tutorial->mergePlace1 = board.slots[0];
    tutorial->mergePlace2 = board.slots[1];
  }
  // The hand points down from above at the upper half of what it shows: its fingertip, the
  // bottom middle of its rectangle, stands three tenths of its height above the point (a
  // turret's or a cell's middle), so the ring that pulses under it stays clear of the "LVL" and
  // price labels in the lower half of a slot or a cell, and its top stays under the row above.
  engine::RectTransform* hand = ui::Pinned("TutorialHand", hud.transform(), {0, 0}, {0, 0}, {84, 110});
  hand->pivot = {0.5f, -0.3f};
  engine::Image* ring =
      ui::Fill(ui::Pinned("Ring", hand->transform(), {0.5f, 0}, {0, 0}, {52, 52}), engine::Color::White());
  ring->sprite = "tap_ring";
  ring->raycastTarget = false;
  engine::RectTransform* ringRt = ring->gameObject().GetComponent<engine::RectTransform>();
  ringRt->pivot = {0.5f, 0.5f};
  engine::Tweens::Scale(ringRt->transform(), 1.25f, 0.6f).SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
  engine::Image* finger = ui::Fill(ui::Stretched("Finger", hand), engine::Color::White());
  finger->sprite = "tap_hand";
  finger->raycastTarget = false;
  hand->gameObject().SetActive(false);
  tutorial->handRect = hand;
  // Ease in and out, so the hand presses, slides and lifts like a finger.
  tutorial->animationCurve = [](float t) { return 0.5f - 0.5f * std::cos(3.14159265f * std::clamp(t, 0.0f, 1.0f)); };

  tutorial->showGunBuy = Instruction(newGun, "ShowGunBuy", "TAP TO BUY A GUN \xE2\x96\xBC", UiStyle::kGold, 24, 560);
}

void BuildGearTutorialLook(TutorialManager& tutorial, GearManager& gears, const GearModeButtons& buttons) {
  tutorial.button = buttons.toGears;
  tutorial.returnButton = buttons.toTurrets;
  if (!gears.createRectangles.empty() && gears.createRectangles.front())
    tutorial.gearMergePlace = &gears.createRectangles.front()->gameObject();
  if (!gears.holders.empty() && gears.holders.front()) tutorial.gearHolder1 = &gears.holders.front()->gameObject();
  // Both instructions stand on the gear board's own canvas, above "NEW GEAR".
  engine::Button* buy = gears.buyButton.get();
  if (!buy) return;
  tutorial.showGearBuy = Instruction(*buy, "ShowGearBuy", "TAP TO BUY A GEAR \xE2\x96\xBC", UiStyle::kGold, 24, 760);
  if (engine::Transform* t = tutorial.showGearBuy->transform().Find("Text"))
    if (auto* text = t->gameObject().GetComponent<engine::Text>()) {
      text->wordWrap = true;
      text->shrinkToFit = true;
      tutorial.gearBuyText = text;
    }
  tutorial.gearPrice = [] { return GearManager::Instance ? GearManager::Instance->lastGearPrice.value : 0.0; };
  tutorial.speedUpInstruction =
      Instruction(*buy, "SpeedUpInstruction", "TAP THE MACHINE TO SPEED IT UP", UiStyle::kGreen, 700, 760);
}

}  // namespace game
