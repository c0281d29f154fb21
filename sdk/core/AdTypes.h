#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Mediation.h"

namespace Zandor::Monetization::Ads {

/// The ad formats; the names (AdTypeName) are the text form in keys, events and segments.
enum class AdType {
  None = 0,
  Banner = 1,
  MREC = 2,
  Interstitial = 3,
  RewardedVideo = 4,
  AppOpen = 5,
  RewardedInterstitial = 6,
  Native = 7,
  CollapsibleBanner = 8
};
/// What happened to an advert, as providers report it.
enum class AdEvent {
  Loaded = 0,
  FailedToLoad = 1,
  FailedToShow = 2,
  Closed = 3,
  Rewarded = 4,
  Paid = 5,
  Clicked = 6,
  Finished = 7,
  RequestedToShow = 8
};
/// Ad back ends by name; only Max is used.
enum class AdProvider { None = 0, Ironsource = 1, Admob = 2, Max = 3 };

/// The text form of an ad type ("Interstitial"), used in preference keys, dimensions and segments.
const char* AdTypeName(AdType type);
/// The text form of an ad event ("FailedToShow").
const char* AdEventName(AdEvent event);

/// A failed ad request as the game sees it; set once by its constructor.
class AdError {
 public:
  AdError(std::string errorMessage, std::string adSource, std::string placementName)
      : ErrorMessage(std::move(errorMessage)), AdSource(std::move(adSource)), PlacementName(std::move(placementName)) {}
  /// AdSource + ": " + ErrorMessage.
  std::string ToString() const { return AdSource + ": " + ErrorMessage; }

  std::string ErrorMessage;
  std::string AdSource;
  std::string PlacementName;
};

/// One ad event as a provider reports it; providers fill the fields one by one.
struct AdEventInfo {
  AdEventInfo() = default;
  AdEventInfo(AdType type, AdEvent event) : adType(type), adEvent(event) {}

  // The type, event and error members are the record's AdType, AdEvent and AdError properties;
  // C++ cannot give a member its own type's name.
  AdType adType = AdType::None;
  AdEvent adEvent = AdEvent::Loaded;
  std::string PlacementName;
  std::string ProviderName;
  std::optional<AdError> adError;
  /// The mediation SDK's impression record, when the event carries one.
  std::optional<platform::ImpressionData> MaxImpressionData;
  bool IsFirstAdImpression = false;
};

/// The attribution answer.
struct UserAttributionData {
  std::string UserID;
  std::optional<std::string> NetworkName, ChannelName, CampaignName;
  std::string SourceBundleID;
  /// Unix seconds.
  int64_t CreatedAt = 0;
};

/// Callbacks of one ad request; they run on the main thread, and at most one of the pair runs.
using SuccessCallback = std::function<void()>;
using FailureCallback = std::function<void(const AdError&)>;
using AdEventCallback = std::function<void(const AdEventInfo&)>;

/// One advertising back end. A provider that has a fallback does not call the caller's failure
/// callback when a show fails: the ad manager retries with the fallback and reports. Providers
/// are owned by the SDK object (components) or by the test that registers them; the ad manager
/// only refers to them. Main thread only.
class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  /// The callback that receives every event of this provider (set by the ad manager when it
  /// registers the provider). Events are delivered on the main thread, in later frames.
  virtual void SetOnAdEvent(AdEventCallback callback) = 0;
  virtual bool IsBannerEnabled() const = 0;
  virtual bool IsInterstitialEnabled() const = 0;
  virtual bool IsRewardedVideoEnabled() const = 0;
  /// True once the back end answered its initialisation.
  virtual bool IsInitialized() const = 0;
  virtual bool HasFallBackProvider() const = 0;
  /// Set by the ad manager when it registers a fallback for one of this provider's types.
  virtual void SetHasFallbackProvider(bool has) = 0;
  /// An advert of `type` is loaded and may be shown now.
  virtual bool IsAdAvailable(AdType type) const = 0;
  /// Called by the ad manager for every type it registers, before Init.
  virtual void SetAdTypeEnabled(AdType type, bool enabled) = 0;
  /// Starts the back end once (a second call is ignored); loads follow by themselves.
  virtual void Init(bool isAdQualitySDKEnabled) = 0;
  /// Asks for an advert of `type`; the answer comes as a Loaded or FailedToLoad event.
  virtual void LoadAd(AdType type) = 0;
  /// Shows a loaded advert. The provider keeps the callbacks until the advert ends and calls at
  /// most one of them (none when it has a fallback and the show fails: the ad manager goes on).
  virtual void ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
                      FailureCallback onFailure) = 0;
  virtual std::string GetProviderName() const = 0;
  /// Banner and medium-rectangle control: hide keeps the advert loaded, disable drops it.
  virtual void DisableBanners() = 0;
  virtual void HideBanners() = 0;
  virtual void DisableMRECs() = 0;
  virtual void HideMRECs() = 0;
  /// The attribution answer, handed on once it is known (the provider copies what it needs).
  virtual void SetAttributionData(const UserAttributionData& data) = 0;
};

}  // namespace Zandor::Monetization::Ads

namespace Zandor {
/// The level of an SDK log line.
enum class AdLogType { Debug = 0, Warn = 1, Error = 2 };
}  // namespace Zandor
