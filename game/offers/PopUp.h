#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "game/core/PopUpInfo.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AdManager;
struct PopUpOpening;

/// The one offer window through which every rewarded offer of the game is shown. The popup
/// slot of UIManager decides when it may open and calls Open; the window animates on real time,
/// since game time stands still while it shows. Its claim button shows an advert mark while a
/// rewarded advert is ready and a loading mark while not. Main thread only.
class PopUp final : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> upperSide;
  engine::Ref<engine::Image> upperSideShadow;
  engine::Ref<engine::Text> offerTmp;
  engine::Ref<engine::Text> claimButtonTmp;
  engine::Ref<engine::Text> claimButtonNoRwTmp;
  engine::Ref<engine::Text> extraInfoTmp;
  engine::Ref<engine::Text> popUpLevel;
  /// The badge that holds the level label; hidden with it.
  engine::Ref<engine::GameObject> levelBadge;
  engine::Ref<engine::Text> noThanksButtonTmp;
  engine::Ref<engine::Text> digiTextTmp;
  engine::Ref<engine::GameObject> adImage;
  engine::Ref<engine::GameObject> loadingImage;
  engine::Ref<engine::GameObject> multiplyReward;
  engine::Ref<engine::GameObject> claimButtonRw;
  engine::Ref<engine::GameObject> claimButtonDefault;
  /// The part of the window that scales in.
  engine::Ref<engine::GameObject> window;
  float noThanksDelay = 2.0f;

  // Run-time state.
  std::function<void()> claimCallback;
  std::function<void()> noThanksCallback;
  std::string rewardId;
  bool isRw = false;

  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kNoThanksFadeSeconds = 0.5f;

  /// Shows the offer `info` with its two actions; `lvl` -1 hides the level label, a colour
  /// tints the icon, and digit turrets show their damage next to it.
  void Open(const PopUpInfo& info, std::function<void()> claim, std::function<void()> noThanks, std::string rewardId,
            int lvl, std::string noThanksText, std::optional<engine::Color> color, float dmg, TurretType turretType);
  /// Open with what the popup slot hands over.
  void Open(const PopUpOpening& opening);
  /// The claim buttons: close and run the claim when an advert is ready; without one the window
  /// stays and the claim action (which finds no advert) still runs.
  void OnClaimClick();
  /// The decline button: runs the decline action, then closes.
  void OnNoThanksClick();
  /// Shows the advert mark or the loading mark for whether a rewarded advert is ready now.
  void RefreshAdLook();

  void OnCreate() override;

 private:
  void ListenForAdverts();

  engine::Tween scaleTween_;
  engine::Tween noThanksFade_;
  engine::Ref<AdManager> listening_;
  engine::Subscription adLoaded_;
};

/// Builds the offer window under `parent` (the popup container) in the interface's look and
/// returns it; the window starts hidden inside the container.
PopUp* CreatePopUp(engine::Transform& parent);

}  // namespace game
