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

  /// The live behaviour, or null before start-up or after it was destroyed. Owned by its object.
  static ZandorSDKBehaviour* Instance;
  // The start-up events; raised on the main thread, see the facade for when.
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
  /// The distinct segments applied at start-up, just before the ad providers start.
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
  /// Built once the remote configuration has been handled.
  std::unique_ptr<UserSegmentationManager> userSegmentationManager;
  /// Segments that wait for the first paid impression of their ad type; each leaves the list
  /// when that impression brings an eCPM in its range. Not persisted.
  std::vector<UserSegmentationInfo> pendingSegments;
  /// Made when the first segment is applied; keeps the handlers it built.
  std::unique_ptr<ConfigProcessor> configProcessor;
  /// The provider added when the ad providers started; null before.
  Monetization::Ads::MaxAdProvider* maxAdProvider = nullptr;

  void OnCreate() override;
  void OnDestroyed() override;
  void OnPause(bool paused) override;

  /// The level progression fan-out of the facade.
  void TrackLevelProgression(BasicGameProgressionAction action, int levelID, const std::string& levelName,
                             const std::string& currentProgress);
  void ShowAppOpenAd(const std::string& placement, Monetization::Ads::SuccessCallback onSuccess,
                     Monetization::Ads::FailureCallback onFailure);

  // Start-up steps, in the order they run; public so that tests can drive a step on its own.
  /// Experiments, the update check, the segmentation manager, then the attribution request.
  void OnRemoteConfigFetched(const RemoteConfigParameters* parameters);
  /// Builds the player's segmentation criteria (network, test group, stored first-impression
  /// eCPMs) and asks for the segments; without data the ad providers start at once.
  void OnAttributionData(const std::optional<Monetization::Ads::UserAttributionData>& data);
  /// Applies every distinct active segment's configs, keeps the pending ones, raises
  /// OnActiveUserSegmentsFound and only then starts the ad providers.
  void OnSegmentsFound(const ActiveSegments& active, const std::vector<UserSegmentationInfo>& pending);
  /// Logs every applied config; an applied cooldown sends the attribution event "cooldown_set".
  void OnConfigApplied(const ConfigAppliedEventArgs& args);
  /// Registers the types switched on in the active record and initialises the provider, which
  /// caches the unit ids the settings hold at that moment.
  void StartAdProviders();
  /// The fan-out of a paid impression to analytics, revenue bridge, attribution, social network.
  void OnPaidImpression(const Monetization::Ads::AdEventInfo& info);
  /// The first paid impression of a type: its analytics event, then the pending segments of
  /// that type whose eCPM range holds the new eCPM are applied.
  void OnFirstAdImpression(const Monetization::Ads::AdEventInfo& info);

 private:
  void Initialize();
  void AfterTestGroup();
};

}  // namespace Zandor
