#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Zandor {

/// Ad switches and pacing of one A/B test group. The remote policies rewrite the active record in
/// memory; nothing of it is persisted.
struct ZandorJusttrackTestGroupSettings {
  bool isAdQualitySDKEnabled = false;
  bool isBannerEnabled = true;
  bool isMRECEnabled = false;
  bool isGracePeriodEnabled = false;
  /// Seconds of unscaled time.
  float gracePeriodCooldown = 0.0f;
  bool isInterstitialEnabled = true;
  /// Seconds of unscaled time between interstitials.
  float interstitialCooldown = 30.0f;
  bool isRewardedVideoEnabled = true;
  bool isAppOpenEnabled = false;
  bool isOfferwallEnabled = true;
  bool isAdmobOnlyBanner = false;
  bool isTwoAdsPlacementEnabled = false;
  bool isInternetConnectionCheckEnabled = false;
  bool shouldCheckInternetOnInitialization = false;
  bool shouldCheckInternetOnLevelEvents = false;
};

/// Application and ad-unit ids of one ad back end. Only the Android fields are read.
struct AdProviderSettings {
  std::string AppIdAndroid, bannerPlacementIdAndroid, mRECAdPlacementIdAndroid, interstitialPlacementIdAndroid,
      interstitialHighPricePlacementIdAndroid, rewardedVideoPlacementIdAndroid, appOpenPlacementIdAndroid;
  std::string AppIdIOS, bannerPlacementIdIOS, mRECAdPlacementIdIOS, interstitialPlacementIdIOS,
      interstitialHighPricePlacementIdiOS, rewardedVideoPlacementIdIOS, appOpenPlacementIdIOS;

  const std::string& GetAppID() const { return AppIdAndroid; }
  const std::string& GetBannerPlacementID() const { return bannerPlacementIdAndroid; }
  const std::string& GetMRECPlacementID() const { return mRECAdPlacementIdAndroid; }
  const std::string& GetInterstitialPlacementID() const { return interstitialPlacementIdAndroid; }
  const std::string& GetInterstitialHighPricePlacementID() const { return interstitialHighPricePlacementIdAndroid; }
  const std::string& GetRewardedVideoPlacementID() const { return rewardedVideoPlacementIdAndroid; }
  const std::string& GetAppOpenPlacementID() const { return appOpenPlacementIdAndroid; }
  void SetBannerPlacementID(std::string id) { bannerPlacementIdAndroid = std::move(id); }
  void SetInterstitialPlacementID(std::string id) { interstitialPlacementIdAndroid = std::move(id); }
  void SetRewardedVideoPlacementID(std::string id) { rewardedVideoPlacementIdAndroid = std::move(id); }
  void SetAppOpenPlacementID(std::string id) { appOpenPlacementIdAndroid = std::move(id); }
  void SetMrecPlacementID(std::string id) { mRECAdPlacementIdAndroid = std::move(id); }
  void SetInterstitialSecondPlacementID(std::string id) { interstitialHighPricePlacementIdAndroid = std::move(id); }
  bool ShouldInitialize() const { return !AppIdAndroid.empty(); }
};

/// Tuning of the no-internet panel.
struct InternetConnectionSettings {
  std::string internetConnectionPanelTitle;
  std::string internetConnectionPanelDescription;
  bool isUsingCustomPrefab = false;

  const std::string& InternetConnectionPanelTitle() const { return internetConnectionPanelTitle; }
  const std::string& InternetConnectionPanelDescription() const { return internetConnectionPanelDescription; }
  bool IsUsingCustomPrefab() const { return isUsingCustomPrefab; }
};

/// The SDK's settings asset, loaded from the resource "ZandorSDK/Settings" on first use and kept
/// for the engine's life (reset with every new engine). Tokens and keys are secrets: nothing
/// the SDK logs or writes contains them. Main thread only.
class Settings {
 public:
  std::string facebookAppID;
  std::string facebookClientToken;
  std::string justTrackAndroidToken;
  std::string justTrackIOSToken;
  bool isFirebaseRemoteConfigEnabled = false;
  std::string iosAppId;
  bool isFakeForceUpdateConfigEnabled = false;
  int editorTestGroupID = 0;
  bool useEditorTestGroupSettingsOnBuild = false;
  ZandorJusttrackTestGroupSettings testGroup1Settings, testGroup2Settings, testGroup3Settings;
  AdProviderSettings admobSettings, maxSettings, amazonSettings;
  bool isAmazonEnabled = false;
  int mRECPosition = 0;
  bool isDebuggingEnabled = false;
  bool isParlixFeedbackEnabled = false;
  std::string parlixFeedbackToken;
  /// Seconds between two feedback reports, counted on the wall clock across runs.
  float parlixFeedbackCooldown = 0.0f;
  /// The feedback service's secure address ("https://host[:port]"); configuration, not code.
  std::string parlixFeedbackHost;
  InternetConnectionSettings internetConnectionSettings;
  /// The publisher's secure pages; configuration, not code.
  std::string privacyPolicyURL;
  std::string termsOfServiceURL;

  /// The process-wide instance, loaded on first use; an empty one (logged) when the resource is
  /// missing or malformed.
  static Settings& Instance();
  /// Replaces the instance (tests and tools).
  static void SetInstance(const Settings& settings);
  /// Parses a settings document; none when it is not a JSON object. Wrong-typed fields keep
  /// their defaults and are logged.
  static std::optional<Settings> Parse(std::string_view json);

  int EditorTestGroupID() const { return editorTestGroupID; }
  const Zandor::InternetConnectionSettings& GetInternetConnectionSettings() const { return internetConnectionSettings; }
  float ParlixFeedbackCooldown() const { return parlixFeedbackCooldown; }
  bool IsParlixFeedbackEnabled() const { return isParlixFeedbackEnabled; }
  /// The feedback token, or none (logged) when feedback is off or the token is empty.
  std::optional<std::string> GetParlixFeedbackToken() const;
  /// The record of group 1, 2 or 3; group 1's (logged) for any other number.
  ZandorJusttrackTestGroupSettings& GetTestGroupSettings(int testGroup);
};

}  // namespace Zandor
