/*
 * Holds the player's progress and settings and runs the session around them. OnCreate claims the
 * shared instance and loads the saved record, with its numbers brought into range; OnStart applies
 * the settings, loads the scene and starts the timers; the first touch seen by OnFrame then starts
 * the level. Changes of the balance go through SetCoins, which keeps totals, listeners and the
 * coin text in step. The record is written on a timer, on loss of focus, on pause and on quit, or
 * at destruction if no quit saved it. Loading has to precede every save, or unloaded state would
 * replace the player's record.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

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

// Stage 1 while the linked check says the destruct stage is on, otherwise 0, also when no link is
// set.
int CurrentStage() {
  auto* inDestruct = ShellLinks::Get().inDestructStage;
  return inDestruct && inDestruct() ? 1 : 0;
}
}  // namespace

GameManager::GameManager() {
  isFirstOpen = true;
  // Reported maps count up from 1, so -1 equals none of them.
  lastStartEventSentLevel = -1;
  baseInflation = RemoteConfigManager::GetInt("NextLevelInflation", 100);
}

void GameManager::SetCoins(double value) {
  // An unchanged balance raises no signals and leaves the totals alone.
  if (value == coins) return;
  if (value < coins) {
    // Listeners run while coins still holds the old balance; OnMoneyChange below is the one raised
    // after the change.
    if (EventManager::Instance) EventManager::Instance->OnMoneySpent.Raise(coins, coins - value);
    totalCoinsSpent += coins - value;
  } else {
    totalCoinsEarned += value - coins;
  }
  // The balance never goes below 0, whatever value is asked for.
  coins = std::max(0.0, value);
  if (EventManager::Instance) EventManager::Instance->OnMoneyChange.Raise();
  if (UIManager::Instance) UIManager::Instance->UpdateCoinsText();
}

void GameManager::SetAccumulatedCoin(double value) {
  if (value == accumulatedCoin) return;
  accumulatedCoin = value;
  if (UIManager::Instance) UIManager::Instance->UpdateCoinsText();
}

// The exponent depends on whether the map is odd, not on how far the player is: with a base of
// 100, map 3 in stage 1 gives 100^(1 + 2) = 1,000,000, and map 2 in stage 0 gives 1.
double GameManager::inflation() const { return std::pow(baseInflation, CurrentStage() + 2 * (map % 2)); }
double GameManager::ballInflation() const { return std::pow(baseInflation, 2 * (map % 2)); }
// Grows with every map instead of repeating every two: with a base of 100, map 3 in stage 1 gives
// 100^7.
double GameManager::oldInflation() const { return std::pow(baseInflation, CurrentStage() + 2 * map); }
double GameManager::inflationOnMaxMap() const {
  auto* secondPart = ShellLinks::Get().maxMapUnlockedSecondPart;
  const int m = secondPart && secondPart() ? 1 : 0;
  return std::pow(baseInflation, 2 * (map % 2) + m);
}

CurrencyTypes GameManager::GetCurrency() const {
  if (currencies.empty()) return CurrencyTypes::Note;
  // Each currency lasts currencyChangeMapCount maps and the list then starts over. With a count of
  // 2 and two currencies, map 5 gives 5 / 2 = 2, and 2 % 2 picks the first again.
  const size_t pair = static_cast<size_t>(std::max(0, map) / currencyChangeMapCount);
  return currencies[pair % currencies.size()];
}

std::string GameManager::GetCurrencyIcon() const {
  auto it = icons.find(GetCurrency());
  return it == icons.end() ? std::string() : it->second;
}

void GameManager::GoToNextMap(const std::function<void(bool)>& beforeEvent) {
  map += 1;
  // Coins last for a pair of maps: going from 2 to 3 keeps them, going from 3 to 4 clears them.
  // The reset goes through SetCoins, so it counts as spending in the totals.
  if (map % 2 == 0) SetCoins(0);
  const bool isNew = maxUnlockedMap < map;
  if (isNew) maxUnlockedMap = map;
  // Runs after map, coins and maxUnlockedMap are updated but before any OnMapChanged listener, so
  // it can prepare what they will read.
  if (beforeEvent) beforeEvent(isNew);
  if (EventManager::Instance) EventManager::Instance->OnMapChanged.Raise(map);
  const ShellLinks& links = ShellLinks::Get();
  if (links.updateIncomePerSecond) links.updateIncomePerSecond();
  if (map % 2 == 0 && links.resetLevelUpTarget) links.resetLevelUpTarget();
}

void GameManager::SetLevelByTurretLevel(int turretLevel) {
  if (turretLevel <= 0 || turretLevel > 29) return;
  // Turret level 5 reads index 4, which is level 30.
  const int target = kLevelMilestones[turretLevel - 1];
  // The level is only ever raised here, so repeating a turret level or reporting a lower one
  // changes nothing and sends no events.
  if (level >= target) return;
  // Must come before the assignment, since it reports the level being left.
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->TurretLevelCompleted(level);
  level = target;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->TurretLevelStart(target);
}

// Whole minutes only: 119 seconds count as 1. It measures from offlineSince and not from
// lastUpdateCall, which StampAlive keeps moving during play.
int GameManager::GetMinutesOffline() const { return (engine::Clock::UnixSeconds() - offlineSince) / 60; }

void GameManager::SaveLastUpdateCall() {
  lastUpdateCall = engine::Clock::UnixSeconds();
  // Moving offlineSince as well ends the offline period, so GetMinutesOffline starts again from 0.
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
  // Steps by exactly one, because the analytics calls below test the total for multiples of 120
  // and 300 and would miss one that was jumped over.
  ++totalSecondsPlayed;
  if (AnalyticsManager::Instance) {
    AnalyticsManager::Instance->PlayTransaction();
    AnalyticsManager::Instance->TimeSpentEvent();
  }
}

bool GameManager::SoundOn() {
  // With no stored choice, asking turns sound on and stores that, so later calls find the key.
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
  // Both the game's own flag and the engine's switch have to follow the setting.
  HapticManager::hapticsEnabled = on;
  engine::Haptics::SetEnabled(on);
}

namespace {
// How many maps the map table holds (at least one: an empty table still plays one map).
int MapCount() {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in the one-map answer below.
  const auto table = nlohmann::json::parse(RemoteConfigManager::GetJsonString("Levels"), nullptr, false);
  const auto levels = table.is_object() ? table.find("levels") : table.end();
  if (!table.is_object() || levels == table.end() || !levels->is_array()) return 1;
  return std::max<int>(1, static_cast<int>(levels->size()));
}

// A saved record may hold anything (an old build's fault, a hand edit, a damaged disk): every
// number is brought into the range the game itself can reach, each with one warning.
void KeepInReach(PlayerData& p) {
  const int lastMap = MapCount() - 1;
  const int now = engine::Clock::UnixSeconds();
  // Play time counts up once a second: half the range is more than a lifetime of play and
  // leaves room for every sum made from it.
  constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max() / 2;
  struct IntRange {
    const char* name;
    int32_t* value;
    int32_t min, max, fallback;
  };
  const IntRange ints[] = {
      {"totalFullscreenAdsWatched", &p.totalFullscreenAdsWatched, 0, kMaxSeconds, 0},
      {"totalRewardedAdsWatched", &p.totalRewardedAdsWatched, 0, kMaxSeconds, 0},
      {"totalSecondsPlayed", &p.totalSecondsPlayed, 0, kMaxSeconds, 0},
      {"currentLevel", &p.currentLevel, 0, kMaxSeconds, 1},
      {"lastStartEventSentLevel", &p.lastStartEventSentLevel, -1, kMaxSeconds, -1},
      // A stamp from before the epoch would pay for decades away.
      {"lastUpdateCall", &p.lastUpdateCall, 0, std::numeric_limits<int32_t>::max(), std::max(now, 0)},
      {"map", &p.map, 0, lastMap, 0},
      {"maxUnlockedMap", &p.maxUnlockedMap, 0, lastMap, 0},
  };
  for (const IntRange& r : ints) {
    if (*r.value >= r.min && *r.value <= r.max) continue;
    // A value that is too high keeps as much as is allowed when its fallback is 0, otherwise the
    // fallback is used. With five maps, map 9 becomes 4 and map -2 becomes 0, while a currentLevel
    // out of range on either side becomes 1.
    const int32_t safe = *r.value > r.max && r.fallback == 0 ? r.max : r.fallback;
    engine::Log::Warning("GameManager: save2.dat has {} = {}, outside {}..{}; {} is used", r.name, *r.value, r.min,
                         r.max, safe);
    *r.value = safe;
  }
  for (auto [name, value] : {std::pair<const char*, double*>{"coins", &p.coins},
                             {"totalCoinsEarned", &p.totalCoinsEarned},
                             {"totalCoinsSpent", &p.totalCoinsSpent}}) {
    if (*value >= 0) continue;  // finite already (the save system replaced any NaN or infinity)
    engine::Log::Warning("GameManager: save2.dat has {} = {}, below 0; 0 is used", name, *value);
    *value = 0;
  }
  // Compared as a number, because a stored enum may hold a value that names no mode.
  const int mode = static_cast<int>(p.gameMode);
  if (mode != static_cast<int>(GameMode::normal) && mode != static_cast<int>(GameMode::gear)) {
    engine::Log::Warning("GameManager: save2.dat has gameMode = {}, not a mode; the turret board is used", mode);
    p.gameMode = GameMode::normal;
  }
}
}  // namespace

void GameManager::LoadPlayer() {
  if (auto record = SaveSystem::LoadPlayer()) {
    // Has to run before any field is copied, as nothing after it checks ranges.
    KeepInReach(*record);
    // SetCoins books the loaded balance as earned or spent, so the saved totals must be assigned
    // after it, not before.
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
    // Keeps maxUnlockedMap from falling below map, which GoToNextMap relies on to tell whether a
    // map is new.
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
  // Fixed here, before the first StampAlive overwrites lastUpdateCall, or the time away would be
  // lost. A new player starts with no time away.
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
  // Stores the running version, not the one that was loaded.
  p.versionPlayed = engine::Application::version();
  p.gameMode = gameMode;
  return p;
}

void GameManager::SavePlayer() { SaveSystem::SavePlayer(MakePlayerData()); }

void GameManager::GameWon(const std::string& /*extraLevelFinishReason*/) {
  // The first result stands: once the game is over, a later win or loss is ignored until a new
  // start clears gameOver.
  if (gameOver) return;
  gameActive = false;
  gameOver = true;
  if (EventManager::Instance) EventManager::Instance->OnLevelWon.Raise(map);
}

void GameManager::GameLose(const std::string& reason) {
  if (gameOver) return;
  // Set before the signal so that listeners can read the reason; they also still see the
  // gameActive value from before the loss.
  gameLoseReason = reason;
  if (EventManager::Instance) EventManager::Instance->OnLevelLose.Raise(map);
  gameActive = false;
  gameOver = true;
}

void GameManager::RetryLevel() {
  // The first load runs as a routine over several frames, so OnLevelRestart can be raised before
  // the scene is ready.
  LoadLevel();
  if (EventManager::Instance) EventManager::Instance->OnLevelRestart.Raise();
  SetAccumulatedCoin(0);
  multipliedCoin = 0;
}

void GameManager::ForceStartGame() {
  // Marks the touch as used, so OnFrame does not start the level a second time.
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
  // Requests made while a scene is loading are dropped, not queued.
  if (loadingScene) co_return;
  loadingScene = true;
  if (UIManager::Instance) {
    if (isFirstOpen) UIManager::Instance->OpenPanel(PanelNames::LoadingScreen);
    else UIManager::Instance->CloseAllPanels();
  }
  auto op = engine::SceneManager::LoadSceneAsync(ToString(sceneName));
  while (!op->isDone) co_await engine::NextFrame{};
  // The instance is tested again, since frames have passed since the last test.
  if (UIManager::Instance) {
    UIManager::Instance->ClosePanel(PanelNames::LoadingScreen);
    UIManager::Instance->OpenPanel(PanelNames::MainMenu);
    if (!isFirstOpen) UIManager::Instance->OpenScene();
  }
  multipliedCoin = 0;
  // Cleared only after the isFirstOpen test above; any earlier and the first load would run
  // OpenScene as well.
  isFirstOpen = false;
  loadingScene = false;
  // Lets OnFrame take the next touch as the start of the level.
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
    // The remainder is carried: 0.9 plus a frame of 0.25 counts one second and keeps 0.15. With
    // both parts below 1, a frame counts at most one second.
    for (; counted >= 1.0; counted -= 1.0) IncrementTotalSecondsPlayed();
    co_await engine::NextFrame{};
  }
}

void GameManager::OnCreate() {
  // A duplicate stops here, before it can load, register a saver or start timers.
  if (!ClaimFirstInstance(Instance, this)) return;
  LoadPlayer();
  UpdateFixer::FixUpdates();
  // A preferences save becomes a whole save, so the preferences and the records on disk are
  // always of one moment.
  SaveSystem::SetSaver([this] { SavePlayer(); });
  StartRoutine(CountPlayTime());
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void GameManager::OnStart() {
  if (Instance != this) return;
  // Writes the stored choice back through the setter, because that is what passes it on to the
  // haptics and the engine; the sound line does the same for audio.
  SetVibrationOn(VibrationOn());
  SetSoundOn(SoundOn());
  LoadLevel();
  StartRoutine(ReviewRequest());
  // The first stamp comes without delay and then one follows every 60 seconds, so the stamp in a
  // saved record is recent even if the game ends abruptly.
  StartRoutine(Utility::InvokeRepeatingUnscaled([this] { StampAlive(); }, 0, 60));
  StartRoutine(Utility::InvokeRepeatingUnscaled([this] { SavePlayer(); }, kAutosaveSeconds, kAutosaveSeconds));
}

void GameManager::OnFrame() {
  if (Instance != this || firstTouch) return;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  if (engine::SceneManager::activeSceneName() != ToString(SceneNames::Dev)) return;
  // Set before the signal, so the level starts once per load. Listeners run before gameActive
  // becomes true.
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
  // Tells OnDestroyed that the record is already written, so shutdown does not save again.
  savedAtQuit = true;
}
void GameManager::OnDestroyed() {
  if (Instance == this && !savedAtQuit) SavePlayer();
  // The saver captures this and must not outlive it.
  if (Instance == this) SaveSystem::SetSaver(nullptr);
  // Comes last, because the tests above need Instance to still point here.
  ReleaseInstance(Instance, this);
}

}  // namespace game
