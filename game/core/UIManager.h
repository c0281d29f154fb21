#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "game/core/PopUpInfo.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

enum class PanelNames : int { MainMenu = 0, InGame = 1, GameWin = 2, GameLose = 3, LoadingScreen = 4 };

/// A panel object and the set-up callbacks run each time it opens.
struct UIPanelAndSetup {
  engine::Ref<engine::GameObject> UIPanel;
  std::vector<std::function<void()>> UIPanelSetup;
};
using UIPanels = std::map<PanelNames, UIPanelAndSetup>;

/// Everything the offer window is opened with once the popup slot lets it show.
struct PopUpOpening {
  PopUpInfo info;
  std::function<void()> onClaim;
  std::function<void()> onNoThanks;
  std::string rewardId;
  int lvl = -1;
  std::string noThanksText = "No Thanks";
  std::optional<engine::Color> color;
  TurretType turretType = TurretType::Default;
  float dmg = 0.0f;
};

/// One choice card of the level-up screen, as the screen drives it: shown with the id of the
/// increment it offers, and told when the free pick is made so that it shows its advert mark.
struct IncrementCard {
  std::function<void(const std::string& incrementId)> Initialize;
  std::function<void()> UnlockRwIcons;
};

/// The screen-space interface around the play field: money counter and currency icon, the
/// named panels, the options drawer with the sound and vibration switches, the curtain of scene
/// reloads and stage changes, the single popup slot and the level-up screen. The slot lets one
/// popup or level-up screen up at a time, holds a popup back while a turret is dragged, and
/// stops game time while either shows. An instance made with `isSingleton` becomes `Instance`
/// and survives scene loads. Main thread only.
class UIManager final : public engine::Behaviour {
 public:
  static UIManager* Instance;
  /// Curtain positions: off screen on the right (rest), and the length of one move.
  static constexpr float kCurtainRest = 660.0f;
  static constexpr float kDrawerOpenHeight = 200.0f;
  static constexpr float kDrawerClosedHeight = 45.0f;

  /// Whether a turret is being dragged (the drag's shared flag); installed by the composition
  /// root, none means "never". Process-wide.
  static void SetTurretMovingTest(bool (*test)());
  /// Called whenever a popup closes, so that a due interstitial waits (the ad manager's
  /// postponement); installed by the composition root. Process-wide.
  static void SetPopUpClosedHook(void (*hook)());

  explicit UIManager(bool isSingleton = true) : isSingleton(isSingleton) {}

  // Scene data.
  bool isSingleton;
  bool debug = false;
  UIPanels UIPanelsDictionary;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Image> currencyImage;
  engine::Ref<engine::Image> Sound;
  engine::Ref<engine::Image> Vibration;
  std::string SoundOn = "sound_on", SoundOff = "sound_off";
  std::string VibrationOn = "vibration_on", VibrationOff = "vibration_off";
  engine::Ref<engine::RectTransform> optionsContainer;
  /// Shown inside the drawer only while it is open.
  engine::Ref<engine::GameObject> optionsContent;
  engine::Ref<engine::GameObject> bgDarkButton;
  /// The main menu's first-run hint, shown only to a player who has barely played.
  engine::Ref<engine::GameObject> firstRunHint;
  engine::Ref<engine::RectTransform> sceneTransitionRectTransform;
  engine::Ref<engine::Image> banner;
  /// The offer window: opens the popup with what the slot hands it.
  std::function<void(const PopUpOpening&)> popUp;
  engine::Ref<engine::GameObject> popUpParent;
  engine::Ref<engine::GameObject> levelUpPopupScreen;
  engine::Ref<engine::GameObject> incrementalContinue;
  /// Where the level-up cards stand on the screen.
  engine::Ref<engine::RectTransform> levelUpCards;
  std::vector<IncrementCard> popups;
  /// The tween animations by id ("GameWonOpen", ...): each makes its tween afresh.
  std::map<std::string, std::function<void()>> tweenAnimations;

  // Run-time state.
  bool isOptionsOpen = false;
  engine::Sequence transition;
  bool isPopUpOpen = false;
  std::vector<std::string> popUpIncrements;
  bool isSkillOpen = false;
  bool gameWonOpen = false;
  bool gameLoseOpen = false;
  /// Input to the level-end button is refused while a scene loads.
  bool canCheckForInput = true;

  // Panels.
  void OpenPanel(PanelNames panelName, bool closeOtherPanels);
  /// Opens without closing others; nothing at all when the panel is already active.
  void OpenPanel(PanelNames panelName);
  void OpenPanel(const std::vector<PanelNames>& names, bool closeOtherPanels);
  /// Closes the others at once when asked, and opens the panel after `delay` game seconds.
  void OpenPanel(PanelNames panelName, bool closeOtherPanels, float delay);
  void ClosePanel(PanelNames panelName);
  void CloseAllPanels();
  bool IsPanelOpen(PanelNames panelName) const;

  // Money and currency.
  void UpdateCoinsText();
  void SetCurrencyIcon();
  void CoinIncreaseAnimation();

  // Popups.
  /// Shows the offer after `delay` game seconds and once no turret is dragged; declines it at
  /// once (onNoThanks) while another popup or the level-up screen holds the slot.
  void OpenPopup(const PopUpInfo& info, std::function<void()> onClaim, std::function<void()> onNoThanks,
                 std::string rewardId, float delay, int lvl, std::string noThanksText,
                 std::optional<engine::Color> color, TurretType turretType, float dmg);
  /// Shows the offer at once with the decline text "No Thanks".
  void OpenPopup(const PopUpInfo& info, std::function<void()> onClaim, std::function<void()> onNoThanks);
  void ClosePopup();

  // Level-up screen.
  void OpenIncrementalPopup(std::vector<std::string> increments);
  void ShowIncrementalContinue(const std::string& chosen);
  void CloseIncrementalPopup();

  // Transitions.
  void ApplyTransition();
  void ApplyReverseTransition();
  void CloseScene();
  void OpenScene();

  // Buttons.
  void OnOptionsClicked();
  void ToggleSound();
  void ToggleVibration();
  void OnNoThanksClicked();
  void HideBanner();
  /// Set-up of the win panel: its opening animation once, and the level-end button armed.
  void SetupGameWon();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Routine ShowPopUp(PopUpOpening opening, float delay);
  void ShowPopUpNow(const PopUpOpening& opening);
  void PlayAnimation(const std::string& id);
  void RefreshSwitches();
  float CurtainX() const;
  void SetCurtainX(float x);
  /// Ends the running curtain move at once, then starts `moves` from `from`.
  void MoveCurtain(std::optional<float> from, std::vector<std::pair<float, float>> moves, std::function<void()> onDone);
  void OnLevelWon(int level);
  void OnLevelLose(int level);
  void OnLevelStart(int level);
  void OnLevelEndClosed();

  engine::RoutineHandle pendingPopUp_;
  engine::Tween optionsTween_;
  engine::Tween coinTween_;
  // True while a refused request's decline runs: a decline that closes "its" popup must not
  // close the one that holds the slot.
  bool refusing_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
