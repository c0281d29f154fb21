#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace game {

/// One typed parameter of an analytics event.
struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

/// Where analytics events go. By default the publisher SDK's event logger and its progression
/// tracking; tests and tools may set their own. An empty function drops what it would get.
struct AnalyticsSink {
  std::function<void(const std::string& name, const std::vector<AnalyticsParameter>& parameters)> logEvent;
  std::function<void(int levelID, const std::string& levelName, const std::string& currentProgress)> trackLevelComplete;
};

/// Turns game moments into named analytics events. The first instance is `Instance` and
/// survives scene loads.
class AnalyticsManager final : public engine::Behaviour {
 public:
  enum class RewardState : int {
    claimTapped = 0,
    offered = 1,
    noThanks = 2,
    impression = 3,
    skipped = 4,
    successful = 5,
    failed = 6
  };

  static AnalyticsManager* Instance;
  /// Replaces where events go, process-wide; ResetSink goes back to the SDK.
  static void SetSink(AnalyticsSink sink);
  static void ResetSink();

  /// The reported map number: the level loader's stage index plus one.
  int map() const;

  void LevelCompleted(int oldLevel);
  void CustomTransaction(std::string_view source, double amount, double total);
  void FullscreenAdsWatched(int total);
  void RewardedAdsWatched(int total);
  void PlayTransaction();
  void TimeSpentEvent();
  void GoToMap(int from, int to);
  void TurretLevelStart(int turretLevel);
  void TurretLevelCompleted(int oldTurretLevel);
  void OnIncrementalLevelUp(int progressLevel);
  void IncrementalLevelChose(const std::vector<std::string>& options, const std::string& chosen);
  void OnMaxGearChange(int level);
  void RewardedEvent(RewardState state, const std::string& rewardName);

  // Money movements reported as custom transactions with the coins after them (the other
  // sources call CustomTransaction themselves).
  void OfflineIncomeEarned(double offlineEarning);
  void AreaUnlock(int gameAreaLevel, double coinsSpent);
  void IncrementalChanged(const std::string& incrementalName, int newLevelOfIncremental,
                          double coinsSpentForIncremental);
  void NextMapUnlocked(double price);
  void OnSecondPipeUnlocked(double price);

  // Called by the game but report nothing.
  void InterstitialEvent(const std::string&) {}
  void BannerTappedEvent() {}
  void ButtonTapped(const std::string&) {}
  void TransitionToGear() {}
  void TransitionToNormal() {}

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void Send(const std::string& name, std::vector<AnalyticsParameter> parameters);
  void OnLevelStart(int level);
  void OnTutorialOver() {}
  void OnGearTutorialOver() {}
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
