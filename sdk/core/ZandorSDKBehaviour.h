#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "sdk/config/ConfigProcessor.h"
#include "sdk/config/UserSegmentation.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/LocalSessionIdProvider.h"
#include "sdk/core/Settings.h"
#include "sdk/core/TrackingEvents.h"

namespace Zandor {

namespace Monetization::Ads {
class MaxAdProvider;
}

/// The SDK's one runtime object: it starts the services in their fixed order, finds the test
/// group, applies the remote configuration and starts the ad providers. Created once after the
/// first scene has loaded, on an object named "ZandorSDK" that survives scene loads; the game
/// never creates it. Its statics are reset with every new engine. Main thread only.
class ZandorSDKBehaviour : public engine::Behaviour {
 public:
  static constexpr const char* ZandorRemoteExperimentsKeyPrefix = "ZandorExperiment_";
  static constexpr const char* ZandorRemoteExperimentJustTrackEventName = "zandor_experiment";
  static constexpr float REVENUE_TO_ECPM_MULTIPLIER = 1000.0f;

  /// The live behaviour, or null before start-up or after it was destroyed.
  static ZandorSDKBehaviour* Instance;
  static engine::Signal<int>& OnTestGroupFound();
  static engine::Signal<bool>& OnFirebaseInitialized();
  /// Carries the installation token; handlers must not log or store it in the clear.
  static engine::Signal<const std::string&>& OnFirebaseInstallationTokenReceived();
  /// Null after a failed, timed-out or disabled fetch.
  static engine::Signal<const RemoteConfigParameters*>& OnFirebaseRemoteConfigFetched();
  static engine::Signal<>& OnConsentFinished();
  static engine::Signal<const Monetization::Ads::AdEventInfo&>& OnAdAvailable();
  /// Null when there is no ad provider at all.
  static engine::Signal<const Monetization::Ads::AdEventInfo*>& OnAppOpenAdFinished();
  static engine::Signal<const std::vector<UserSegmentationInfo>&>& OnActiveUserSegmentsFound();
  static engine::Signal<bool>& OnCooldownProcessingCompleted();
  static std::unique_ptr<ISessionIdProvider> sessionIdProvider;
  static std::string activeInterstitialVideoPlacementName;
  /// Unscaled seconds of the last interstitial or rewarded close (0 at start).
  static float lastInterstitialShowTime;
  /// Restarts the interstitial clock; nothing when there is no behaviour.
  static void ResetInterstitialTime();

  Monetization::Ads::AdManager* adManager = nullptr;
  int ActiveTestGroupID = 1;
  ZandorJusttrackTestGroupSettings* activeTestGroupSettings = nullptr;
  std::string activeRewardedVideoPlacementName;
  std::string justTrackUserId;
  std::unique_ptr<UserSegmentationManager> userSegmentationManager;
  std::vector<UserSegmentationInfo> pendingSegments;
  std::unique_ptr<ConfigProcessor> configProcessor;
  /// The provider added when the ad providers started; null before.
  Monetization::Ads::MaxAdProvider* maxAdProvider = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  /// The level progression fan-out of the facade.
  void TrackLevelProgression(BasicGameProgressionAction action, int levelID, const std::string& levelName,
                             const std::string& currentProgress);
  void ShowAppOpenAd(const std::string& placement, Monetization::Ads::SuccessCallback onSuccess,
                     Monetization::Ads::FailureCallback onFailure);

  // Start-up steps, public so that tests can drive a step on its own.
  void OnRemoteConfigFetched(const RemoteConfigParameters* parameters);
  void OnAttributionData(const std::optional<Monetization::Ads::UserAttributionData>& data);
  void OnSegmentsFound(const ActiveSegments& active, const std::vector<UserSegmentationInfo>& pending);
  void OnConfigApplied(const ConfigAppliedEventArgs& args);
  void StartAdProviders();
  void OnPaidImpression(const Monetization::Ads::AdEventInfo& info);
  void OnFirstAdImpression(const Monetization::Ads::AdEventInfo& info);

 private:
  void Initialize();
  void AfterTestGroup();
};

}  // namespace Zandor
