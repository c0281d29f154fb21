#include "game/board/UpgradeButton.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButtonProgress.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"

namespace game {

namespace {
constexpr engine::Color kGreyText(0.5f, 0.5f, 0.5f, 1.0f);
constexpr engine::Color kWhiteText(1.0f, 1.0f, 1.0f, 1.0f);

const std::string& Clamped(const std::vector<std::string>& list, int index) {
  static const std::string none;
  if (list.empty()) return none;
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

void UpgradeButton::Awake() {
  if (progress) progress->SetUpgradeButton(this);
  if (rewardedButton) rewardedButton->onClick.ConnectForever([this] { OnRewardedClicked(); });
}

void UpgradeButton::UpdateVisual(const std::string& name, const std::string& price, int lvl) {
  if (upgradeName) upgradeName->SetText(name);
  if (upgradePrice) upgradePrice->SetText(pricePrefix + price);
  if (levelText) levelText->SetText("LEVEL " + std::to_string(lvl + 1));
}

bool UpgradeButton::CanWatchAd() const { return AdManager::Instance && AdManager::Instance->IsRewardedAvailable(); }

void UpgradeButton::UpdateClickability(bool canClick, bool canMerge) {
  engine::Log::Info("Can click: {}", canClick ? "True" : "False");
  if (canMerge && !canClick && !noRw && CanWatchAd()) {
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
  PopUpInfo info = popUpInfo;
  info.iconSprite = Clamped(popUpSprites, progress->level + 1);
  UIManager::Instance->OpenPopup(info, [this] { UpgradeProgress(); }, [] {}, progress->name, 0, progress->level + 1,
                                 "No thanks", std::nullopt, TurretType::Default, 0);
}

void UpgradeButton::UpgradeProgress() {
  if (!CanWatchAd() || !AdManager::Instance || !progress) return;
  engine::Ref<UpgradeButton> self(this);
  AdManager::Instance->ShowRewardedVideo({progress->name, [self] {
                                            if (self) self->UpgradeProgressLevel();
                                          }});
}

void UpgradeButton::UpgradeProgressLevel() {
  if (!progress) return;
  progress->level += 1;
  progress->current = 0;
  UpdateIcon();
}

void UpgradeButton::UpdateIcon() {
  if (iconImage && progress) iconImage->sprite = Clamped(popUpSprites, progress->level);
}

void UpgradeButton::OnRewardedClicked() {
  auto* tm = TurretManager::Instance;
  if (!tm || !AdManager::Instance || !tm->IsMergeAreaFree()) return;
  const std::string id = progress && !progress->name.empty() ? progress->name : "add_gun";
  AdManager::Instance->ShowRewardedVideo({id, [] {
                                            auto* m = TurretManager::Instance;
                                            if (m && m->IsMergeAreaFree())
                                              m->CreateTurret(m->levelOfAddGunTurret(), true, TurretType::Default);
                                          }});
}

}  // namespace game
