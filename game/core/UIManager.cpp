/*
 * Turns level events and button presses into changes of panels, popups, the curtain and the
 * options drawer. OnStart connects the handlers to the EventManager's signals. Popups and the
 * level-up screen share one slot through isPopUpOpen and isSkillOpen, and OpenPopup declines a
 * request while either is set. An accepted popup waits in a routine and then stops game time, so
 * it needs a ClosePopup to start time again and free the slot. Curtain moves go through
 * MoveCurtain, which ends the running move before it starts the next.
 */
#include "game/core/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/Singleton.h"
#include "game/core/SoundManager.h"
#include "game/core/UiStyle.h"
#include "game/core/Utility.h"

namespace game {

UIManager* UIManager::Instance = nullptr;

namespace {
bool (*g_turretMoving)() = nullptr;
void (*g_popUpClosed)() = nullptr;

// With no test installed no turret counts as dragged, so nothing holds a popup back.
bool TurretMoving() { return g_turretMoving && g_turretMoving(); }

const char* PanelName(PanelNames name) {
  switch (name) {
    case PanelNames::MainMenu: return "MainMenu";
    case PanelNames::InGame: return "InGame";
    case PanelNames::GameWin: return "GameWin";
    case PanelNames::GameLose: return "GameLose";
    case PanelNames::LoadingScreen: return "LoadingScreen";
  }
  // Reached only by a value outside the enumeration, such as a cast integer; the log still gets
  // something to print.
  return "?";
}

// One leg of a stage sweep: ApplyTransition and ApplyReverseTransition run two, so a whole sweep
// takes 1.5 seconds.
constexpr float kCurtainMoveSeconds = 0.75f;
constexpr float kSceneCurtainSeconds = 1.0f;
constexpr float kDrawerSeconds = 0.4f;
}  // namespace

// The instance and the hooks the assembly binds in each world.
static engine::StaticReset resetUIManager([] {
  UIManager::Instance = nullptr;
  g_turretMoving = nullptr;
  g_popUpClosed = nullptr;
});

void UIManager::SetTurretMovingTest(bool (*test)()) { g_turretMoving = test; }
void UIManager::SetPopUpClosedHook(void (*hook)()) { g_popUpClosed = hook; }

void UIManager::OnCreate() {
  if (isSingleton) ClaimFirstInstance(Instance, this);
}

void UIManager::OnStart() {
  // A singleton that did not become Instance stops here. With subscriptions of its own it would
  // answer each level event a second time.
  if (isSingleton && Instance != this) return;
  if (auto* events = EventManager::Instance) {
    // The handlers capture this, so their subscriptions are kept in the object and dropped in
    // OnDestroyed.
    subscriptions_.push_back(events->OnLevelWon.Connect([this](int l) { OnLevelWon(l); }));
    subscriptions_.push_back(events->OnLevelLose.Connect([this](int l) { OnLevelLose(l); }));
    subscriptions_.push_back(events->OnLevelStart.Connect([this](int l) { OnLevelStart(l); }));
    subscriptions_.push_back(events->OnLevelAdvance.Connect([this] { OnLevelEndClosed(); }));
    subscriptions_.push_back(events->OnLevelRestart.Connect([this] { OnLevelEndClosed(); }));
    subscriptions_.push_back(events->OnMapChanged.Connect([this](int) { SetCurrencyIcon(); }));
  }
  if (auto* gm = GameManager::Instance) {
    if (gm->map == 1) ClosePanel(PanelNames::MainMenu);
    gm->SetSoundOn(gm->SoundOn());
    gm->SetVibrationOn(gm->VibrationOn());
  }
  RefreshSwitches();
  UpdateCoinsText();
  SetCurrencyIcon();
}

void UIManager::OnDestroyed() {
  // Dropped first, so that no signal raised later calls a handler of a destroyed manager.
  subscriptions_.clear();
  ReleaseInstance(Instance, this);
}

// ---- Panels

void UIManager::OpenPanel(PanelNames panelName, bool closeOtherPanels) {
  auto it = UIPanelsDictionary.find(panelName);
  // Tested before CloseAllPanels: asking for a panel that is not in the dictionary leaves the open
  // ones as they are.
  if (it == UIPanelsDictionary.end()) {
    engine::Log::Warning("No value for key: {} exists", PanelName(panelName));
    return;
  }
  if (closeOtherPanels) CloseAllPanels();
  if (auto* panel = it->second.UIPanel.get()) panel->SetActive(true);
  // A set-up callback may open or close panels itself: run a copy.
  auto setup = it->second.UIPanelSetup;
  // The callbacks run after the panel is active, and run again on each call of this form, even
  // when the panel was already open.
  for (auto& callback : setup)
    if (callback) callback();
  if (debug) engine::Log::Debug("{} opened", PanelName(panelName));
}

void UIManager::OpenPanel(PanelNames panelName) {
  if (IsPanelOpen(panelName)) return;
  OpenPanel(panelName, false);
}

void UIManager::OpenPanel(const std::vector<PanelNames>& names, bool closeOtherPanels) {
  // The others are closed once, before the loop. Passing the flag on to each call would make every
  // panel close the one opened just before it.
  if (closeOtherPanels) CloseAllPanels();
  for (PanelNames name : names) OpenPanel(name, false);
}

void UIManager::OpenPanel(PanelNames panelName, bool closeOtherPanels, float delay) {
  if (closeOtherPanels) CloseAllPanels();
  // The flag is passed on as well, so the others are closed twice: now, and again when the delay
  // ends. A panel opened in between is closed too.
  StartRoutine(Utility::Delay(delay, [this, panelName, closeOtherPanels] { OpenPanel(panelName, closeOtherPanels); }));
}

void UIManager::ClosePanel(PanelNames panelName) {
  auto it = UIPanelsDictionary.find(panelName);
  if (it == UIPanelsDictionary.end()) return;
  if (auto* panel = it->second.UIPanel.get()) panel->SetActive(false);
}

void UIManager::CloseAllPanels() {
  for (auto& [name, entry] : UIPanelsDictionary)
    if (auto* panel = entry.UIPanel.get()) panel->SetActive(false);
}

bool UIManager::IsPanelOpen(PanelNames panelName) const {
  auto it = UIPanelsDictionary.find(panelName);
  // An entry whose panel object is unset counts as closed.
  return it != UIPanelsDictionary.end() && it->second.UIPanel && it->second.UIPanel->activeSelf();
}

// ---- Money and currency

void UIManager::UpdateCoinsText() {
  if (!coinText || !GameManager::Instance) return;
  coinText->SetText(Utility::FormatBigNumbers(GameManager::Instance->Coins(), false));
}

void UIManager::SetCurrencyIcon() {
  if (!currencyImage || !GameManager::Instance) return;
  // With no currencies set up in the scene the default icon stays.
  std::string icon = GameManager::Instance->GetCurrencyIcon();
  if (!icon.empty()) currencyImage->sprite = std::move(icon);
}

void UIManager::CoinIncreaseAnimation() {
  if (!coinText) return;
  // The previous punch is ended first, so that two tweens never drive the scale of the same text.
  // Unscaled time lets the new one play while a popup has game time stopped.
  coinTween_.Kill(true);
  coinTween_ = engine::Tweens::PunchScale(coinText->transform(), {0.18f, 0.18f, 0.0f}, 0.3f, 6).SetUnscaled();
}

// ---- Popups

void UIManager::OpenPopup(const PopUpInfo& info, std::function<void()> onClaim, std::function<void()> onNoThanks,
                          std::string rewardId, float delay, int lvl, std::string noThanksText,
                          std::optional<engine::Color> color, TurretType turretType, float dmg) {
  // A refused request is answered before this call returns: onNoThanks runs if there is one,
  // onClaim is dropped, and nothing is queued for later.
  if (isPopUpOpen || isSkillOpen) {
    if (onNoThanks) {
      // While this is set ClosePopup returns at its first line. Otherwise a decline that calls it
      // would restart game time and free a slot that is still in use.
      refusing_ = true;
      onNoThanks();
      refusing_ = false;
    }
    return;
  }
  // The slot is taken now, not when the window appears, so a second request made during the delay
  // or the drag is declined.
  isPopUpOpen = true;
  PopUpOpening opening{info,
                       std::move(onClaim),
                       std::move(onNoThanks),
                       std::move(rewardId),
                       lvl,
                       std::move(noThanksText),
                       color,
                       turretType,
                       dmg};
  pendingPopUp_ = StartRoutine(ShowPopUp(std::move(opening), delay));
}

void UIManager::OpenPopup(const PopUpInfo& info, std::function<void()> onClaim, std::function<void()> onNoThanks) {
  // The short form shows at once but still takes the slot: a second popup over the first would
  // leave the first one's offer with no way to answer it.
  OpenPopup(info, std::move(onClaim), std::move(onNoThanks), "", 0.0f, -1, "No Thanks", std::nullopt,
            TurretType::Default, 0.0f);
}

// The opening is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first wait.
engine::Routine UIManager::ShowPopUp(PopUpOpening opening, float delay) {
  // The delay runs out first and the drag is tested afterwards, once a frame, so a turret picked
  // up during the delay still holds the popup back.
  if (delay > 0) co_await engine::Seconds{delay};
  while (TurretMoving()) co_await engine::NextFrame{};
  // From here there is no wait left to cancel. Clearing the handle before the window opens keeps a
  // ClosePopup made from inside it from stopping the routine it runs in.
  pendingPopUp_ = {};
  ShowPopUpNow(opening);
}

void UIManager::ShowPopUpNow(const PopUpOpening& opening) {
  engine::Log::Debug("{} pop up", opening.info.offerText);
  // Time stops here and not in OpenPopup: the delay counts game seconds, which would not pass at a
  // time scale of 0.
  engine::Time::SetTimeScale(0);
  if (popUpParent) popUpParent->SetActive(true);
  if (popUp) popUp(opening);
}

void UIManager::ClosePopup() {
  if (refusing_) return;
  // A popup closed before it came up must not come up later.
  if (pendingPopUp_) StopRoutine(pendingPopUp_);
  engine::Time::SetTimeScale(1);
  // The hook runs while isPopUpOpen is still set, so a popup requested from inside it is declined.
  if (g_popUpClosed) g_popUpClosed();
  isPopUpOpen = false;
  if (popUpParent) popUpParent->SetActive(false);
}

// ---- Level-up screen

void UIManager::OpenIncrementalPopup(std::vector<std::string> increments) {
  // Kept after the cards are filled, because ShowIncrementalContinue reports the whole offer along
  // with the choice.
  popUpIncrements = std::move(increments);
  engine::Time::SetTimeScale(0);
  // Makes OpenPopup decline offers until CloseIncrementalPopup clears it.
  isSkillOpen = true;
  if (levelUpPopupScreen) levelUpPopupScreen->SetActive(true);
  // A plan with fewer offers than cards leaves the extra cards as they were.
  for (size_t i = 0; i < popups.size() && i < popUpIncrements.size(); ++i)
    if (popups[i].Initialize) popups[i].Initialize(popUpIncrements[i]);
}

void UIManager::ShowIncrementalContinue(const std::string& chosen) {
  if (incrementalContinue) {
    incrementalContinue->SetActive(true);
    // An earlier punch may be stopped in mid-swing, so the scale is put back to 1 before the new
    // punch takes it as its base.
    engine::Tweens::Kill("IncrementalContinue");
    incrementalContinue->transform().SetLocalScale(engine::Vec3(1.0f));
    engine::Tweens::PunchScale(incrementalContinue->transform(), {0.15f, 0.15f, 0.0f}, 0.4f, 6)
        .SetUnscaled()
        .SetId("IncrementalContinue");
  }
  // Every card is told, including those beyond the number of increments offered.
  for (auto& card : popups)
    if (card.UnlockRwIcons) card.UnlockRwIcons();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->IncrementalLevelChose(popUpIncrements, chosen);
}

void UIManager::CloseIncrementalPopup() {
  engine::Time::SetTimeScale(1);
  if (incrementalContinue) incrementalContinue->SetActive(false);
  if (levelUpPopupScreen) levelUpPopupScreen->SetActive(false);
  isSkillOpen = false;
}

// ---- Transitions

float UIManager::CurtainX() const {
  return sceneTransitionRectTransform ? sceneTransitionRectTransform->anchoredPosition.x : 0.0f;
}

void UIManager::SetCurtainX(float x) {
  if (sceneTransitionRectTransform) sceneTransitionRectTransform->anchoredPosition.x = x;
}

// Each move is an offset added to where the one before it ended. From 660 with two moves of -660
// the curtain goes 660, 0, -660. Without `from` it starts where it stands.
void UIManager::MoveCurtain(std::optional<float> from, std::vector<std::pair<float, float>> moves,
                            std::function<void()> onDone) {
  // Ended before `from` is applied, so a move without a start of its own sets off from a finished
  // position and not from halfway.
  transition.Complete();
  // Without a curtain the follow-up still runs, at once, so CloseScene loads the scene even where
  // none is set.
  if (!sceneTransitionRectTransform) {
    if (onDone) onDone();
    return;
  }
  if (from) SetCurtainX(*from);
  transition = engine::Tweens::NewSequence();
  for (auto [by, seconds] : moves) {
    transition.Append(
        engine::Tweens::To<float>([this] { return CurtainX(); }, [this](float x) { SetCurtainX(x); }, by, seconds)
            .SetRelative()
            .SetEase(engine::Ease::InOutQuad)
            .SetTarget(sceneTransitionRectTransform.get()));
  }
  // Unscaled, because a popup or the level-up screen may have left the time scale at 0.
  transition.SetUnscaled().SetTarget(this);
  // The finished move lets go of its handle first: what runs next (a scene load, then the
  // opening move) may start a new move from inside this callback.
  transition.OnComplete([this, onDone = std::move(onDone)] {
    transition = {};
    if (onDone) onDone();
  });
}

// The curtain comes in from 660, covers the screen at 0 after 0.75 seconds and leaves to -660.
// Then it jumps back to rest at 660 for the next sweep.
void UIManager::ApplyTransition() {
  MoveCurtain(kCurtainRest, {{-kCurtainRest, kCurtainMoveSeconds}, {-kCurtainRest, kCurtainMoveSeconds}},
              [this] { SetCurtainX(kCurtainRest); });
}

// The mirror of ApplyTransition: from -660 through 0 to 660, then back to -660. It sets its own
// start, so it does not matter on which side the last sweep ended.
void UIManager::ApplyReverseTransition() {
  MoveCurtain(-kCurtainRest, {{kCurtainRest, kCurtainMoveSeconds}, {kCurtainRest, kCurtainMoveSeconds}},
              [this] { SetCurtainX(-kCurtainRest); });
}

void UIManager::CloseScene() {
  // From rest at 660 one move of -660 ends at 0. The load waits for that end, so the change of
  // scene happens behind the curtain.
  MoveCurtain(std::nullopt, {{-kCurtainRest, kSceneCurtainSeconds}}, [] {
    if (GameManager::Instance) GameManager::Instance->AsyncLoad(SceneNames::Dev);
  });
}

void UIManager::OpenScene() {
  // The second half of CloseScene's move: it relies on the curtain standing at 0, goes on to -660
  // and then returns to rest at 660.
  MoveCurtain(std::nullopt, {{-kCurtainRest, kSceneCurtainSeconds}}, [this] { SetCurtainX(kCurtainRest); });
}

// ---- Options drawer and switches

void UIManager::OnOptionsClicked() {
  // Stopped where it is. The new tween reads the present height as its start, so a press in
  // mid-move turns the drawer round from there.
  optionsTween_.Kill();
  isOptionsOpen = !isOptionsOpen;
  if (optionsContainer) {
    const float height = isOptionsOpen ? kDrawerOpenHeight : kDrawerClosedHeight;
    engine::RectTransform* rect = optionsContainer.get();
    optionsTween_ = engine::Tweens::To<float>([rect] { return rect->sizeDelta.y; },
                                              [rect](float h) { rect->sizeDelta.y = h; }, height, kDrawerSeconds)
                        .SetEase(isOptionsOpen ? engine::Ease::OutBack : engine::Ease::InBack)
                        .SetUnscaled()
                        .SetTarget(rect);
  }
  // Switched at the press and not at the end of the tween: on closing, the content is gone before
  // the drawer has shrunk from 200 to 45.
  if (optionsContent) optionsContent->SetActive(isOptionsOpen);
  if (bgDarkButton) bgDarkButton->SetActive(isOptionsOpen);
}

void UIManager::ToggleSound() {
  if (auto* gm = GameManager::Instance) gm->SetSoundOn(!gm->SoundOn());
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::SoftImpact);
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundTrigger::Switch);
  // The faces are read back from GameManager, so this has to come after the setting is flipped.
  RefreshSwitches();
}

void UIManager::ToggleVibration() {
  if (auto* gm = GameManager::Instance) gm->SetVibrationOn(!gm->VibrationOn());
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::SoftImpact);
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundTrigger::Switch);
  RefreshSwitches();
}

void UIManager::RefreshSwitches() {
  auto* gm = GameManager::Instance;
  if (!gm) return;
  auto face = [](engine::Image* image, bool on, const std::string& onSprite, const std::string& offSprite) {
    if (!image) return;
    image->sprite = on ? onSprite : offSprite;
    image->color = on ? UiStyle::kGreen : UiStyle::kGrey;
  };
  face(Sound.get(), gm->SoundOn(), SoundOn, SoundOff);
  face(Vibration.get(), gm->VibrationOn(), VibrationOn, VibrationOff);
}

void UIManager::HideBanner() {
  // Only the alpha changes; the object stays active and the colour is kept.
  if (banner) banner->color = banner->color.WithAlpha(0.0f);
}

// ---- Level flow

void UIManager::PlayAnimation(const std::string& id) {
  auto it = tweenAnimations.find(id);
  if (it == tweenAnimations.end() || !it->second) return;
  // Ends what still runs under this id before a fresh tween is made. It finds only tweens that
  // were given the same id as their key in tweenAnimations.
  engine::Tweens::Kill(id, true);
  it->second();
}

void UIManager::OnLevelStart(int) { ClosePanel(PanelNames::MainMenu); }

void UIManager::OnLevelLose(int) {
  OpenPanel(PanelNames::GameLose, true);
  // A second loss event before the close opens the panel again but does not replay its animation.
  if (!gameLoseOpen) {
    PlayAnimation("GameLoseOpen");
    gameLoseOpen = true;
  }
}

// No animation starts here, unlike on a loss: SetupGameWon plays it and sets gameWonOpen.
void UIManager::OnLevelWon(int) { OpenPanel(PanelNames::GameWin, true); }

void UIManager::SetupGameWon() {
  if (!gameWonOpen) {
    PlayAnimation("GameWonOpen");
    gameWonOpen = true;
  }
  // Arms the button again after OnNoThanksClicked has switched it off.
  canCheckForInput = true;
}

// Serves both advance and restart. The flags tell which closing animation is due, and clearing
// them lets the next level end play its opening again. The panels themselves are not closed here.
void UIManager::OnLevelEndClosed() {
  if (gameWonOpen) {
    PlayAnimation("GameWonClose");
    gameWonOpen = false;
  }
  if (gameLoseOpen) {
    PlayAnimation("GameLoseClose");
    gameLoseOpen = false;
  }
}

void UIManager::OnNoThanksClicked() {
  if (!canCheckForInput) return;
  // Cleared before the coins are paid, so a second press while the curtain closes cannot start
  // another payment.
  canCheckForInput = false;
  if (auto* gm = GameManager::Instance) {
    // Both reads of the accumulated coins must come before they are set to zero below.
    gm->multipliedCoin = gm->AccumulatedCoin();
    gm->SetCoins(gm->Coins() + gm->AccumulatedCoin());
    gm->SetAccumulatedCoin(0);
  }
  CloseScene();
}

}  // namespace game
