#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "sdk/core/AdTypes.h"

namespace Zandor::Monetization::Ads {

/// The SDK's ad broker: one main and an optional fallback provider per ad type. It keeps the
/// caller's callbacks across the asynchronous show, turns provider events into attribution
/// events, reloads after a close or failure, restarts the interstitial clock and records the
/// first paid impression's revenue per type. A component of the SDK object; providers are not
/// owned and must outlive it. Main thread only.
class AdManager : public engine::Behaviour {
 public:
  static constexpr const char* kProvider = "Ad Manager";
  static constexpr const char* kFirstRevenueKeyPrefix = "ZandorFirstAdImpressionRevenue_";

  /// Registers `provider` as the main provider of `type` (replacing any earlier one) and
  /// `fallback` (may be null) as its fallback.
  void AddAdProvider(AdType type, IAdProvider* provider, IAdProvider* fallback = nullptr);
  /// Initialises every registered provider; with none, ends the game's app-open wait.
  void Initialize(bool isAdQualitySDKEnabled);
  bool IsAdAvailable(AdType type) const;
  /// Loads unless an advert of the type is ready.
  void LoadAd(AdType type);
  /// Shows through the main or the fallback provider; null callbacks keep the earlier ones.
  void ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess, FailureCallback onFailure);
  void ShowBanners();
  void HideBanners();
  void DisableBanners();
  void ShowMRECs();
  void HideMRECs();
  void DisbleMRECs();
  void SetUserAttributionData(const UserAttributionData& data);
  /// The stored first-impression revenue of `type`, 0 when none or unparsable.
  static float GetFirstAdRevenueForType(AdType type);
  static std::string FirstRevenueKey(AdType type) { return std::string(kFirstRevenueKeyPrefix) + AdTypeName(type); }

  /// An advert is on screen or about to be.
  bool IsShowingAd() const { return isShowingAd_; }
  void SetIsShowingAd(bool showing) { isShowingAd_ = showing; }

  /// Outgoing callbacks, set by the SDK behaviour. OnAppOpenFinished may receive null.
  std::function<void(const AdEventInfo&)> OnPaid, OnLoad, OnFirstAdImpression;
  std::function<void(const AdEventInfo*)> OnAppOpenFinished;

  void OnCreate() override;
  void OnPause(bool paused) override;

  /// Event handlers wired into the providers (public so that tests may drive them).
  void HandleMainAdEvent(const AdEventInfo& info);
  void HandleFallbackAdEvent(const AdEventInfo& info);

 private:
  IAdProvider* Main(AdType type) const;
  IAdProvider* Fallback(AdType type) const;
  void HandleFailedToShow(const AdEventInfo& info);
  void HandlePaid(const AdEventInfo& info);
  bool IsFirstImpression(const AdEventInfo& info) const;
  void SendAdEvent(const AdEventInfo& info, bool sdkFailure = false) const;
  void Fail(const FailureCallback& onFailure, const AdError& error);

  std::map<AdType, IAdProvider*> mainAdProviders;
  std::map<AdType, IAdProvider*> fallbackAdProviders;
  SuccessCallback successCallback;
  FailureCallback failureCallback;
  bool isShowingAd_ = false;
};

/// Wraps the mediation SDK's consent flow.
struct ZandorGoogleConsentManager {
  /// Shows the consent flow for an existing user; `onCompleted` runs when it ends, whatever the outcome.
  static void ShowConsentForm(std::function<void()> onCompleted);
};

}  // namespace Zandor::Monetization::Ads
