/*
 * Drives one card of the level-up screen, from building its widgets to paying out the tap on it.
 * CreateIncrementPopup lays the card out and stores its parts in the fields; Initialize then binds
 * an upgrade, fills the texts and colours and clears the marks. A tap goes to OnClicked, which
 * gives the free pick or asks for a rewarded advert, depending on isInitialClicked. That flag is
 * static, so one card's tap changes what the next tap on another card does. UnlockRwIcons uses the
 * card's own claimed flag to choose its mark afterwards.
 */
#include "game/progression/IncrementPopup.h"

#include <fmt/format.h>

#include "engine/core/ColorUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"
#include "game/offers/Reward.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

bool IncrementPopup::isInitialClicked = false;
// The shared flag of the first card click.
static engine::StaticReset resetIncrementPopup([] { IncrementPopup::isInitialClicked = false; });

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using ui::Fill;
using ui::Label;
using ui::Pinned;
using ui::Stretched;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Picks the text colour by the ground's brightness, weighting green highest as the eye does. Pure
// green gives 0.7152, above 0.6, and takes dark text; pure red gives 0.2126 and takes the light
// one.
Color InkOn(Color ground) {
  const float luminance = 0.2126f * ground.r + 0.7152f * ground.g + 0.0722f * ground.b;
  return luminance > 0.6f ? UiStyle::kTextDark : UiStyle::kText;
}

// The value at a level of the upgrade's table, as the card shows it.
std::string Shown(IncrementType type, double v) {
  // Tables hold plain numbers and the unit is added here: 1.5 shows as "1.50s" for DropSpeed and
  // "x1.50" for IncreaseDmg, while 0.25 shows as "25%" for the chance and income upgrades.
  switch (type) {
    case IncrementType::DropSpeed: return fmt::format("{:.2f}s", v);
    case IncrementType::IncreaseDmg: return fmt::format("x{:.2f}", v);
    case IncrementType::OfflineIncome:
    case IncrementType::StunBullet:
    case IncrementType::Ricochet:
    case IncrementType::Lightning:
    case IncrementType::Clone: return fmt::format("{:.0f}%", v * 100);
  }
  // Reached only by a number outside the enumeration. The switch has no default, so a compiler can
  // warn when a new upgrade lacks a case.
  return fmt::format("{}", v);
}

// A mark for each upgrade on its icon, in glyphs the interface font has.
const char* Glyph(IncrementType type) {
  switch (type) {
    case IncrementType::DropSpeed: return "\u00BB";
    case IncrementType::OfflineIncome: return "$";
    case IncrementType::StunBullet: return "\u2744";
    case IncrementType::Ricochet: return "\u21BA";
    case IncrementType::IncreaseDmg: return "+";
    case IncrementType::Lightning: return "\u26A1";
    case IncrementType::Clone: return "\u00D72";
  }
  return "?";
}

}  // namespace

// Levels are stored from 0 and shown from 1: a new upgrade with level 0 reads "LVL 1".
std::string IncrementPopup::LevelText(const Increment& increment) {
  return "LVL " + std::to_string(increment.level + 1);
}

// Gives the value now and after one more level. With a DropSpeed table of 2.0 and 1.5, level 0
// reads 2.00s to 1.50s; at level 1 both sides read 1.50s, since CurrentValue clamps to the table's
// end. An unknown id or an empty table gives an empty text.
std::string IncrementPopup::ValueText(const Increment& increment) {
  auto type = ParseIncrementType(increment.id.str());
  if (!type || increment.levelValues.empty()) return "";
  // The next level is tried on a copy, so asking for the text never raises the player's own level.
  Increment next = increment;
  ++next.level;
  return Shown(*type, increment.CurrentValue()) + " \u2192 " + Shown(*type, next.CurrentValue());
}

// Keeps the pointer, not a copy, so the upgrade must outlive its time on the card. With null the
// card still opens and resets its marks, but the old texts stay and OnClicked ignores taps.
void IncrementPopup::Initialize(Increment* increment) {
  currentIncrement = increment;
  // An opening animation still running from an earlier call would fight the new one over the
  // scale.
  scaleTween_.Kill();
  transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
  scaleTween_ =
      engine::Tweens::Scale(transform(), engine::Vec3(1.0f), kOpenSeconds).SetEase(engine::Ease::OutBack).SetUnscaled();
  if (increment) {
    if (nameTmp) nameTmp->SetText(increment->displayName.str());
    if (infoTmp) infoTmp->SetText(increment->info.str());
    if (levelTmp) levelTmp->SetText(LevelText(*increment));
    if (valueTmp) valueTmp->SetText(ValueText(*increment));
    if (incrementIcon) incrementIcon->sprite = increment->id.str();
    // The glyph has no field of its own; it is found as the text below the icon, where
    // CreateIncrementPopup puts it. An id that does not parse leaves the former glyph standing.
    if (auto type = ParseIncrementType(increment->id.str()); type && incrementIcon)
      if (auto* glyph = incrementIcon->GetComponentInChildren<Text>()) glyph->SetText(Glyph(*type));
    // A colour text that does not parse leaves the former ground and ink together, so the words
    // still match what is behind them.
    if (auto color = engine::ColorUtility::TryParseHtmlString(increment->bgColor.str())) {
      for (Image* image : {iconBgColored.get(), rwBgColored.get(), upperSideColored.get()})
        if (image) image->color = *color;
      // The upgrades bring their own colours, light or dark: the words on them must read.
      const Color ink = InkOn(*color);
      if (nameTmp) nameTmp->color = ink;
      if (rwText) rwText->color = ink;
    }
  }
  SetActive(claimedObject, false);
  SetActive(rwIcon, false);
  SetActive(freeMark, true);
  claimed = false;
  // Reopens the free pick for the whole screen, not just this card. The cards of a screen must
  // therefore all be initialised before the first tap; a later call would give a second free pick.
  isInitialClicked = false;
}

void IncrementPopup::OnClicked() {
  LevelUpProgressManager* manager = LevelUpProgressManager::Instance;
  const auto type = currentIncrement ? ParseIncrementType(currentIncrement->id.str()) : std::nullopt;
  // Without a manager or a known upgrade the tap ends here, before the shared flag is touched, so
  // the free pick is not used up.
  if (!manager || !type) return;
  if (!isInitialClicked) {
    // The second argument tells the free pick (true) from the advert pick (false).
    manager->IncreaseLevel(*type, true);
    SetActive(claimedObject, true);
    isInitialClicked = true;
    claimed = true;
    // The texts are written again only after IncreaseLevel; written before it, they would show the
    // level from before the pick.
    if (levelTmp) levelTmp->SetText(LevelText(*currentIncrement));
    if (valueTmp) valueTmp->SetText(ValueText(*currentIncrement));
    if (UIManager::Instance) UIManager::Instance->ShowIncrementalContinue(currentIncrement->id.str());
    return;
  }
  if (!AdManager::Instance) return;
  // The advert's callback runs later, when this card may hold another upgrade or be gone. It
  // carries only the type by value and looks both managers up again.
  const IncrementType chosen = *type;
  // Without an advert ready nothing happens and the screen stays open.
  AdManager::Instance->ShowRewardedVideo(Reward("rw_increment_" + currentIncrement->id.str(), [chosen] {
    if (LevelUpProgressManager::Instance) LevelUpProgressManager::Instance->IncreaseLevel(chosen, false);
    if (UIManager::Instance) UIManager::Instance->CloseIncrementalPopup();
  }));
}

// The three marks share one place at the card's foot, so the free mark has to go before another
// can be read there. The claimed card keeps its "TAKEN" mark and gets no advert mark.
void IncrementPopup::UnlockRwIcons() {
  SetActive(freeMark, false);
  SetActive(rwIcon, !claimed);
}

IncrementPopup* CreateIncrementPopup(RectTransform& parent, Vec2 position, Vec2 size) {
  RectTransform* root = Pinned("IncrementCard", parent.transform(), {0.5f, 0.5f}, position, size);
  IncrementPopup* card = root->gameObject().AddComponent<IncrementPopup>();
  engine::Ref<IncrementPopup> self(card);

  Image* face = Fill(Stretched("Card", root), UiStyle::kPanel);
  face->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([self] {
    if (self) self->OnClicked();
  });
  const float w = size.x;
  // The rows below are placed from this height: icon disc at -170, level at -345, value at -425
  // and info at -495. Changing it moves them together, but not the marks, which hang from the
  // bottom edge.
  constexpr float kHeader = 150.0f;
  RectTransform* header = Pinned("UpperSide", root, {0.5f, 1.0f}, {0, 0}, {w, kHeader});
  card->upperSideColored = Fill(header, UiStyle::kPanelLight);
  // The coloured shapes give up raycasts so that a tap on them reaches the button on "Card", which
  // fills the whole card.
  card->upperSideColored->raycastTarget = false;
  card->nameTmp = Label(Stretched("Name", header, 14), "", UiStyle::kLabelSize, UiStyle::kTextDark);
  card->nameTmp->wordWrap = true;

  RectTransform* iconBg = Pinned("IconBg", root, {0.5f, 1.0f}, {0, -kHeader - 20}, {160, 160});
  card->iconBgColored = Fill(iconBg, UiStyle::kPanelLight, Image::Shape::Circle);
  card->iconBgColored->raycastTarget = false;
  RectTransform* iconRect = Pinned("Icon", iconBg, {0.5f, 0.5f}, {0, 0}, {110, 110});
  card->incrementIcon = Fill(iconRect, UiStyle::kInk.WithAlpha(0.25f), Image::Shape::Circle);
  card->incrementIcon->raycastTarget = false;
  // Must stay a child of the icon, or Initialize no longer finds it to write the upgrade's glyph.
  Label(Stretched("Glyph", iconRect), "", UiStyle::kHeadingSize, UiStyle::kText);

  RectTransform* level = Pinned("Level", root, {0.5f, 1.0f}, {0, -kHeader - 195}, {220, 70});
  Fill(level, UiStyle::kInk, Image::Shape::RoundedRect, 35)->raycastTarget = false;
  card->levelTmp = Label(Stretched("Label", level), "", UiStyle::kLabelSize, UiStyle::kGold);

  card->valueTmp = Label(Pinned("Value", root, {0.5f, 1.0f}, {0, -kHeader - 275}, {w - 20, 60}), "",
                         UiStyle::kLabelSize * 0.9f, UiStyle::kGreen);
  card->infoTmp = Label(Pinned("Info", root, {0.5f, 1.0f}, {0, -kHeader - 345}, {w - 40, 140}), "",
                        UiStyle::kLabelSize * 0.8f, UiStyle::kText);
  card->infoTmp->wordWrap = true;

  // The free pick's mark, and the advert mark of the cards a rewarded second pick can take.
  RectTransform* taken = Pinned("Claimed", root, {0.5f, 0.0f}, {0, 40}, {w - 50, 100});
  Fill(taken, UiStyle::kGreen, Image::Shape::RoundedRect, 50)->raycastTarget = false;
  Label(Stretched("Label", taken), "TAKEN \u2713", UiStyle::kLabelSize, UiStyle::kTextDark);
  card->claimedObject = &taken->gameObject();
  RectTransform* rw = Pinned("RwIcon", root, {0.5f, 0.0f}, {0, 40}, {w - 50, 100});
  card->rwBgColored = Fill(rw, UiStyle::kPurple, Image::Shape::RoundedRect, 50);
  card->rwBgColored->raycastTarget = false;
  Image* play = Fill(Pinned("Play", rw, {0.0f, 0.5f}, {22, 0}, {40, 40}), UiStyle::kText);
  play->sprite = "play";
  play->raycastTarget = false;
  // Shifted 30 units right of the centre and narrowed to leave room for the play sign at the left
  // edge.
  card->rwText = Label(Pinned("Label", rw, {0.5f, 0.5f}, {30, 0}, {w - 140, 90}), "AD PICK",
                       UiStyle::kLabelSize * 0.85f, UiStyle::kText);
  card->rwIcon = &rw->gameObject();
  RectTransform* free = Pinned("Free", root, {0.5f, 0.0f}, {0, 40}, {w - 50, 100});
  Fill(free, UiStyle::kGreen.WithAlpha(0.25f), Image::Shape::RoundedRect, 50)->raycastTarget = false;
  Label(Stretched("Label", free), "FREE", UiStyle::kLabelSize, UiStyle::kGreen);
  card->freeMark = &free->gameObject();
  // Only the free mark starts visible, the same state Initialize restores for each new screen.
  taken->gameObject().SetActive(false);
  rw->gameObject().SetActive(false);
  return card;
}

}  // namespace game
