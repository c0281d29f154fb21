/*
 * Declares an engine component that the rest of the SDK drives through the IAdProvider interface.
 * Callers push switches and requests in, and results come back along two routes: one stored event
 * callback for the whole provider, and the success and failure callbacks handed in with a show
 * request. The state of all ad formats sits side by side in one object as plain flags, with no
 * lock or atomic among them. A fresh object reports itself as uninitialised, with its formats
 * switched off.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "platform/BiddingNetwork.h"
#include "platform/Mediation.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/Settings.h"

namespace Zandor {
class ZandorSDKBehaviour;
}

namespace Zandor::Monetization::Ads {

/// The ad provider over the mediation SDK: it decides what loads when, keeps the availability
/// flags, retries interstitial loads with a back-off, attaches the bidding network's first bids,
/// runs the app-open flow with its first-session rule and maps every mediation callback to an
/// AdEventInfo. A component of the SDK object. Main thread only.
class MaxAdProvider : public engine::Behaviour, public IAdProvider {
 public:
  static constexpr const char* ProviderName = "MAX";
  static constexpr int RetryCap = 3;
  static constexpr int AmazonBannerWidth = 320, AmazonBannerHeight = 50;
  static constexpr int AmazonVideoWidth = 320, AmazonVideoHeight = 480;
  static constexpr const char* FirstSessionKey = "ZandorFirstSession";
  static constexpr const char* NormalPlacementValue = "(Normal Placement)";
  static constexpr const char* HighPlacementValue = "(High Placement)";
  static constexpr const char* AmazonSuccessExtraParameterKey = "amazon_ad_response";
  static constexpr const char* AmazonFailureExtraParameterKey = "amazon_ad_error";
  // Four hours: 4 * 3600 = 14400. It is in seconds, like appOpenAdExpirationTime, so it can be
  // added to a time in seconds without conversion.
  static constexpr int64_t APPOPEN_TIMEOUT_SECONDS = 4 * 3600;

  void OnCreate() override;

  // IAdProvider
  void SetOnAdEvent(AdEventCallback callback) override { OnAdEvent = std::move(callback); }
  // These getters return the stored switches as they are. Whether an ad is ready to show is a
  // separate question, put to IsAdAvailable.
  bool IsBannerEnabled() const override { return isBannerEnabled; }
  bool IsInterstitialEnabled() const override { return isInterstitialEnabled; }
  bool IsRewardedVideoEnabled() const override { return isRewardedVideoEnabled; }
  bool IsMRECEnabled() const { return isMRECEnabled; }
  bool IsInitialized() const override { return isInitialized; }
  bool HasFallBackProvider() const override { return hasFallBackProvider; }
  void SetHasFallbackProvider(bool has) override { hasFallBackProvider = has; }
  bool IsAdAvailable(AdType type) const override;
  void SetAdTypeEnabled(AdType type, bool enabled) override;
  void Init(bool isAdQualitySDKEnabled) override;
  void LoadAd(AdType type) override;
  void ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
              FailureCallback onFailure) override;
  std::string GetProviderName() const override { return ProviderName; }
  void DisableBanners() override;
  void HideBanners() override;
  void DisableMRECs() override;
  void HideMRECs() override;
  // The content of the data is dropped and only the fact that it was delivered is kept. Repeated
  // calls change nothing further.
  void SetAttributionData(const UserAttributionData&) override { hasSetAttributionData = true; }
  /// Stores and saves the first-session flag when it changes.
  void SetFirstSession(bool value);

  // Public, so it can be assigned directly, but such a write bypasses the save that
  // SetFirstSession performs.
  bool isFirstSession = true;
  int retryAttempt = 0;
  bool isMediationDebuggerEnabled = false, isAmazonLoggingEnabled = false, isAmazonTestingEnabled = false;

 private:
  platform::IMediationSdk& Sdk() const;
  void Raise(AdEventInfo info) const;
  AdEventInfo Event(AdType type, AdEvent event, std::string placement = "") const;
  void Subscribe();
  void OnSdkInitialized();
  void LoadAllAds();
  bool AmazonUsed() const;

  void LoadInterstitial();
  void RequestInterstitialUnit(const std::string& unit);
  void MediationLoadInterstitial(const std::string& unit);
  void ScheduleInterstitialRetry();
  void ShowInterstitial(const std::string& placement);
  const char* PlacementLabel(const std::string& unit) const;
  void SetInterstitialLoading(const std::string& unit, bool loading);

  void LoadRewarded();
  void ShowRewarded(const std::string& placement);

  void LoadBanner();
  void ShowBanner();
  void LoadMREC();

  void LoadAppOpen();
  void TryShowAppOpen();

  Zandor::ZandorSDKBehaviour* zandorSDKBehaviourInstance = nullptr;
  // Raw pointer that this class does not free. A record obtained from
  // Settings::GetTestGroupSettings lies inside the Settings object, so a pointer to it dangles
  // once that instance is reset or replaced.
  ZandorJusttrackTestGroupSettings* activeTestGroupSettings = nullptr;
  bool isInitialized = false, isBannerEnabled = false, isMRECEnabled = false, isInterstitialEnabled = false,
       isRewardedVideoEnabled = false, isAppOpenEnabled = false, hasFallBackProvider = false,
       initializationRequested = false;
  // One pair of slots for the provider, not one per ad type: storing the callbacks of a second
  // show overwrites those of the first.
  SuccessCallback onSuccessCallback;
  FailureCallback onFailureCallback;
  bool hasEarnedReward = false;
  std::string lastRequestedInterstitialPlacementName, lastRequestedRewardedVideoPlacementName;
  bool hasSetAttributionData = false;
  AdEventCallback OnAdEvent;

  std::string bannerPlacementID, mRECPlacementID, interstitialPlacementID, interstitialHighPricePlacementID,
      rewardedVideoPlacementID, appOpenPlacementID;
  std::string amazonBannerPlacementID, amazonVideoInterstitialPlacementID, amazonRewardedVideoPlacementID;
  // Shared ownership: clearing a pointer here destroys the request only when no other holder is
  // left.
  std::shared_ptr<platform::IBidRequest> amazonBannerRequest, amazonVideoInterstitialRequest,
      amazonRewardedVideoRequest;
  bool isFirstAmazonVideoInterstitialRequest = true, isFirstAmazonRewardedVideoRequest = true;
  bool amazonUsed_ = false;

  bool isShowingAppOpenAd = false, hasAppOpenAdShown = false;
  int64_t appOpenAdExpirationTime = 0;  // local Unix seconds

  // Kept apart per price level, so one unit can be marked as loading while the other is idle.
  bool isNormalPriceInterstitialAdLoadingInProgress = false, isHighPriceInterstitialAdLoadingInProgress = false;
  bool isTwoAdsPlacementEnabled = false;
  uint64_t retryGeneration_ = 0;
  bool shouldLoadNewRewardedVideoAd = true;
  bool isMRECAdLoaded = false;
};

}  // namespace Zandor::Monetization::Ads
