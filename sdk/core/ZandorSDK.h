#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "platform/Analytics.h"
#include "sdk/config/UserSegmentation.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/Settings.h"
#include "sdk/core/TrackingEvents.h"

namespace Zandor {

/// The SDK's facade towards the game: the only header a game needs.
///
/// Start-up: the SDK creates and starts itself once the engine's first scene has loaded; the
/// game never initialises it. Every call may be made at any time on the main thread: before the
/// SDK exists, or before a service it needs has answered, queries answer a neutral value (0,
/// null, false, none) and ad requests call no callback, so the game must never wait on one.
///
/// Threads and callbacks: every callback and every signal handler runs on the main thread,
/// from inside a later engine frame (the services answer asynchronously) unless its comment
/// says it may run during the call. Callbacks are copied and kept by the SDK until they have
/// run; whatever they capture must stay valid until then, or the capture must check (an
/// engine::Ref does). Signals keep a handler while the returned engine::Subscription lives.
///
/// Ownership: the SDK owns its objects (a "ZandorSDK" object that survives scene loads); the
/// pointers it hands out stay valid for the engine's life and must not be deleted. Nothing here
/// throws. Every static is reset when a new engine starts.
struct ZandorSDK {
  using AdType = ::Zandor::Monetization::Ads::AdType;
  using AdError = ::Zandor::Monetization::Ads::AdError;
  using SuccessCallback = ::Zandor::Monetization::Ads::SuccessCallback;
  using FailureCallback = ::Zandor::Monetization::Ads::FailureCallback;

  /// The behaviour's test group (1 until the attribution service has answered), 0 when there
  /// is no SDK.
  static int ActiveTestGroupIndex();
  /// The active test group's ad switches and pacing, as the remote policy rewrote them (chosen
  /// lazily when asked before the test group is known); null without SDK. Owned by the SDK;
  /// read it, do not keep it across engines.
  static ZandorJusttrackTestGroupSettings* ActiveTestGroupSettings();
  /// The level last reported as started (preference "LastLevelStartIndexReceived"), 0 when none.
  static int LastLevelStartIndexReceived();
  /// Stores the value and saves the preferences at once.
  static void SetLastLevelStartIndexReceived(int level);
  /// One SDK log line "[ZandorSDK Monetization] provider : message", written only while the
  /// settings asset's debugging switch is on.
  static void Log(const std::string& provider, const std::string& message, AdLogType type = AdLogType::Debug);

  /// Progress and custom events, sent to the attribution, analytics and social-network
  /// services (and written to events.jsonl by the local stand-ins). Fire and forget: nothing
  /// calls back; without SDK the events are dropped.
  struct Tracking {
    /// Level progression: the attribution event "level_" + the level as at least four digits,
    /// the analytics level event and the social-network event. A level start also asks for an
    /// interstitial and a rewarded video to load; a complete also sends "Level_<n>_Complete".
    static void TrackLevelStart(int levelID, const std::string& levelName = "",
                                const std::string& currentProgress = "");
    static void TrackLevelFail(int levelID, const std::string& levelName = "", const std::string& currentProgress = "");
    static void TrackLevelComplete(int levelID, const std::string& levelName = "",
                                   const std::string& currentProgress = "");
    /// A progression of the game's own; the event is copied. The duration is in milliseconds.
    static void TrackCustomProgression(const ZandorCustomProgressionEvent& event,
                                       std::optional<double> duration = std::nullopt);
    /// An attribution event without dimensions.
    static void TrackEvent(const std::string& eventName);
    /// An attribution event with dimensions (copied) and an optional duration in milliseconds,
    /// published as the event's value with the unit "milliseconds".
    static void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& dimensions,
                           std::optional<double> duration = std::nullopt);
    /// Nothing for a null event or an empty name; the duration is in milliseconds.
    static void TrackEvent(const ZandorCustomInGameEvent* event, std::optional<double> duration = std::nullopt);
    /// The social-network event "Level_<level>_<progress>".
    static void LogLevelProgressionAppEventToFacebook(const std::string& progress, int level);
  };

  /// Adverts and the start-up events. The signals are raised on the main thread during the
  /// SDK's start-up frames; subscribe before the first scene loads to see them all. Each is
  /// raised once per run unless said otherwise.
  struct Monetization {
    /// The A/B test group, once the attribution service answered (1 when it failed).
    static engine::Signal<int>& OnTestGroupFound();
    /// Whether the analytics service started.
    static engine::Signal<bool>& OnFirebaseInitialized();
    /// Carries the installation token, a secret: handlers must not log or store it in the clear.
    static engine::Signal<const std::string&>& OnFirebaseInstallationTokenReceived();
    /// The remote-configuration parameters after a successful fetch; null after a failed,
    /// timed-out or disabled one. The list belongs to the SDK and lives for the engine.
    static engine::Signal<const RemoteConfigParameters*>& OnFirebaseRemoteConfigFetched();
    /// True each time a remote cooldown was applied (also later, from a segment that waited for
    /// a first impression); false once when no segment or no attribution answer applies.
    static engine::Signal<bool>& OnCooldownProcessingCompleted();
    /// The remote segments applied at start-up, one per segment id in the order applied,
    /// raised just before the ad providers start; empty when none applies. Raised only with
    /// remote configuration on and an attribution answer.
    static engine::Signal<const std::vector<UserSegmentationInfo>&>& OnActiveUserSegmentsFound();
    /// The messaging token and messages (valid values only).
    static engine::Signal<const std::string&>& OnFirebaseTokenReceived();
    static engine::Signal<const platform::MessagingMessage&>& OnFirebaseMessageReceived();

    /// The type is switched on in the active record and an advert of it is loaded. False before
    /// the ad providers have started.
    static bool IsInterstitialAvailable();
    static bool IsRewardedVideoAvailable();
    static bool IsAppOpenAvailable();
    /// Shows an interstitial after the pacing checks (grace period and cooldown, skipped when
    /// `ignoreInterval`). `onSuccess` runs when the advert was shown and closed; `onFailure`
    /// with "There is an ad on the screen", "Cooldown is not ready yet" or "Ad is not
    /// available" may run during this call, other failures in a later frame. At most one of the
    /// two runs. Without SDK neither runs. Either may be empty.
    static void ShowInterstitial(const std::string& placementName, SuccessCallback onSuccess, FailureCallback onFailure,
                                 bool ignoreInterval = false);
    /// Shows a rewarded video. `onSuccess` runs, in a later frame, only when the reward was
    /// earned; `onFailure` when it was not or nothing was loaded (the latter during this call).
    /// While another advert shows, or without SDK, neither runs.
    static void ShowRewardedVideo(const std::string& placementName, SuccessCallback onSuccess,
                                  FailureCallback onFailure);
    /// True when the grace period is off or more unscaled seconds than it lasts have passed
    /// since the last interstitial or rewarded close (since start for the first).
    static bool IsGracePeriodExpired();
    /// True when more unscaled seconds than the interstitial cooldown have passed since the last
    /// interstitial or rewarded close (since start for the first).
    static bool IsInterstitialCooldownReady();
    /// Restarts the interstitial clock now; nothing without SDK.
    static void ResetInterstitialTime();
    /// Banner and medium-rectangle control, forwarded to the ad manager; nothing for a type
    /// that is switched off or before the providers started.
    static void ShowBanners();
    static void HideBanners();
    static void DisableBanners();
    /// Shows the medium rectangle when switched on and loaded, then raises the overlay's
    /// background switch with the argument.
    static void ShowMRECs(bool shouldShowMRECBackgroundUI);
    static void HideMRECs();
    static void DisableMRECs();
    /// The attribution ad events "s_ad_request" and "s_ad_sdk_failedToShow", for games that
    /// show adverts of their own.
    static void LogAdRequestEvent(AdType adType, const std::string& placementName);
    static void LogAdShowFailedEvent(AdType adType, const std::string& placementName, const AdError& error);
    /// Shows the consent flow; `onCompleted` runs once in a later frame, whatever the outcome.
    static void RequestCMP(std::function<void()> onCompleted);
    /// The installation token once known, else none. The token is a secret: do not log it.
    static std::optional<std::string> GetFirebaseInstallationToken();
  };

  /// The connection check (status changes are raised on the main thread, in a later frame).
  struct InternetConnectionChecker {
    static engine::Signal<bool>& OnInternetConnectionStatusChanged();
    static bool IsInternetConnected();
    static void CheckInternetConnection();
  };

  /// The player feedback form (shown by the SDK's overlay; nothing when feedback is off).
  struct Feedback {
    static void DisplayFeedbackPanel(const std::string& levelNumber);
    static bool IsCooldownReady();
  };

  /// Legal pages, opened in the system browser after their attribution event.
  struct Compliance {
    static void OpenPrivacyPolicyURL();
    static void OpenTermsOfServiceURL();
    /// True when `url` is a non-blank absolute https address.
    static bool IsValidURL(const std::string& url);
  };

  /// The run's session id, made once at start-up.
  struct Session {
    /// The session id; none (logged) before start-up made it.
    static std::optional<std::string> GetSessionId();
  };

  /// Forced and optional updates decided by the remote configuration (signals on the main thread).
  struct GameUpdatesChecker {
    static engine::Signal<>& OnUpdateAvailable();
    static engine::Signal<bool>& OnForceUpdatePanelActive();
    static void CheckForGameUpdate();
  };
};

}  // namespace Zandor
