#include "game/assembly/PromptsBuild.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/io/RunStats.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/offers/OneMorePromptsManager.h"
#include "game/offers/PermaButtonHelper.h"
#include "game/offers/PromptsManager.h"

namespace game {
namespace {

// Two of them stand on each side of NEW GUN, in the band that the bottom controls leave free.
constexpr float kButton = 112;
constexpr float kCaption = 32;
constexpr float kGap = 12;
constexpr float kMarkStrip = 40;

// Lays the active permanent buttons out in a row beside NEW GUN, right of it first, then left,
// then the second places outwards: at 9:16 the field fills the screen's width, and only the
// bottom band beside NEW GUN is free of cells and controls. The column's helper keeps stacking
// them (its spacing is what the buttons' stack reports); this runs after it and has the last word.
class OfferRow final : public engine::Behaviour {
 public:
  PermaButtonsPositionHelper* column = nullptr;
  engine::Ref<engine::RectTransform> newGun;

  void OnLateFrame() override {
    if (!column) return;
    if (!newGun && TurretManager::Instance && TurretManager::Instance->upgradeButton)
      newGun = TurretManager::Instance->upgradeButton->gameObject().GetComponent<engine::RectTransform>();
    const float half = (newGun ? newGun->sizeDelta.x : 440.0f) * 0.5f;
    int placed = 0;
    for (const auto& b : column->permaButtons) {
      if (!b || !b->activeInHierarchy()) continue;
      auto* rt = b->GetComponent<engine::RectTransform>();
      if (!rt) continue;
      // The column stands on the screen's middle, and so does a button at 0.
      const float side = placed % 2 == 0 ? 1.0f : -1.0f;
      const float centre = half + kGap + kButton * 0.5f + static_cast<float>(placed / 2) * (kButton + kGap);
      const engine::Vec2 at{side * centre, 0};
      if (rt->anchoredPosition != at) rt->anchoredPosition = at;
      ++placed;
    }
  }
};

struct PermaButton {
  engine::RectTransform* rt;
  engine::Text* caption;
};

// One permanent button: a face with a caption, the advert mark or the waiting mark in a corner.
PermaButton MakePermaButton(engine::RectTransform& column, const char* name, const char* caption, engine::Color color,
                            std::function<void()> onTap) {
  engine::RectTransform* rt = ui::Pinned(name, column.transform(), {1, 1}, {0, 0}, {kButton, kButton});
  engine::Image* face = ui::Fill(rt, color);
  // The caption fills the face above a strip at its foot that holds the marks, so no mark
  // stands on a word.
  engine::RectTransform* captionRt = ui::Stretched("Caption", rt, 6);
  captionRt->Stretch(4, kMarkStrip - 4, 4, 4);
  engine::Text* text = ui::Label(captionRt, caption, kCaption, UiStyle::kText);
  text->shrinkToFit = true;
  text->raycastTarget = false;
  auto* checker = rt->gameObject().AddComponent<PermaButtonAdChecker>();
  checker->face = face;
  // The marks stay inside the face: beside NEW GUN a mark over the edge would touch it.
  engine::RectTransform* ad = ui::Pinned("AdMark", rt->transform(), {0.5f, 0}, {0, 4}, {50, kMarkStrip - 8});
  engine::Image* adFace = ui::Fill(ad, engine::Color::White(), engine::Image::Shape::RoundedRect, 12);
  adFace->sprite = "ad_mark";
  adFace->raycastTarget = false;
  ui::Label(ui::Stretched("Text", ad), "", 24, UiStyle::kTextDark)->raycastTarget = false;
  checker->adImage = &ad->gameObject();
  engine::RectTransform* loading =
      ui::Pinned("Loading", rt->transform(), {0.5f, 0}, {0, 4}, {kMarkStrip - 8, kMarkStrip - 8});
  engine::Image* spinner = ui::Fill(loading, UiStyle::kText, engine::Image::Shape::Circle);
  spinner->raycastTarget = false;
  ui::Spin(spinner);
  checker->loadingImage = &loading->gameObject();
  rt->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever(std::move(onTap));
  return {rt, text};
}

// What stands in a boost's place while it runs: its name and the time left, not a button.
engine::Text* MakeCountdown(engine::RectTransform& column, const char* name, const char* caption, engine::Color color) {
  engine::RectTransform* rt = ui::Pinned(name, column.transform(), {1, 1}, {0, 0}, {kButton, kButton});
  ui::Fill(rt, color.WithAlpha(0.55f))->raycastTarget = false;
  ui::Label(ui::Pinned("Name", rt->transform(), {0.5f, 1}, {0, -10}, {kButton, 50}), caption, 26, UiStyle::kText)
      ->raycastTarget = false;
  engine::Text* left = ui::Label(ui::Pinned("Time", rt->transform(), {0.5f, 0}, {0, 10}, {kButton, 56}), "0:00",
                                 kCaption, UiStyle::kGold);
  left->raycastTarget = false;
  return left;
}

PopUpInfo BoostLook(const char* icon, const char* offer) {
  PopUpInfo info;
  info.iconSprite = icon;
  info.offerText = offer;
  info.claimText = "ACTIVATE";
  info.bg = UiStyle::kPanel;
  info.upperSide = UiStyle::kGreen;
  info.upperSideShadow = UiStyle::kInk;
  return info;
}

}  // namespace

void BuildPrompts(engine::RectTransform& hud, TurretManager& turretManager) {
  // The buttons' home: the band of NEW GUN, centred on it; OfferRow puts them beside it.
  engine::RectTransform* column =
      ui::Pinned("PermaButtons", hud.transform(), {0.5f, 0},
                 {0, UiStyle::NewGunY() + (UiStyle::kButtonHeight - kButton) * 0.5f}, {kButton, kButton});
  auto* positions = column->gameObject().AddComponent<PermaButtonsPositionHelper>();
  auto* row = column->gameObject().AddComponent<OfferRow>();
  row->column = positions;

  auto* prompts = engine::GameObject::Create("PromptsManager")->AddComponent<PromptsManager>();
  prompts->income = BoostLook("double_income", "DOUBLE INCOME");
  prompts->fireRate = BoostLook("double_fire_rate", "DOUBLE FIRE RATE");
  engine::Ref<PromptsManager> ref(prompts);
  PermaButton income = MakePermaButton(*column, "PermaIncome", "2X<br>$", UiStyle::kGreen, [ref] {
    if (ref) ref->ActivateDoubleIncome();
  });
  engine::Text* incomeLeft = MakeCountdown(*column, "IncomeTime", "2X $", UiStyle::kGreen);
  engine::GameObject* incomeTime = &incomeLeft->transform().parent()->gameObject();
  PermaButton fire = MakePermaButton(*column, "PermaFire", "2X<br>FIRE", UiStyle::kRed, [ref] {
    if (ref) ref->ActivateDoubleFireRate();
  });
  engine::Text* fireLeft = MakeCountdown(*column, "FireTime", "2X FIRE", UiStyle::kRed);
  engine::GameObject* fireTime = &fireLeft->transform().parent()->gameObject();
  prompts->permaIncomeButton = &income.rt->gameObject();
  prompts->incomeCountdown = incomeTime;
  prompts->incomeTimeLeft = incomeLeft;
  prompts->permaFireButton = &fire.rt->gameObject();
  prompts->fireCountdown = fireTime;
  prompts->fireTimeLeft = fireLeft;

  auto* oneMore = engine::GameObject::Create("OneMorePromptsManager")->AddComponent<OneMorePromptsManager>();
  oneMore->turretManager = &turretManager;
  oneMore->oneMoreGunInfo.offerText = "ONE MORE GUN";
  oneMore->oneMoreGunInfo.claimText = "CLAIM";
  oneMore->oneMoreGunInfo.extraInfo = "A FREE TURRET";
  oneMore->oneMoreGunInfo.bg = UiStyle::kPanel;
  oneMore->oneMoreGunInfo.upperSide = UiStyle::kBlue;
  oneMore->oneMoreGunInfo.upperSideShadow = UiStyle::kInk;
  engine::Ref<OneMorePromptsManager> oneMoreRef(oneMore);
  PermaButton gun = MakePermaButton(*column, "PermaOneMore", "+1<br>GUN", UiStyle::kBlue, [oneMoreRef] {
    if (oneMoreRef) oneMoreRef->OneMoreGunPermaButton();
  });
  gun.rt->gameObject().AddComponent<PermaButtonIsOneMore>();
  auto* helper = gun.rt->gameObject().AddComponent<PermaButtonHelper>();
  engine::RectTransform* badge = ui::Pinned("Level", gun.rt->transform(), {0, 1}, {-18, 18}, {46, 46});
  ui::Fill(badge, UiStyle::kInk, engine::Image::Shape::Circle)->raycastTarget = false;
  helper->levelText = ui::Label(ui::Stretched("Text", badge), "1", 32, UiStyle::kText);
  helper->levelText->raycastTarget = false;
  helper->level = &badge->gameObject();
  gun.rt->gameObject().SetActive(false);
  oneMore->oneMoreGunPermaButton = helper;
  turretManager.oneMorePromptsManager = oneMore;

  for (engine::GameObject* b :
       {&income.rt->gameObject(), incomeTime, &fire.rt->gameObject(), fireTime, &gun.rt->gameObject()})
    positions->permaButtons.emplace_back(b);
}

}  // namespace game
