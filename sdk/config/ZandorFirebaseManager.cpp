/*
 * Brings up the analytics service and hands out its results: a dependency check comes first, then
 * collection settings, messaging, the installation token and, if asked for, remote configuration.
 * That last step also needs the test group, whose arrival is noted by a one-shot subscription and
 * polled for by a coroutine with a time limit. The event methods build a parameter list and go
 * through LogEvent, which drops events until IsInitialized is set. Callbacks are looked up when an
 * answer arrives, so they must be set before InitializeFirebase.
 */
#include "sdk/config/ZandorFirebaseManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "platform/Services.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace Zandor::FirebaseIntegration {
namespace {
platform::IAnalyticsService& Service() { return platform::Services::Analytics(); }
std::string OrUnknown(const std::string& s) { return s.empty() ? "Unknown" : s; }

// A function-local static is built on first use, so a listener may connect during static
// initialisation of another source file without depending on link order.
engine::Signal<const std::string&>& TokenSignal() {
  static engine::Signal<const std::string&> s;
  return s;
}
engine::Signal<const platform::MessagingMessage&>& MessageSignal() {
  static engine::Signal<const platform::MessagingMessage&> s;
  return s;
}
// Both signals are static and outlive any manager, so their listeners have to be dropped
// explicitly here.
const engine::StaticReset kReset([] {
  TokenSignal().Clear();
  MessageSignal().Clear();
});
}  // namespace

engine::Signal<const std::string&>& ZandorFirebaseManager::OnFirebaseTokenReceived() { return TokenSignal(); }
engine::Signal<const platform::MessagingMessage&>& ZandorFirebaseManager::OnFirebaseMessageReceived() {
  return MessageSignal();
}

void ZandorFirebaseManager::OnCreate() {
  // The early return comes before the assignment below, so the first instance stays registered and
  // the duplicate never becomes reachable through TryInstance.
  if (instance_ && instance_.get() != this) {
    LogWarn(kProvider, "Multiple instances of ZandorFirebaseManager found, destroying this one");
    engine::Destroy(this);
    return;
  }
  instance_ = this;
}

// The slot connected in InitializeFirebase captures a raw this, so the subscription must not
// outlive the component.
void ZandorFirebaseManager::OnDestroyed() { testGroupSubscription_.Reset(); }

void ZandorFirebaseManager::InitializeFirebase(bool isRemoteConfigEnabled) {
  // Connected before the service starts, so a test group announced during the dependency check is
  // not missed. The number itself is ignored; only the fact that it arrived matters. The slot then
  // releases its own subscription, as its last act, because one announcement is enough.
  testGroupSubscription_ = ZandorSDKBehaviour::OnTestGroupFound().Connect([this](int) {
    isJustTrackTestGroupIDAssigned = true;
    testGroupSubscription_.Reset();
  });
  LogDebug(kProvider, "Initializing Firebase ...");
  // The answer may arrive after this component is destroyed. The lambdas therefore hold a Ref and
  // test it before touching a member, where a raw this would dangle.
  engine::Ref<ZandorFirebaseManager> self = this;
  Service().CheckAndFixDependencies([self, isRemoteConfigEnabled](const std::string& status) {
    if (!self) return;
    ZandorFirebaseManager& m = *self;
    if (status != "Available") {
      LogError(kProvider, "Firebase failed to initialize: " + status);
      if (m.OnInitialized) m.OnInitialized(false);
      return;
    }
    Service().SetAnalyticsCollectionEnabled(true);
    Service().SetUserProperty("sign_up_method", "Google");
    Service().SetSessionTimeoutSeconds(30 * 60);
    LogDebug(kProvider, "Firebase Initialized");
    // Set before the callback runs, so that a handler of OnInitialized can already log events.
    m.IsInitialized = true;
    if (m.OnInitialized) m.OnInitialized(true);
    // These two handlers capture nothing and raise the static signals, so they stay valid whatever
    // happens to the manager. A null or empty token, or a null message, is logged and not raised.
    Service().SubscribeMessaging(
        [](const std::optional<std::string>& token) {
          if (!token) LogDebug(kProvider, "Firebase Messaging: Token Received is Null ");
          else if (token->empty()) LogDebug(kProvider, "Firebase Messaging: Token ID is Null or Empty");
          else TokenSignal().Raise(*token);
        },
        [](const std::optional<platform::MessagingMessage>& message) {
          if (!message) {
            LogDebug(kProvider, "Firebase Messaging: Message Received is Null ");
            return;
          }
          LogDebug(kProvider, "Firebase Messaging: Message Received");
          MessageSignal().Raise(*message);
        });
    // Runs independently of remote configuration: a failure here only leaves the token unset, and
    // GetFirebaseInstallationToken goes on returning none.
    Service().RequestInstallationToken([self](const platform::ServiceResult& r, const std::string& token) {
      if (!self) return;
      if (!r.ok) {
        LogError(kProvider, "Failed to get installation Token: " + r.error);
        return;
      }
      self->firebaseInstallationToken = token;
      LogDebug(kProvider, "Firebase installation token received");
      if (self->OnFirebaseInstallationTokenReceived) self->OnFirebaseInstallationTokenReceived(token);
    });
    if (isRemoteConfigEnabled) {
      LogDebug(kProvider, "Initializing Remote Config ...");
      m.StartRemoteConfig();
    } else {
      // Null is reported at once, so whoever waits for the remote-config answer is not left
      // waiting when the feature is off.
      LogDebug(kProvider, "Remote Config is disabled");
      if (m.OnRemoteConfigFetched) m.OnRemoteConfigFetched(nullptr);
    }
  });
}

// Capturing a raw this is enough here: the config manager is owned by this object, and its own
// answers check that it still exists before they call back.
void ZandorFirebaseManager::StartRemoteConfig() {
  if (!remoteConfigManager_) {
    remoteConfigManager_ = std::make_unique<ZandorRemoteConfigManager>([this](const RemoteConfigParameters* p) {
      if (OnRemoteConfigFetched) OnRemoteConfigFetched(p);
    });
  }
  if (isJustTrackTestGroupIDAssigned) {
    remoteConfigManager_->Initialize();
    return;
  }
  LogDebug(kProvider, "Waiting for JustTrack Test Group ID...");
  StartRoutine(WaitForTestGroup());
}

// Tests the flag first, then sleeps 200 ms at a time. With a limit of 15000 that makes at most 75
// waits, and the flag is tested once more after the last one, before giving up. The elapsed time
// is the sum of nominal intervals, not a measurement, so long frames can stretch the real wait.
engine::Routine ZandorFirebaseManager::WaitForTestGroup() {
  int elapsed = 0;
  for (;;) {
    if (isJustTrackTestGroupIDAssigned) {
      LogDebug(kProvider, "Got JustTrack Test Group ID. Retrying to Initialize Remote Config ...");
      remoteConfigManager_->Initialize();
      co_return;
    }
    if (elapsed >= WaitingTimeoutInMilliseconds) break;
    co_await engine::RealSeconds{WaitingCheckIntervalsInMilliseconds / 1000.0f};
    elapsed += WaitingCheckIntervalsInMilliseconds;
  }
  // The routine ends here, and the test-group slot only sets a flag, so a group that arrives later
  // does not start a fetch by itself.
  LogDebug(kProvider, "Remote Config: Initialization Timed Out");
  if (OnRemoteConfigFetched) OnRemoteConfigFetched(nullptr);
}

void ZandorFirebaseManager::LogEvent(const std::string& eventName, const platform::EventParams* parameters) {
  if (!IsInitialized) {
    LogError(kProvider, "Firebase is not initialized yet to log events: " + eventName);
    return;
  }
  // Kept from event to event: events go out at the rate balls are collected.
  thread_local std::string message;
  message.assign("Firebase event logging for: ").append(eventName);
  LogDebug(kProvider, message);
  static const platform::EventParams kNone;
  Service().LogEvent(eventName, parameters ? *parameters : kNone);  // both lvalues: no copy
}

// Start gives "level_start" with an empty success value, Complete gives "level_end" with "true",
// and every other action gives "level_end" with "false".
void ZandorFirebaseManager::LogLevelProgressionEvent(BasicGameProgressionAction action, const std::string& level) {
  const char* success = action == BasicGameProgressionAction::Start      ? ""
                        : action == BasicGameProgressionAction::Complete ? "true"
                                                                         : "false";
  platform::EventParams p{{"level_name", level}, {"success", std::string(success)}};
  LogEvent(action == BasicGameProgressionAction::Start ? "level_start" : "level_end", &p);
}

void ZandorFirebaseManager::LogLevelCompleteEventForUA(const std::string& eventName) {
  if (!eventName.empty()) LogEvent(eventName);
}

// A missing field and an empty one are treated alike: value_or turns the first into an empty
// string, and OrUnknown turns that into "Unknown".
void ZandorFirebaseManager::LogJustTrackAttributionEvent(const Monetization::Ads::UserAttributionData* data) {
  if (!data) return;
  LogDebug(kProvider, "Sending JT UA data to Firebase");
  platform::EventParams p{{"network_name", OrUnknown(data->NetworkName.value_or(""))},
                          {"channel_name", OrUnknown(data->ChannelName.value_or(""))},
                          {"campaign_name", OrUnknown(data->CampaignName.value_or(""))}};
  LogEvent("jt_attribution", &p);
}

// An id passed too early is dropped without a log line and not remembered, so the caller has to
// pass it again after initialisation.
void ZandorFirebaseManager::SetCrashlyticsExternalUserId(const std::string& userId) {
  if (!IsInitialized || userId.empty()) return;
  LogDebug(kProvider, "Setting JT user id for Crashlytics");
  Service().SetCrashReporterUserId(userId);
}

// Two gates apply: the test-group flag here and IsInitialized inside LogEvent. Group 3 is sent as
// the event "jt_test_group_3", with the number in the name and no parameters.
void ZandorFirebaseManager::LogTestGroupIDEvent(int testGroup) {
  if (isJustTrackTestGroupIDAssigned) LogEvent("jt_test_group_" + std::to_string(testGroup));
}

// Shared by both impression events so that their common fields cannot drift apart. The revenue
// goes out as received, for one impression, not scaled to a thousand.
platform::EventParams ZandorFirebaseManager::ImpressionParams(const platform::ImpressionData& d) const {
  return {{"ad_platform", std::string("AppLovin")},
          {"ad_source", OrUnknown(d.networkName)},
          {"ad_unit_name", OrUnknown(d.adUnitIdentifier)},
          {"ad_format", d.adFormat},
          {"currency", std::string("USD")},
          {"value", d.revenue}};
}

void ZandorFirebaseManager::LogAdImpressionEventForMAX(const platform::ImpressionData& impression) {
  auto p = ImpressionParams(impression);
  LogEvent("ad_impression", &p);
}

void ZandorFirebaseManager::LogFirstAdImpressionEventForMAX(const std::string& adTypeName,
                                                            const platform::ImpressionData& impression) {
  auto p = ImpressionParams(impression);
  p.push_back({"ad_type", adTypeName});
  LogEvent("first_ad_impression", &p);
}

// Both conditions are needed: the service reports itself initialised before the token request has
// been answered.
std::optional<std::string> ZandorFirebaseManager::GetFirebaseInstallationToken() const {
  if (IsInitialized && firebaseInstallationToken) return firebaseInstallationToken;
  LogError(kProvider,
           "No installation Token yet, please try later or listen to the OnFirebaseInstallationTokenReceived event");
  return std::nullopt;
}

}  // namespace Zandor::FirebaseIntegration
