#include "sdk/core/FakeAdProvider.h"

#include "sdk/core/ZandorLogger.h"

namespace Zandor::Monetization::Ads {
namespace {
constexpr const char* kProvider = FakeAdProvider::ProviderName;
}

void FakeAdProvider::SetAdTypeEnabled(AdType type, bool enabled) {
  switch (type) {
    case AdType::Banner: isBannerEnabled = enabled; break;
    case AdType::MREC: isMRECEnabled = enabled; break;
    case AdType::Interstitial: isInterstitialEnabled = enabled; break;
    case AdType::RewardedVideo: isRewardedVideoEnabled = enabled; break;
    case AdType::AppOpen: isAppOpenEnabled = enabled; break;
    default: break;
  }
}

bool FakeAdProvider::IsAdAvailable(AdType type) const {
  if (!isInitialized) return false;
  switch (type) {
    case AdType::Banner: return isBannerEnabled;
    case AdType::Interstitial: return isInterstitialEnabled;
    case AdType::RewardedVideo: return isRewardedVideoEnabled;
    case AdType::AppOpen: return isAppOpenEnabled;
    default: return false;
  }
}

void FakeAdProvider::Init(bool) {
  LogDebug(kProvider, "Initializing ...");
  LogDebug(kProvider, "Initialized");
  isInitialized = true;
  if (isAppOpenEnabled && OnAdEvent) {
    AdEventInfo e(AdType::AppOpen, AdEvent::Finished);
    e.ProviderName = ProviderName;
    OnAdEvent(e);
  }
}

void FakeAdProvider::ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess, FailureCallback onFailure) {
  if (onSuccess) onSuccessCallback = std::move(onSuccess);
  if (onFailure) onFailureCallback = std::move(onFailure);
  if (type == AdType::Interstitial && isInterstitialEnabled) {
    LogDebug(kProvider, "Showing interstitial ad for placement ");
    lastRequestedInterstitialPlacementName = placementName;
  } else if (type == AdType::RewardedVideo && isRewardedVideoEnabled) {
    LogDebug(kProvider, "Showing rewarded video ad...");
    lastRequestedRewardedVideoPlacementName = placementName;
  } else {
    return;
  }
  shownType_ = type;
  fakeVideoAdCanvas->Show();
}

void FakeAdProvider::CloseOverlay() {
  shownType_ = AdType::None;
  fakeVideoAdCanvas->Hide();
}

void FakeAdProvider::PressSuccess() {
  if (!overlayShown()) return;
  const AdType type = shownType_;
  AdEventInfo e(type, AdEvent::Closed);
  e.ProviderName = ProviderName;
  e.PlacementName = type == AdType::Interstitial ? lastRequestedInterstitialPlacementName : lastRequestedRewardedVideoPlacementName;
  CloseOverlay();
  if (OnAdEvent) OnAdEvent(e);
  if (auto cb = std::exchange(onSuccessCallback, nullptr)) cb();
}

void FakeAdProvider::PressFailure() {
  if (!overlayShown()) return;
  const AdType type = shownType_;
  const bool inter = type == AdType::Interstitial;
  AdError error(inter ? "Failed to show inter" : "Rewarded Video closed without getting any rewards", ProviderName,
                inter ? lastRequestedInterstitialPlacementName : lastRequestedRewardedVideoPlacementName);
  CloseOverlay();
  if (auto cb = std::exchange(onFailureCallback, nullptr)) cb(error);
  AdEventInfo e(type, AdEvent::FailedToShow);
  e.ProviderName = ProviderName;
  e.PlacementName = error.PlacementName;
  e.adError = error;
  if (OnAdEvent) OnAdEvent(e);
}

void FakeAdProvider::DisableBanners() { LogError(kProvider, "DisableBanners is not implemented"); }
void FakeAdProvider::HideBanners() { LogError(kProvider, "HideBanners is not implemented"); }

void FakeAdProvider::SetView(std::unique_ptr<FakeAdOverlayView> view) {
  fakeVideoAdCanvas = view ? std::move(view) : std::make_unique<FakeAdOverlayView>();
}

}  // namespace Zandor::Monetization::Ads
