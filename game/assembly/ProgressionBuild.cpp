/*
 * Adds the progression parts to an interface that already stands: the level-up cards, the progress
 * bar in the top bar, two idle income badges and the offline manager. BuildProgression finds the
 * UIManager and hands it to three builders, which hang their objects on the places the interface
 * left for them. Each part is skipped if it is already there, so a repeated build adds no second
 * set.
 */
#include "game/assembly/ProgressionBuild.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/RunStats.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balls/BallDropperNew.h"
#include "game/board/TurretMover.h"
#include "game/core/UIManager.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/offers/IdleIncome.h"
#include "game/offers/OfflineManager.h"
#include "game/progression/IncrementPopup.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/progression/PelkoProgressBar.h"

namespace game {
namespace {

constexpr engine::Vec2 kCardSize{320.0f, 800.0f};
// Cards 320 wide at a step of 340 leave gaps of 20.
constexpr float kCardStep = 340.0f;
// Left of the money pill, inside the top bar.
constexpr engine::Vec2 kBarPosition{28.0f, 0.0f};
// On a canvas 1080 wide the pill of 460 begins at 310, and this bar ends at 28 + 270 = 298, so 12
// remain between them.
constexpr engine::Vec2 kBarSize{270.0f, 72.0f};

void BuildCards(UIManager& ui) {
  if (!ui.popups.empty() || !ui.levelUpCards) return;
  for (int i = 0; i < LevelUpProgressManager::kCardCount; ++i) {
    // Index 1 is the middle: 0, 1 and 2 land at -340, 0 and 340. Another card count would need
    // another offset to stay centred.
    const float x = (static_cast<float>(i) - 1.0f) * kCardStep;
    engine::Ref<IncrementPopup> card(CreateIncrementPopup(*ui.levelUpCards, {x, 0.0f}, kCardSize));
    IncrementCard entry;
    entry.Initialize = [card](const std::string& id) {
      LevelUpProgressManager* m = LevelUpProgressManager::Instance;
      // An id that names no known type leaves the card as it was, as does a missing manager.
      auto type = ParseIncrementType(id);
      if (card && m && type) card->Initialize(m->Find(*type));
    };
    entry.UnlockRwIcons = [card] {
      if (card) card->UnlockRwIcons();
    };
    ui.popups.push_back(std::move(entry));
  }
}

void BuildBar(UIManager& ui) {
  if (!ui.coinText || engine::FindFirst<PelkoProgressBar>()) return;
  // The top bar holds the money pill, which holds the counter.
  engine::Transform* pill = ui.coinText->transform().parent();
  engine::Transform* bar = pill ? pill->parent() : nullptr;
  auto* rect = bar ? bar->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (rect) CreatePelkoProgressBar(*rect, kBarPosition, kBarSize);
}

void BuildIdleBadges(UIManager& ui) {
  // Both badges are made together, so finding one is enough to know that the pair exists.
  if (engine::FindFirst<IdleIncome>()) return;
  auto* canvas = ui.gameObject().GetComponent<engine::RectTransform>();
  if (!canvas) return;
  for (bool right : {false, true}) {
    engine::RectTransform* rt =
        ui::Pinned(right ? "IdleIncomeRight" : "IdleIncomeLeft", canvas->transform(), {right ? 1.0f : 0.0f, 1.0f},
                   {right ? -150.0f : 150.0f, -UiStyle::kTopBarHeight - 60}, {260, 80});
    ui::Fill(rt, UiStyle::kInk.WithAlpha(0.8f), engine::Image::Shape::RoundedRect, 40)->raycastTarget = false;
    auto* badge = rt->gameObject().AddComponent<IdleIncome>();
    badge->isRight = right;
    badge->idleIncomeText = ui::Label(ui::Stretched("Label", rt), "", UiStyle::kLabelSize, UiStyle::kGreen);
  }
}

}  // namespace

// Without an interface only the offline manager is made, since it needs nothing from the canvas.
void BuildProgression() {
  // The interface was made in this same build and has not woken yet on a first build.
  UIManager* ui = UIManager::Instance ? UIManager::Instance : engine::FindFirst<UIManager>();
  if (ui) {
    BuildCards(*ui);
    BuildBar(*ui);
    BuildIdleBadges(*ui);
  }
  if (!OfflineManager::Instance) engine::GameObject::Create("OfflineManager")->AddComponent<OfflineManager>();
}

}  // namespace game
