/*
 * Builds the offer window once and refills it for each offer. CreatePopUp makes the widgets,
 * stores them in the PopUp's fields and wires the presses; Open then overwrites texts, colours,
 * callbacks and reward id, and starts the two animations. A press reports to analytics under the
 * stored reward id and runs the stored callback. The advert marks follow the ad manager's load
 * event and are refreshed again on each opening.
 */
#include "game/offers/PopUp.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using ui::Fill;
using ui::Pinned;
using ui::Spin;
using ui::Stretched;
using RewardState = AnalyticsManager::RewardState;

// Used for the debug line in Open; a value outside the enum gives "?".
const char* TurretTypeName(TurretType type) {
  switch (type) {
    case TurretType::Default: return "Default";
    case TurretType::DigitAddition: return "DigitAddition";
    case TurretType::DigitMultiplication: return "DigitMultiplication";
    case TurretType::DestructMissile: return "DestructMissile";
    case TurretType::DestructMiniGun: return "DestructMiniGun";
  }
  return "?";
}

// Every claim goes through the ad manager: without one, no advert can pay.
bool RewardedAvailable() { return AdManager::Instance && AdManager::Instance->IsRewardedAvailable(); }

void Report(RewardState state, const std::string& rewardId) {
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->RewardedEvent(state, rewardId);
}

// Offers bring their own colours, light or dark: the words on them must read either way.
Color InkOn(Color ground) {
  // The weights sum to 1, so the result runs from 0 to 1 for channels in that range. Pure yellow
  // gives 0.93 and takes kTextDark; pure blue gives 0.07 and takes kText.
  const float luminance = 0.2126f * ground.r + 0.7152f * ground.g + 0.0722f * ground.b;
  return luminance > 0.6f ? UiStyle::kTextDark : UiStyle::kText;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void PopUp::OnCreate() {
  ListenForAdverts();
  RefreshAdLook();
}

void PopUp::ListenForAdverts() {
  // The ad manager may come up after the interface (and come back after a restart of the game).
  AdManager* ads = AdManager::Instance;
  // Open calls this each time, so a manager already listened to is left alone; a new one replaces
  // both the reference and the subscription.
  if (!ads || listening_.get() == ads) return;
  listening_ = ads;
  adLoaded_ = ads->OnRewardedLoadEvent.Connect([this] { RefreshAdLook(); });
}

void PopUp::RefreshAdLook() {
  const bool ready = RewardedAvailable();
  SetActive(adImage, ready);
  SetActive(loadingImage, !ready);
}

void PopUp::Open(const PopUpOpening& o) {
  // The callbacks and strings are passed by value, so the window keeps its own copies and does not
  // depend on the opening afterwards.
  Open(o.info, o.onClaim, o.onNoThanks, o.rewardId, o.lvl, o.noThanksText, o.color, o.dmg, o.turretType);
}

void PopUp::Open(const PopUpInfo& info, std::function<void()> claim, std::function<void()> noThanks,
                 std::string offerRewardId, int lvl, std::string noThanksText, std::optional<engine::Color> color,
                 float dmg, TurretType turretType) {
  // An offer without a colour resets the icon to white, or the tint of the previous offer would
  // remain.
  if (icon) icon->color = color.value_or(Color::White());

  engine::Log::Debug("Turret type: {}", TurretTypeName(turretType));
  if (digiTextTmp) {
    // Digit turrets show their sign and damage: 2.5 becomes "+2.5" for addition and "x2.5" for
    // multiplication. For other types the label is switched off, since an earlier offer may have
    // left it on.
    const bool digit = turretType == TurretType::DigitAddition || turretType == TurretType::DigitMultiplication;
    digiTextTmp->gameObject().SetActive(digit);
    if (digit) digiTextTmp->SetText(fmt::format("{}{}", turretType == TurretType::DigitAddition ? "+" : "x", dmg));
  }

  if (icon) icon->sprite = info.iconSprite;
  if (background) background->color = info.bg;
  if (upperSide) upperSide->color = info.upperSide;
  if (upperSideShadow) upperSideShadow->color = info.upperSideShadow;
  if (offerTmp) {
    offerTmp->SetText(info.offerText);
    // The offer text lies on the header and the extra text on the card, so each takes its ink from
    // its own ground.
    offerTmp->color = InkOn(info.upperSide);
  }
  if (claimButtonTmp) claimButtonTmp->SetText(info.claimText);
  if (claimButtonNoRwTmp) claimButtonNoRwTmp->SetText(info.claimText);
  if (extraInfoTmp) {
    extraInfoTmp->SetText(info.extraInfo);
    extraInfoTmp->color = InkOn(info.bg);
  }

  // Stored before the rest of the method needs it: the multiply badge and the offered report below
  // both read the new id.
  rewardId = std::move(offerRewardId);
  claimCallback = std::move(claim);
  noThanksCallback = std::move(noThanks);
  if (noThanksButtonTmp) {
    // The way out appears only once the offer has been seen.
    noThanksFade_.Kill();
    noThanksButtonTmp->SetText(std::move(noThanksText));
    // Made transparent at once, because the tween waits for its delay before fading; otherwise the
    // label would be readable from the start. With a delay of 2 seconds and a fade of 0.5, it is
    // fully white after 2.5 seconds.
    noThanksButtonTmp->color = Color::White().WithAlpha(0.0f);
    // The tween's functions hold a reference they can test, so a label that has gone is skipped
    // rather than written to.
    engine::Ref<Text> label(noThanksButtonTmp.get());
    noThanksFade_ = engine::Tweens::To([label] { return label ? label->color : Color::White(); },
                                       [label](Color c) {
                                         if (label) label->color = c;
                                       },
                                       Color::White(), kNoThanksFadeSeconds)
                        .SetEase(engine::Ease::Linear)
                        .SetDelay(noThanksDelay)
                        .SetUnscaled()
                        .SetTarget(noThanksButtonTmp.get());
  }

  // The badge's text is fixed when the window is built; only its visibility depends on the offer.
  SetActive(multiplyReward, rewardId == "offline_income");
  if (popUpLevel) {
    SetActive(levelBadge, lvl != -1);
    // Levels count from 0 inside the game and from 1 on screen, so 4 reads "lvl 5".
    if (lvl != -1) popUpLevel->SetText(fmt::format("lvl {}", lvl + 1));
  }

  if (window) {
    // A tween left from the previous opening would go on writing the scale against the new one.
    // Width and height restart from 0, and OutBack carries them slightly past full size before
    // they settle.
    scaleTween_.Kill();
    window->transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
    scaleTween_ = engine::Tweens::Scale(window->transform(), engine::Vec3(1.0f), kOpenSeconds)
                      .SetEase(engine::Ease::OutBack)
                      .SetUnscaled();
  }

  isRw = true;
  Report(RewardState::offered, rewardId);
  // Both claim buttons occupy the same place on the card, so exactly one of them may be active.
  SetActive(claimButtonRw, true);
  SetActive(claimButtonDefault, false);
  // The window was built long before this offer; show whether an advert is ready now.
  ListenForAdverts();
  RefreshAdLook();
}

void PopUp::OnClaimClick() {
  // Closed before the claim runs, since the claim may open another offer in this same window.
  if (RewardedAvailable() && UIManager::Instance) UIManager::Instance->ClosePopup();
  Report(RewardState::claimTapped, rewardId);
  // Finished rather than frozen: without an advert the window stays, and must stay whole.
  scaleTween_.Kill(true);
  // Kept aside: the claim may open the next offer, which replaces the callbacks.
  if (auto claim = claimCallback) claim();
}

void PopUp::OnNoThanksClick() {
  Report(RewardState::noThanks, rewardId);
  // Stopping halfway is enough here, as the window is about to close and Open sets the scale
  // afresh.
  scaleTween_.Kill();
  // Unlike a claim, the decline action runs while the window is still open. The local copy keeps
  // the function alive if the action replaces the stored callback.
  if (auto noThanks = noThanksCallback) noThanks();
  if (UIManager::Instance) UIManager::Instance->ClosePopup();
}

// ---- The window's scene data

namespace {

// Makes a face pressable and passes the popup to the action. The popup is looked up at each press,
// so nothing runs once it has gone.
template <class F>
void OnClick(Image* face, engine::Ref<PopUp> popUp, F action) {
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->onClick.ConnectForever([popUp, action] {
    if (PopUp* p = popUp.get()) action(*p);
  });
}

// Tall enough to hold the decline under the claim button, inside the card.
constexpr Vec2 kCardSize{UiStyle::kCardWidth, 1160.0f};
constexpr float kHeaderHeight = 220.0f;
constexpr Vec2 kClaimSize{640.0f, 170.0f};
constexpr float kAdMarkSize = 96.0f;

// A claim button: the face, its label, and room on the left for the advert mark.
Text* ClaimButton(PopUp& popUp, RectTransform* card, const std::string& name, Color color, float labelInset,
                  engine::Ref<engine::GameObject>& slot) {
  // Name, colour and label inset differ between the two claim buttons, while the position and size
  // are shared, so switching them does not move the button.
  RectTransform* rt = Pinned(name, card, {0.5f, 0.0f}, {0, 110}, kClaimSize);
  OnClick(Fill(rt, color, Image::Shape::RoundedRect, UiStyle::kButtonCorner), engine::Ref<PopUp>(&popUp),
          [](PopUp& p) { p.OnClaimClick(); });
  RectTransform* labelRect = engine::CreateUIObject("Label", &rt->transform());
  labelRect->Stretch(labelInset, 0, 0, 0);
  // Hands the button's object back through the slot, so that Open can switch it on and off, while
  // the label is the return value.
  slot = &rt->gameObject();
  return ui::Label(labelRect, "", UiStyle::kBodySize, UiStyle::kText);
}

}  // namespace

PopUp* CreatePopUp(engine::Transform& parent) {
  RectTransform* root = engine::CreateUIObject("PopUp", &parent);
  root->Stretch();
  PopUp* popUp = root->gameObject().AddComponent<PopUp>();
  engine::Ref<PopUp> self(popUp);

  // Everything that scales in, the decline at the foot of the card included.
  RectTransform* window = Pinned("Window", root->transform(), {0.5f, 0.5f}, {0, 40}, {kCardSize.x, kCardSize.y});
  // Open scales this object, so the shadow, the card and the decline button, all placed under it,
  // grow together.
  popUp->window = &window->gameObject();

  // A soft shadow under the card lifts it off the shade.
  Image* shadow0 =
      Fill(Pinned("Shadow", window, {0.5f, 0.5f}, {0, -30}, {kCardSize.x + 160, kCardSize.y + 160}), Color::White());
  shadow0->sprite = "soft_shadow";
  // The shadow is 160 units wider and higher than the card, so it must not catch presses meant for
  // what lies around it.
  shadow0->raycastTarget = false;
  RectTransform* card = Stretched("Card", window);
  popUp->background = Fill(card, UiStyle::kPanel);

  // As large as the header but 16 units lower, so a strip of that height shows beneath it.
  RectTransform* shadow = Pinned("UpperSideShadow", card, {0.5f, 1.0f}, {0, -16}, {kCardSize.x, kHeaderHeight});
  popUp->upperSideShadow = Fill(shadow, UiStyle::kInk);
  RectTransform* header = Pinned("UpperSide", card, {0.5f, 1.0f}, {0, 0}, {kCardSize.x, kHeaderHeight});
  popUp->upperSide = Fill(header, UiStyle::kPanelLight);
  popUp->offerTmp = ui::Label(Stretched("Offer", header, 30), "", UiStyle::kHeadingSize, UiStyle::kText);
  popUp->offerTmp->wordWrap = true;

  // A soft disc behind the icon, so that light icons still stand out on light cards.
  Image* halo = Fill(Pinned("IconHalo", card, {0.5f, 0.5f}, {0, 130}, {340, 340}), UiStyle::kInk.WithAlpha(0.08f),
                     Image::Shape::Circle);
  halo->raycastTarget = false;
  RectTransform* iconRect = Pinned("Icon", card, {0.5f, 0.5f}, {0, 130}, {260, 260});
  popUp->icon = Fill(iconRect, Color::White());
  // The level badge and the digits are children of the icon's rect and are placed from its edges,
  // so they move with the icon.
  RectTransform* badge = Pinned("Level", iconRect, {0.5f, 0.0f}, {0, -40}, {220, 80});
  Fill(badge, UiStyle::kInk, Image::Shape::RoundedRect, 40);
  popUp->levelBadge = &badge->gameObject();
  popUp->popUpLevel = ui::Label(Stretched("Label", badge), "", UiStyle::kLabelSize, UiStyle::kGold);
  RectTransform* digits = Pinned("Digits", iconRect, {1.0f, 1.0f}, {40, 10}, {240, 110});
  popUp->digiTextTmp = ui::Label(digits, "", UiStyle::kHeadingSize, UiStyle::kGold);

  RectTransform* extra = Pinned("ExtraInfo", card, {0.5f, 0.5f}, {0, -120}, {820, 120});
  popUp->extraInfoTmp = ui::Label(extra, "", UiStyle::kHeadingSize, UiStyle::kText);
  popUp->extraInfoTmp->sprites = {"coin"};
  // An offer that explains itself takes two lines; it shrinks rather than run off the card.
  popUp->extraInfoTmp->shrinkToFit = true;

  RectTransform* multiply = Pinned("MultiplyReward", card, {0.5f, 0.5f}, {0, -215}, {460, 64});
  Fill(multiply, UiStyle::kGold, Image::Shape::RoundedRect, 32);
  Text* multiplied = ui::Label(Stretched("Label", multiply), "", UiStyle::kLabelSize, UiStyle::kTextDark);
  multiplied->SetText("3X WITH A VIDEO");
  multiplied->shrinkToFit = true;
  popUp->multiplyReward = &multiply->gameObject();

  // The label is inset by 96 + 40 = 136 units, the advert mark's size plus its offset from the
  // left edge.
  popUp->claimButtonTmp =
      ClaimButton(*popUp, card, "ClaimRw", UiStyle::kPurple, kAdMarkSize + 40, popUp->claimButtonRw);
  // Read back from the slot that ClaimButton has just filled, so this must follow that call.
  RectTransform* rwFace = popUp->claimButtonRw->GetComponent<RectTransform>();
  RectTransform* ad = Pinned("AdImage", rwFace, {0.0f, 0.5f}, {40, 0}, {kAdMarkSize, kAdMarkSize * 0.72f});
  // The marks lie on top of the button's face and let presses through, so a tap on a mark still
  // claims.
  Fill(ad, UiStyle::kText, Image::Shape::RoundedRect, 18)->raycastTarget = false;
  Image* play = Fill(Pinned("Play", ad, {0.5f, 0.5f}, {4, 0}, {34, 34}), UiStyle::kPurple);
  play->sprite = "play";
  play->raycastTarget = false;
  popUp->adImage = &ad->gameObject();
  // Shares the advert mark's anchor and offset, because RefreshAdLook shows one mark in place of
  // the other.
  RectTransform* loading =
      Pinned("LoadingImage", rwFace, {0.0f, 0.5f}, {40, 0}, {kAdMarkSize * 0.8f, kAdMarkSize * 0.8f});
  Image* spinner = Fill(loading, UiStyle::kText, Image::Shape::Circle);
  spinner->raycastTarget = false;
  Spin(spinner);
  popUp->loadingImage = &loading->gameObject();

  popUp->claimButtonNoRwTmp = ClaimButton(*popUp, card, "Claim", UiStyle::kGreen, 0, popUp->claimButtonDefault);
  popUp->claimButtonDefault->SetActive(false);

  // Below the card, on the dark shade, where the white decline text reads.
  RectTransform* noThanks = Pinned("NoThanks", window->transform(), {0.5f, 0.0f}, {0, 12}, {520, 90});
  // A fully clear face draws nothing but gives the decline button an area to press that is larger
  // than its words.
  OnClick(Fill(noThanks, Color::Clear()), self, [](PopUp& p) { p.OnNoThanksClick(); });
  popUp->noThanksButtonTmp = ui::Label(Stretched("Label", noThanks), "", UiStyle::kBodySize, Color::White());
  return popUp;
}

}  // namespace game
