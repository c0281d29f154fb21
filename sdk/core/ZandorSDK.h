#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "platform/Analytics.h"
#include "sdk/config/UserSegmentation.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/Settings.h"
#include "sdk/core/TrackingEvents.h"

namespace Zandor {

/// The SDK's facade towards the game. Every call forwards to the SDK behaviour or the manager
/// named; before the SDK exists (it creates itself after the first scene has loaded) queries
/// answer a neutral value and ad requests call no callback. Nothing here throws. Main thread only.
struct ZandorSDK {
  using AdType = ::Zandor::Monetization::Ads::AdType;
  using AdError = ::Zandor::Monetization::Ads::AdError;
  using SuccessCallback = ::Zandor::Monetization::Ads::SuccessCallback;
  using FailureCallback = ::Zandor::Monetization::Ads::FailureCallback;

  /// The behaviour's test group, 0 when there is none.
  static int ActiveTestGroupIndex();
  /// The active record (chosen lazily when asked before the test group is known); null without SDK.
  static ZandorJusttrackTestGroupSettings* ActiveTestGroupSettings();
  static int LastLevelStartIndexReceived();
  /// Stores the value and saves the preferences at once.
  static void SetLastLevelStartIndexReceived(int level);
  static void Log(const std::string& provider, const std::string& message, AdLogType type = AdLogType::Debug);

  struct Tracking {
    static void TrackLevelStart(int levelID, const std::string& levelName = "", const std::string& currentProgress = "");
    static void TrackLevelFail(int levelID, const std::string& levelName = "", const std::string& currentProgress = "");
    static void TrackLevelComplete(int levelID, const std::string& levelName = "", const std::string& currentProgress = "");
    static void TrackCustomProgression(const ZandorCustomProgressionEvent& event, std::optional<double> duration = std::nullopt);
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& dimensions,
                           std::optional<double> duration = std::nullopt);
    /// Nothing for a null event or an empty name.
    static void TrackEvent(const ZandorCustomInGameEvent* event, std::optional<double> duration = std::nullopt);
    static void LogLevelProgressionAppEventToFacebook(const std::string& progress, int level);
  };

  struct Monetization {
    static engine::Signal<int>& OnTestGroupFound();
    static engine::Signal<bool>& OnFirebaseInitialized();
    static engine::Signal<const std::string&>& OnFirebaseInstallationTokenReceived();
    static engine::Signal<const RemoteConfigParameters*>& OnFirebaseRemoteConfigFetched();
    static engine::Signal<bool>& OnCooldownProcessingCompleted();
    static engine::Signal<const std::vector<UserSegmentationInfo>&>& OnActiveUserSegmentsFound();
    static engine::Signal<const std::string&>& OnFirebaseTokenReceived();
    static engine::Signal<const platform::MessagingMessage&>& OnFirebaseMessageReceived();

    static bool IsInterstitialAvailable();
    static bool IsRewardedVideoAvailable();
    static bool IsAppOpenAvailable();
    /// Pacing checks, then show. Success means the advert was shown and closed.
    static void ShowInterstitial(const std::string& placementName, SuccessCallback onSuccess, FailureCallback onFailure,
                                 bool ignoreInterval = false);
    /// Success means the reward was earned. While another advert shows, neither callback runs.
    static void ShowRewardedVideo(const std::string& placementName, SuccessCallback onSuccess, FailureCallback onFailure);
    static bool IsGracePeriodExpired();
    static bool IsInterstitialCooldownReady();
    static void ResetInterstitialTime();
    static void ShowBanners();
    static void HideBanners();
    static void DisableBanners();
    static void ShowMRECs(bool shouldShowMRECBackgroundUI);
    static void HideMRECs();
    static void DisableMRECs();
    static void LogAdRequestEvent(AdType adType, const std::string& placementName);
    static void LogAdShowFailedEvent(AdType adType, const std::string& placementName, const AdError& error);
    static void RequestCMP(std::function<void()> onCompleted);
    /// The installation token once known, else none. The token is a secret: do not log it.
    static std::optional<std::string> GetFirebaseInstallationToken();
  };

  struct InternetConnectionChecker {
    static engine::Signal<bool>& OnInternetConnectionStatusChanged();
    static bool IsInternetConnected();
    static void CheckInternetConnection();
  };

  struct Feedback {
    static void DisplayFeedbackPanel(const std::string& levelNumber);
    static bool IsCooldownReady();
  };

  struct Compliance {
    static void OpenPrivacyPolicyURL();
    static void OpenTermsOfServiceURL();
    /// True when `url` is a non-blank absolute https address.
    static bool IsValidURL(const std::string& url);
  };

  struct Session {
    /// The session id; none (logged) before start-up made it.
    static std::optional<std::string> GetSessionId();
  };

  struct GameUpdatesChecker {
    static engine::Signal<>& OnUpdateAvailable();
    static engine::Signal<bool>& OnForceUpdatePanelActive();
    static void CheckForGameUpdate();
  };
};

}  // namespace Zandor
