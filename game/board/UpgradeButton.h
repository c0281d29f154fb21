#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/PopUpInfo.h"

namespace engine {
class Animator;
class RectTransform;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UpgradeButtonProgress;

/// The "NEW GUN" button: name, price and level of the next turret; grey when the player cannot
/// pay, and a rewarded control in its place when an advert could pay instead. Main thread only.
class UpgradeButton final : public engine::Behaviour {
 public:
  static constexpr const char* pricePrefix = "<size=70%>$<size=100%>";

  // Scene data.
  engine::Ref<engine::Text> upgradeName;
  engine::Ref<engine::Text> upgradePrice;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> rewardedButton;
  engine::Ref<engine::Animator> animator;
  bool noRw = false;
  PopUpInfo popUpInfo;
  std::vector<std::string> popUpSprites;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<UpgradeButtonProgress> progress;
  /// Shown instead of the price while every merge slot holds a token.
  engine::Ref<engine::Text> barFullText;
  /// Whether the last refresh found every merge slot taken.
  bool barFull = false;

  void UpdateVisual(const std::string& name, const std::string& price, int lvl);
  void UpdateClickability(bool canClick, bool canMerge);
  bool CanWatchAd() const;
  void OpenPopup();
  void UpgradeProgress();
  void UpgradeProgressLevel();
  void UpdateIcon();
  /// The rewarded control's action (bound by the scene): the next turret for an advert
  /// instead of coins.
  void OnRewardedClicked();
  /// The main control's action: buys through TurretManager::Instance, or, with the bar full,
  /// shakes the button and its "merge first" note instead.
  void OnBuyClicked();

  void OnCreate() override;
};

/// Builds the "NEW GUN" button under `parent` (a canvas element), centred above the banner
/// strip, with its price, level, the rewarded face and its click progress; the main control
/// buys through TurretManager::Instance. Hand the result to TurretManager::upgradeButton.
UpgradeButton* CreateUpgradeButton(engine::RectTransform* parent);

}  // namespace game
