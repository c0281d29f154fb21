#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "platform/Analytics.h"
#include "sdk/config/ZandorRemoteConfigManager.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/TrackingEvents.h"

namespace Zandor::FirebaseIntegration {

/// Wraps the analytics, messaging, crash-reporting and remote-configuration service. A
/// component of the SDK object; one per run (a second copy destroys itself). Analytics events
/// asked for before initialisation are dropped with an error, not queued. Main thread only.
class ZandorFirebaseManager : public engine::Behaviour {
 public:
  static constexpr const char* kProvider = "ZandorFirebaseManager";
  static constexpr int WaitingTimeoutInMilliseconds = 15000;
  static constexpr int WaitingCheckIntervalsInMilliseconds = 200;

  static ZandorFirebaseManager* TryInstance() { return instance_.get(); }
  /// The messaging token and message events (raised with valid values only).
  static engine::Signal<const std::string&>& OnFirebaseTokenReceived();
  static engine::Signal<const platform::MessagingMessage&>& OnFirebaseMessageReceived();

  bool IsInitialized = false;
  // Callbacks set by the SDK behaviour before InitializeFirebase; each runs on the main thread
  // in a later frame. The remote-config callback runs exactly once per run (null on failure).
  std::function<void(bool)> OnInitialized;
  std::function<void(const std::string&)> OnFirebaseInstallationTokenReceived;
  ZandorRemoteConfigManager::FetchedCallback OnRemoteConfigFetched;

  void OnCreate() override;
  void OnDestroyed() override;

  /// Starts the service once (called by the SDK behaviour at start-up); with remote
  /// configuration on, the fetch waits for the test group (at most 15 s).
  void InitializeFirebase(bool isRemoteConfigEnabled);
  /// An analytics event; `parameters` is copied and may be null. Dropped (logged) before the
  /// service is initialised.
  void LogEvent(const std::string& eventName, const platform::EventParams* parameters = nullptr);
  /// "level_start" or "level_end" with "level_name" and "success".
  void LogLevelProgressionEvent(BasicGameProgressionAction action, const std::string& level);
  /// The event without parameters; nothing for an empty name.
  void LogLevelCompleteEventForUA(const std::string& eventName);
  /// "jt_attribution"; nothing for null data.
  void LogJustTrackAttributionEvent(const Monetization::Ads::UserAttributionData* data);
  /// The crash reporter's user id, when initialised and `userId` is not empty.
  void SetCrashlyticsExternalUserId(const std::string& userId);
  /// "jt_test_group_<n>", only once the test group is known.
  void LogTestGroupIDEvent(int testGroup);
  /// "ad_impression" and "first_ad_impression" with the impression's six parameters.
  void LogAdImpressionEventForMAX(const platform::ImpressionData& impression);
  void LogFirstAdImpressionEventForMAX(const std::string& adTypeName, const platform::ImpressionData& impression);
  /// The installation token once known; none (logged) before. The token is never logged.
  std::optional<std::string> GetFirebaseInstallationToken() const;
  /// The current remote value of parameter kind P, re-read and re-parsed at every call (an
  /// empty value before the fetch or when the document does not parse).
  template <class P>
  typename P::Value GetRemoteConfigValue() const {
    if (P* p = RemoteConfigRegistry::Find<P>()) return p->GetValue();
    return {};
  }
  ZandorRemoteConfigManager* remoteConfigManager() { return remoteConfigManager_.get(); }

 private:
  void StartRemoteConfig();
  engine::Routine WaitForTestGroup();
  platform::EventParams ImpressionParams(const platform::ImpressionData& d) const;

  static inline engine::Ref<ZandorFirebaseManager> instance_;
  std::unique_ptr<ZandorRemoteConfigManager> remoteConfigManager_;
  bool isJustTrackTestGroupIDAssigned = false;
  std::optional<std::string> firebaseInstallationToken;
  engine::Subscription testGroupSubscription_;
};

}  // namespace Zandor::FirebaseIntegration
