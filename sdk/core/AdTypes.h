#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Mediation.h"

namespace Zandor::Monetization::Ads {

enum class AdType { None = 0, Banner = 1, MREC = 2, Interstitial = 3, RewardedVideo = 4, AppOpen = 5,
                    RewardedInterstitial = 6, Native = 7, CollapsibleBanner = 8 };
enum class AdEvent { Loaded = 0, FailedToLoad = 1, FailedToShow = 2, Closed = 3, Rewarded = 4, Paid = 5,
                     Clicked = 6, Finished = 7, RequestedToShow = 8 };
enum class AdProvider { None = 0, Ironsource = 1, Admob = 2, Max = 3 };

/// The text form of an ad type ("Interstitial"), used in preference keys, dimensions and segments.
const char* AdTypeName(AdType type);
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
  /// The callback that receives every event of this provider (set by the ad manager).
  virtual void SetOnAdEvent(AdEventCallback callback) = 0;
  virtual bool IsBannerEnabled() const = 0;
  virtual bool IsInterstitialEnabled() const = 0;
  virtual bool IsRewardedVideoEnabled() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool HasFallBackProvider() const = 0;
  virtual void SetHasFallbackProvider(bool has) = 0;
  virtual bool IsAdAvailable(AdType type) const = 0;
  virtual void SetAdTypeEnabled(AdType type, bool enabled) = 0;
  virtual void Init(bool isAdQualitySDKEnabled) = 0;
  virtual void LoadAd(AdType type) = 0;
  virtual void ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
                      FailureCallback onFailure) = 0;
  virtual std::string GetProviderName() const = 0;
  virtual void DisableBanners() = 0;
  virtual void HideBanners() = 0;
  virtual void DisableMRECs() = 0;
  virtual void HideMRECs() = 0;
  virtual void SetAttributionData(const UserAttributionData& data) = 0;
};

}  // namespace Zandor::Monetization::Ads

namespace Zandor {
enum class AdLogType { Debug = 0, Warn = 1, Error = 2 };
}  // namespace Zandor
