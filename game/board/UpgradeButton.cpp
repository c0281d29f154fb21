/*
 * Shows and runs a buy button that has three states: bar full, advert offered, and plain buy.
 * UpdateClickability picks the state and stores barFull, which OnBuyClicked reads later to choose
 * between a purchase and a shake. Adverts go through AdManager, and their rewards arrive in
 * callbacks that check again that what they need still exists. CreateUpgradeButton builds the
 * whole element in code and connects both faces to these handlers.
 */
#include "game/board/UpgradeButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButtonProgress.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"

namespace game {

namespace {
constexpr engine::Color kGreyText(0.5f, 0.5f, 0.5f, 1.0f);
constexpr engine::Color kWhiteText(1.0f, 1.0f, 1.0f, 1.0f);

// Picks an entry by an index that may run past either end. With three entries, 5 gives the last
// and -1 the first; an empty list gives a shared empty string, so the returned reference stays
// valid.
const std::string& Clamped(const std::vector<std::string>& list, int index) {
  static const std::string none;
  if (list.empty()) return none;
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

// Serves a button whose progress is already set when it is created; CreateUpgradeButton assigns
// progress later and makes this call itself.
void UpgradeButton::OnCreate() {
  if (progress) progress->SetUpgradeButton(this);
}

void UpgradeButton::UpdateVisual(const std::string& name, const std::string& price, int lvl) {
  if (upgradeName) upgradeName->SetText(name);
  if (upgradePrice) upgradePrice->SetText(pricePrefix + price);
  // Levels count from zero in the code and from one on screen, so 0 reads "LEVEL 1".
  if (levelText) levelText->SetText("LEVEL " + std::to_string(lvl + 1));
}

bool UpgradeButton::CanWatchAd() const { return AdManager::Instance && AdManager::Instance->IsRewardedAvailable(); }

// A full bar outranks the rest, whatever canClick says. With room in the bar, a player who cannot
// pay gets the rewarded face if noRw is off and an advert is ready; otherwise the plain face
// follows canClick. Each branch sets both controls, so nothing carries over from the previous
// state.
void UpgradeButton::UpdateClickability(bool canClick, bool canMerge) {
  engine::Log::Debug("Can click: {}", canClick ? "True" : "False");
  barFull = !canMerge;
  if (barFullText) barFullText->gameObject().SetActive(barFull);
  if (upgradePrice) upgradePrice->gameObject().SetActive(!barFull);
  if (levelText) levelText->gameObject().SetActive(!barFull);
  if (barFull) {
    // Honest and still pressable: a tap answers with a shake rather than silence.
    if (rewardedButton) {
      rewardedButton->gameObject().SetActive(false);
      rewardedButton->interactable = false;
    }
    if (button) button->interactable = true;
    if (animator) animator->SetBool("Clickable", false);
    return;
  }
  if (canMerge && !canClick && !noRw && CanWatchAd()) {
    // The two faces cover the same area, so the main control is switched off while the rewarded
    // one takes the taps.
    if (button) button->interactable = false;
    if (rewardedButton) {
      rewardedButton->gameObject().SetActive(true);
      rewardedButton->interactable = true;
    }
    if (animator) animator->SetBool("Clickable", false);
    if (upgradePrice) upgradePrice->color = kGreyText;
    return;
  }
  if (rewardedButton) {
    rewardedButton->gameObject().SetActive(false);
    rewardedButton->interactable = false;
  }
  if (upgradePrice) upgradePrice->color = canClick ? kWhiteText : kGreyText;
  if (button) button->interactable = canClick;
  if (animator) animator->SetBool("Clickable", canClick);
}

void UpgradeButton::OpenPopup() {
  if (!UIManager::Instance || !progress) return;
  // Works on a copy, so the preview sprite does not alter the stored popUpInfo. The sprite is that
  // of the next level, or the last one in the list once the levels run past it.
  PopUpInfo info = popUpInfo;
  info.iconSprite = Clamped(popUpSprites, progress->level + 1);
  UIManager::Instance->OpenPopup(
      info, [this] { UpgradeProgress(); }, [] {}, progress->name, 0, progress->level + 1, "No thanks", std::nullopt,
      TurretType::Default, 0);
}

void UpgradeButton::UpgradeProgress() {
  if (!CanWatchAd() || !AdManager::Instance || !progress) return;
  // The reward may arrive after this button has been destroyed; the callback tests this reference
  // before using it.
  engine::Ref<UpgradeButton> self(this);
  AdManager::Instance->ShowRewardedVideo({progress->name, [self] {
                                            if (self) self->UpgradeProgressLevel();
                                          }});
}

// The click count starts again from zero at the new level. The icon is refreshed last because it
// is chosen by that level: going from 2 to 3 shows entry 3, the one OpenPopup had previewed.
void UpgradeButton::UpgradeProgressLevel() {
  if (!progress) return;
  progress->level += 1;
  progress->current = 0;
  UpdateIcon();
}

// Does nothing without an iconImage, which CreateUpgradeButton leaves unset.
void UpgradeButton::UpdateIcon() {
  if (iconImage && progress) iconImage->sprite = Clamped(popUpSprites, progress->level);
}

void UpgradeButton::OnBuyClicked() {
  if (barFull) {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    // The earlier shake has to end before the position is read. A second tap in mid-swing would
    // otherwise take a shifted position as the rest, and the button would creep sideways.
    engine::Tweens::Kill("NewGunShake", true);
    const engine::Vec2 rest = rt->anchoredPosition;
    engine::Ref<engine::RectTransform> ref(rt);
    // A head shake: three swings that die away, back at rest.
    engine::Tweens::Value(0, 1, 0.4f,
                          [ref, rest](float t) {
                            // The sine makes three full swings as t goes from 0 to 1, while the
                            // factor 1 - t shrinks them. The offset is 16.5 at t = 1/12, -13.5 at
                            // t = 1/4 and 0 at t = 1.
                            if (ref)
                              ref->anchoredPosition =
                                  rest + engine::Vec2(std::sin(t * 6 * 3.14159265f) * 18 * (1 - t), 0);
                          })
        .SetUnscaled()
        .SetId("NewGunShake");
    // Leaves before the purchase, so a tap on a full bar costs nothing.
    return;
  }
  if (TurretManager::Instance) TurretManager::Instance->OnTurretButtonClicked();
}

void UpgradeButton::OnRewardedClicked() {
  auto* tm = TurretManager::Instance;
  // No advert starts without a free slot for its turret.
  if (!tm || !AdManager::Instance || !tm->IsMergeAreaFree()) return;
  const std::string id = progress && !progress->name.empty() ? progress->name : "add_gun";
  AdManager::Instance->ShowRewardedVideo({id, [] {
                                            auto* m = TurretManager::Instance;
                                            // Looks the manager up and tests for a free slot
                                            // again, since either may have changed while the
                                            // advert ran.
                                            if (m && m->IsMergeAreaFree())
                                              m->CreateTurret(m->levelOfAddGunTurret(), true, TurretType::Default);
                                          }});
}

}  // namespace game

namespace game {

namespace {
engine::Text* Caption(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                      engine::Vec2 size, float fontSize, engine::Color color) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent->transform());
  rt->Pin(anchor, pos, size);
  auto* text = rt->gameObject().AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  return text;
}

// The face fills its parent, so faces made under one root lie exactly over each other.
engine::Button* Face(engine::RectTransform* parent, const char* name, engine::Color color) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent->transform());
  rt->Stretch();
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->shape = engine::Image::Shape::RoundedRect;
  image->cornerRadius = UiStyle::kButtonCorner;
  image->color = color;
  return rt->gameObject().AddComponent<engine::Button>();
}
}  // namespace

UpgradeButton* CreateUpgradeButton(engine::RectTransform* parent) {
  constexpr float kWidth = 440.0f;
  engine::RectTransform* root = engine::CreateUIObject("NewGunButton", &parent->transform());
  // In the row under the merge slots, between the random-turret button and the trash, clear
  // of the banner strip.
  root->Pin({0.5f, 0.0f}, {0.0f, UiStyle::BannerHeight() + 15.0f}, {kWidth, UiStyle::kButtonHeight});

  auto* progress = root->gameObject().AddComponent<UpgradeButtonProgress>();
  // This name is also the advert id that OnRewardedClicked sends for this button.
  progress->name = "new_gun_progress";
  engine::Button* main = Face(root, "Buy", UiStyle::kBlue);
  engine::Button* rewarded = Face(root, "BuyWithAdvert", UiStyle::kPurple);
  Caption(rewarded->gameObject().GetComponent<engine::RectTransform>(), "AdMark", {0.0f, 0.0f}, {14.0f, 12.0f},
          {80.0f, 40.0f}, UiStyle::kLabelSize * 0.8f, UiStyle::kGold)
      ->SetText("AD");
  // Hidden until UpdateClickability finds that an advert can be offered.
  rewarded->gameObject().SetActive(false);

  // The labels stand above both faces so that either face shows them.
  engine::Text* name =
      Caption(root, "Name", {0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 56.0f}, UiStyle::kBodySize * 0.9f, UiStyle::kText);
  // Each label of the foot has its own band: the advert mark at the left (14..94), the price
  // between it and the level, the level at the right (332..428), so they cannot collide.
  engine::Text* price = Caption(root, "Price", {0.0f, 0.0f}, {100.0f, 14.0f}, {228.0f, 66.0f},
                                UiStyle::kHeadingSize * 0.8f, UiStyle::kText);
  // Measured from the right edge of the 440 wide button: 440 - 12 = 428, and 428 - 96 = 332. The
  // price ends at 100 + 228 = 328, which leaves a gap of 4.
  engine::Text* level = Caption(root, "Level", {1.0f, 0.0f}, {-12.0f, 20.0f}, {96.0f, 32.0f},
                                UiStyle::kLabelSize * 0.65f, UiStyle::kGold);
  // Shares the foot with the price and level, which works because UpdateClickability hides those
  // two whenever it shows this note.
  engine::Text* full = Caption(root, "BarFull", {0.5f, 0.0f}, {0.0f, 16.0f}, {400.0f, 60.0f},
                               UiStyle::kLabelSize * 0.9f, UiStyle::kGold);
  full->SetText("BAR FULL: MERGE FIRST");
  for (engine::Text* t : {name, price, level, full}) t->shrinkToFit = true;
  // The note covers most of the foot just when a tap has to reach the Buy face and start the
  // shake, so it must not catch the pointer itself.
  full->raycastTarget = false;
  full->gameObject().SetActive(false);

  auto* button = root->gameObject().AddComponent<UpgradeButton>();
  button->upgradeName = name;
  button->upgradePrice = price;
  button->levelText = level;
  button->button = main;
  button->rewardedButton = rewarded;
  button->animator = root->gameObject().AddComponent<engine::Animator>();
  button->progress = progress;
  button->barFullText = full;
  // The handler holds a checked reference, so a click that comes after the button is destroyed
  // does nothing.
  main->onClick.ConnectForever([ref = engine::Ref<UpgradeButton>(button)] {
    if (ref) ref->OnBuyClicked();
  });
  // Components added after the button's creation miss its OnCreate: tie them up here.
  progress->SetUpgradeButton(button);
  rewarded->onClick.ConnectForever([ref = engine::Ref<UpgradeButton>(button)] {
    if (ref) ref->OnRewardedClicked();
  });
  // Starting text until the first real UpdateVisual call replaces it.
  button->UpdateVisual("NEW GUN", "0", 0);
  return button;
}

}  // namespace game
