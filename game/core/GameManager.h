#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace game {

struct PlayerData;

/// The player's standing: money, maps, the turret-level milestone, play-time and money totals,
/// and the sound and vibration preferences. Runs the game's start-up and saves the player
/// record on focus loss, pause, quit and destruction. The first instance is `Instance` and
/// survives scene loads. Main thread only.
class GameManager final : public engine::Behaviour {
 public:
  static GameManager* Instance;
  /// The global audio pause (the engine's audio follows it once it has one).
  static bool audioPaused;

  static constexpr const char* mapFileNamePrefix = "map_";
  static constexpr int currencyChangeMapCount = 2;

  GameManager();

  // Persisted through PlayerData.
  int map = 0;
  int maxUnlockedMap = 0;
  int level = 1;
  GameMode gameMode = GameMode::normal;
  double totalCoinsEarned = 0;
  double totalCoinsSpent = 0;
  int totalSecondsPlayed = 0;
  int totalFullscreenAdsWatched = 0;
  int totalRewardedAdsWatched = 0;
  int lastUpdateCall = 0;
  int lastStartEventSentLevel = -1;
  std::string versionPlayed;

  double baseInflation = 100;
  double multipliedCoin = 0;
  bool isFirstOpen = true;
  bool loadingScene = false;
  bool firstTouch = false;
  bool gameActive = false;
  bool gameOver = false;
  std::string gameLoseReason;
  bool _soundOn = true;
  bool _vibrationOn = true;
  /// Currency per map pair and each currency's icon name (set in the scene).
  std::vector<CurrencyTypes> currencies;
  std::map<CurrencyTypes, std::string> icons;

  /// Money in hand; every gain and purchase goes through SetCoins.
  double Coins() const { return coins; }
  /// The money rule: spent and change events, totals, never below 0, the money text.
  void SetCoins(double value);
  double AccumulatedCoin() const { return accumulatedCoin; }
  void SetAccumulatedCoin(double value);
  void IncreaseAccumulatedCoin(float amount) { SetAccumulatedCoin(accumulatedCoin + amount); }
  double GetCurrentCoinAmount() const { return accumulatedCoin + coins; }
  void IncreaseCoin(int coinAmount) { SetCoins(coins + coinAmount); }

  bool GameOver() const { return gameOver; }
  void SetGameOver(bool v) { gameOver = v; }

  std::string mapString() const { return mapFileNamePrefix + std::to_string(map); }
  std::string maxMapString() const { return mapFileNamePrefix + std::to_string(maxUnlockedMap); }
  bool IsDigitMap() const { return map % 2 == 1; }
  bool canGoBackToOldMaps() const { return false; }
  bool canGoToPreviousMap() const { return false; }
  void GoToPreviousMap(const std::function<void(bool)>&) {}

  double inflation() const;
  double ballInflation() const;
  double oldInflation() const;
  double inflationOnMaxMap() const;

  /// Currency of the current map pair; Note when the scene set none.
  CurrencyTypes GetCurrency() const;
  /// Icon of the current currency; empty when none is set.
  std::string GetCurrencyIcon() const;
  bool ShouldResetCurrency() const { return map % 2 == 0; }
  void ResetCurrency() { SetCoins(0); }

  /// Moves to the next map; `beforeEvent(isNewUnlockedMap)` runs before OnMapChanged.
  void GoToNextMap(const std::function<void(bool)>& beforeEvent);
  /// Raises the turret-level milestone to the one of `turretLevel` (1 to 29); never lowers it.
  void SetLevelByTurretLevel(int turretLevel);

  /// Whole minutes since the last "alive" stamp of the previous run (see SaveLastUpdateCall).
  int GetMinutesOffline() const;
  /// Stamps now as the last-seen time; the offline check calls it once it has offered income.
  void SaveLastUpdateCall();

  void IncrementTotalFullscreenAdsWatched();
  void IncrementTotalRewardedAdsWatched();
  void IncrementTotalSecondsPlayed();

  bool SoundOn();
  void SetSoundOn(bool on);
  bool VibrationOn();
  void SetVibrationOn(bool on);

  void LoadPlayer();
  void SavePlayer();
  /// Real seconds of play between two saves, so that a killed run loses at most this much.
  static constexpr float kAutosaveSeconds = 60;
  /// The record SavePlayer would write now.
  PlayerData MakePlayerData() const;

  void GameWon(const std::string& extraLevelFinishReason);
  void GameLose(const std::string& reason);
  void RetryLevel();
  void ForceStartGame();
  void LoadLevel();
  void AsyncLoad(SceneNames sceneName);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnFocus(bool focus) override;
  void OnPause(bool pause) override;
  void OnQuit() override;
  void OnDestroyed() override;

 private:
  engine::Routine LoadMySceneAsync(SceneNames sceneName);
  engine::Routine ReviewRequest();
  engine::Routine CountPlayTime();
  void StampAlive();

  double coins = 0;
  double accumulatedCoin = 0;
  // The last-seen time that the offline check measures from. It stays at the stamp loaded from
  // the previous run while this run's periodic stamps move lastUpdateCall on, so the absence is
  // measured correctly however late the game scene asks.
  int offlineSince = 0;
  // The quit save is the run's last: the destruction that follows it would only write the
  // same state again and open a second window for a torn exit.
  bool savedAtQuit = false;
};

}  // namespace game
