#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/HapticManager.h"
#include "game/core/PlayerData.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/ShellLinks.h"
#include "game/core/Singleton.h"
#include "game/core/UIManager.h"
#include "game/core/UpdateFixer.h"
#include "game/core/Utility.h"

namespace game {

GameManager* GameManager::Instance = nullptr;
bool GameManager::audioPaused = false;
// The instance and the shared audio pause flag.
static engine::StaticReset resetGameManager([] {
  GameManager::Instance = nullptr;
  GameManager::audioPaused = false;
});

namespace {
// Turret level 1 to 29 -> the progression milestone it reaches.
constexpr int kLevelMilestones[29] = {5,   10,  15,  20,  30,  40,  50,  60,  70,  80,  90,  100, 120, 150, 180,
                                      210, 240, 270, 300, 330, 360, 390, 420, 450, 480, 510, 540, 570, 600};

int CurrentStage() {
  auto* inDestruct = ShellLinks::Get().inDestructStage;
  return inDestruct && inDestruct() ? 1 : 0;
}
}  // namespace

GameManager::GameManager() {
  isFirstOpen = true;
  lastStartEventSentLevel = -1;
  baseInflation = RemoteConfigManager::GetInt("NextLevelInflation", 100);
}

void GameManager::SetCoins(double value) {
  if (value == coins) return;
  if (value < coins) {
    if (EventManager::Instance) EventManager::Instance->OnMoneySpent.Raise(coins, coins - value);
    totalCoinsSpent += coins - value;
  } else {
    totalCoinsEarned += value - coins;
  }
  coins = std::max(0.0, value);
  if (EventManager::Instance) EventManager::Instance->OnMoneyChange.Raise();
  if (UIManager::Instance) UIManager::Instance->UpdateCoinsText();
}

void GameManager::SetAccumulatedCoin(double value) {
  if (value == accumulatedCoin) return;
  accumulatedCoin = value;
  if (UIManager::Instance) UIManager::Instance->UpdateCoinsText();
}

double GameManager::inflation() const { return std::pow(baseInflation, CurrentStage() + 2 * (map % 2)); }
double GameManager::ballInflation() const { return std::pow(baseInflation, 2 * (map % 2)); }
double GameManager::oldInflation() const { return std::pow(baseInflation, CurrentStage() + 2 * map); }
double GameManager::inflationOnMaxMap() const {
  auto* secondPart = ShellLinks::Get().maxMapUnlockedSecondPart;
  const int m = secondPart && secondPart() ? 1 : 0;
  return std::pow(baseInflation, 2 * (map % 2) + m);
}

CurrencyTypes GameManager::GetCurrency() const {
  if (currencies.empty()) return CurrencyTypes::Note;
  const size_t pair = static_cast<size_t>(std::max(0, map) / currencyChangeMapCount);
  return currencies[pair % currencies.size()];
}

std::string GameManager::GetCurrencyIcon() const {
  auto it = icons.find(GetCurrency());
  return it == icons.end() ? std::string() : it->second;
}

void GameManager::GoToNextMap(const std::function<void(bool)>& beforeEvent) {
  map += 1;
  if (map % 2 == 0) SetCoins(0);
  const bool isNew = maxUnlockedMap < map;
  if (isNew) maxUnlockedMap = map;
  if (beforeEvent) beforeEvent(isNew);
  if (EventManager::Instance) EventManager::Instance->OnMapChanged.Raise(map);
  const ShellLinks& links = ShellLinks::Get();
  if (links.updateIncomePerSecond) links.updateIncomePerSecond();
  if (map % 2 == 0 && links.resetLevelUpTarget) links.resetLevelUpTarget();
}

void GameManager::SetLevelByTurretLevel(int turretLevel) {
  if (turretLevel <= 0 || turretLevel > 29) return;
  const int target = kLevelMilestones[turretLevel - 1];
  if (level >= target) return;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->TurretLevelCompleted(level);
  level = target;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->TurretLevelStart(target);
}

int GameManager::GetMinutesOffline() const { return (engine::Clock::UnixSeconds() - offlineSince) / 60; }

void GameManager::SaveLastUpdateCall() {
  lastUpdateCall = engine::Clock::UnixSeconds();
  offlineSince = lastUpdateCall;
}

void GameManager::StampAlive() { lastUpdateCall = engine::Clock::UnixSeconds(); }

void GameManager::IncrementTotalFullscreenAdsWatched() {
  ++totalFullscreenAdsWatched;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->FullscreenAdsWatched(totalFullscreenAdsWatched);
}

void GameManager::IncrementTotalRewardedAdsWatched() {
  ++totalRewardedAdsWatched;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->RewardedAdsWatched(totalRewardedAdsWatched);
}

void GameManager::IncrementTotalSecondsPlayed() {
  ++totalSecondsPlayed;
  if (AnalyticsManager::Instance) {
    AnalyticsManager::Instance->PlayTransaction();
    AnalyticsManager::Instance->TimeSpentEvent();
  }
}

bool GameManager::SoundOn() {
  if (engine::Preferences::HasKey("SoundOn")) return engine::Preferences::GetInt("SoundOn", 1) != 0;
  SetSoundOn(true);
  return true;
}

void GameManager::SetSoundOn(bool on) {
  engine::Preferences::SetInt("SoundOn", on ? 1 : 0);
  engine::Preferences::Save();
  _soundOn = on;
  audioPaused = !on;
  engine::AudioListener::SetPause(!on);
}

bool GameManager::VibrationOn() {
  if (engine::Preferences::HasKey("VibrationOn")) return engine::Preferences::GetInt("VibrationOn", 1) != 0;
  SetVibrationOn(true);
  return true;
}

void GameManager::SetVibrationOn(bool on) {
  engine::Preferences::SetInt("VibrationOn", on ? 1 : 0);
  engine::Preferences::Save();
  _vibrationOn = on;
  HapticManager::hapticsEnabled = on;
  engine::Haptics::SetEnabled(on);
}

void GameManager::LoadPlayer() {
  if (auto record = SaveSystem::LoadPlayer()) {
    SetCoins(record->coins);
    totalCoinsEarned = record->totalCoinsEarned;
    totalCoinsSpent = record->totalCoinsSpent;
    totalFullscreenAdsWatched = record->totalFullscreenAdsWatched;
    totalRewardedAdsWatched = record->totalRewardedAdsWatched;
    totalSecondsPlayed = record->totalSecondsPlayed;
    level = record->currentLevel;
    lastStartEventSentLevel = record->lastStartEventSentLevel;
    lastUpdateCall = record->lastUpdateCall;
    map = record->map;
    versionPlayed = record->versionPlayed;
    gameMode = record->gameMode;
    maxUnlockedMap = std::max(map, record->maxUnlockedMap);
  } else {
    SetCoins(RemoteConfigManager::GetFloat("StartMoney", 30));
    map = 0;
    maxUnlockedMap = 0;
    gameMode = GameMode::normal;
    level = 1;
    versionPlayed = engine::Application::version();
    lastUpdateCall = engine::Clock::UnixSeconds();
  }
  offlineSince = lastUpdateCall;
}

PlayerData GameManager::MakePlayerData() const {
  PlayerData p;
  p.coins = coins;
  p.totalFullscreenAdsWatched = totalFullscreenAdsWatched;
  p.totalRewardedAdsWatched = totalRewardedAdsWatched;
  p.totalCoinsEarned = totalCoinsEarned;
  p.totalCoinsSpent = totalCoinsSpent;
  p.totalSecondsPlayed = totalSecondsPlayed;
  p.currentLevel = level;
  p.lastStartEventSentLevel = lastStartEventSentLevel;
  p.lastUpdateCall = lastUpdateCall;
  p.map = map;
  p.maxUnlockedMap = maxUnlockedMap;
  p.versionPlayed = engine::Application::version();
  p.gameMode = gameMode;
  return p;
}

void GameManager::SavePlayer() { SaveSystem::SavePlayer(MakePlayerData()); }

void GameManager::GameWon(const std::string& /*extraLevelFinishReason*/) {
  if (gameOver) return;
  gameActive = false;
  gameOver = true;
  if (EventManager::Instance) EventManager::Instance->OnLevelWon.Raise(map);
}

void GameManager::GameLose(const std::string& reason) {
  if (gameOver) return;
  gameLoseReason = reason;
  if (EventManager::Instance) EventManager::Instance->OnLevelLose.Raise(map);
  gameActive = false;
  gameOver = true;
}

void GameManager::RetryLevel() {
  LoadLevel();
  if (EventManager::Instance) EventManager::Instance->OnLevelRestart.Raise();
  SetAccumulatedCoin(0);
  multipliedCoin = 0;
}

void GameManager::ForceStartGame() {
  firstTouch = true;
  gameActive = true;
  gameOver = false;
  if (EventManager::Instance) EventManager::Instance->OnLevelStart.Raise(level);
}

void GameManager::LoadLevel() {
  if (isFirstOpen) AsyncLoad(SceneNames::Dev);
  else if (UIManager::Instance) UIManager::Instance->CloseScene();
}

void GameManager::AsyncLoad(SceneNames sceneName) { StartRoutine(LoadMySceneAsync(sceneName)); }

engine::Routine GameManager::LoadMySceneAsync(SceneNames sceneName) {
  if (loadingScene) co_return;
  loadingScene = true;
  if (UIManager::Instance) {
    if (isFirstOpen) UIManager::Instance->OpenPanel(PanelNames::LoadingScreen);
    else UIManager::Instance->CloseAllPanels();
  }
  auto op = engine::SceneManager::LoadSceneAsync(ToString(sceneName));
  while (!op->isDone) co_await engine::NextFrame{};
  if (UIManager::Instance) {
    UIManager::Instance->ClosePanel(PanelNames::LoadingScreen);
    UIManager::Instance->OpenPanel(PanelNames::MainMenu);
    if (!isFirstOpen) UIManager::Instance->OpenScene();
  }
  multipliedCoin = 0;
  isFirstOpen = false;
  loadingScene = false;
  firstTouch = false;
  if (UIManager::Instance) UIManager::Instance->canCheckForInput = true;
}

engine::Routine GameManager::ReviewRequest() {
  const int rateUsSeconds = RemoteConfigManager::GetInt("RateUsSeconds", 90);
  if (totalSecondsPlayed > rateUsSeconds) co_return;
  while (totalSecondsPlayed < rateUsSeconds) co_await engine::RealSeconds{5};
}

// The one-second repeating timer loses time on every call (the frame that reaches the second
// drops its excess and the frame that calls adds nothing: 62 frames of 1/60 s per counted
// second), so play time would run 3 % slow. Seconds are counted here with the remainder carried;
// frames of 1 s or more are still a suspension, not play.
engine::Routine GameManager::CountPlayTime() {
  double counted = 0;
  for (;;) {
    const float dt = engine::Time::unscaledDeltaTime();
    if (dt < 1.0f) counted += dt;
    for (; counted >= 1.0; counted -= 1.0) IncrementTotalSecondsPlayed();
    co_await engine::NextFrame{};
  }
}

void GameManager::OnCreate() {
  if (!ClaimFirstInstance(Instance, this)) return;
  LoadPlayer();
  UpdateFixer::FixUpdates();
  StartRoutine(CountPlayTime());
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void GameManager::OnStart() {
  if (Instance != this) return;
  SetVibrationOn(VibrationOn());
  SetSoundOn(SoundOn());
  LoadLevel();
  StartRoutine(ReviewRequest());
  StartRoutine(Utility::InvokeRepeatingUnscaled([this] { StampAlive(); }, 0, 60));
  StartRoutine(Utility::InvokeRepeatingUnscaled([this] { SavePlayer(); }, kAutosaveSeconds, kAutosaveSeconds));
}

void GameManager::OnFrame() {
  if (Instance != this || firstTouch) return;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  if (engine::SceneManager::activeSceneName() != ToString(SceneNames::Dev)) return;
  firstTouch = true;
  if (EventManager::Instance) EventManager::Instance->OnLevelStart.Raise(map);
  gameActive = true;
  gameOver = false;
}

// Only the live instance saves: a duplicate destroys itself before it has loaded anything,
// and saving its empty state would overwrite the player's record.
void GameManager::OnFocus(bool focus) {
  if (!focus && Instance == this) SavePlayer();
}
void GameManager::OnPause(bool pause) {
  if (pause && Instance == this) SavePlayer();
}
void GameManager::OnQuit() {
  if (Instance != this) return;
  SavePlayer();
  savedAtQuit = true;
}
void GameManager::OnDestroyed() {
  if (Instance == this && !savedAtQuit) SavePlayer();
  ReleaseInstance(Instance, this);
}

}  // namespace game
