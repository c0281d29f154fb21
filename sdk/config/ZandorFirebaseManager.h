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
  std::function<void(bool)> OnInitialized;
  std::function<void(const std::string&)> OnFirebaseInstallationTokenReceived;
  ZandorRemoteConfigManager::FetchedCallback OnRemoteConfigFetched;

  void Awake() override;
  void OnDestroy() override;

  void InitializeFirebase(bool isRemoteConfigEnabled);
  void LogEvent(const std::string& eventName, const platform::EventParams* parameters = nullptr);
  void LogLevelProgressionEvent(BasicGameProgressionAction action, const std::string& level);
  void LogLevelCompleteEventForUA(const std::string& eventName);
  void LogJustTrackAttributionEvent(const Monetization::Ads::UserAttributionData* data);
  void SetCrashlyticsExternalUserId(const std::string& userId);
  void LogTestGroupIDEvent(int testGroup);
  void LogAdImpressionEventForMAX(const platform::ImpressionData& impression);
  void LogFirstAdImpressionEventForMAX(const std::string& adTypeName, const platform::ImpressionData& impression);
  /// The installation token once known; none (logged) before. The token is never logged.
  std::optional<std::string> GetFirebaseInstallationToken() const;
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
