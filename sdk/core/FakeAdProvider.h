#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "sdk/core/AdTypes.h"

namespace Zandor::Monetization::Ads {

/// Draws the fake advert. The provider's own view builds, under the provider's object, a
/// screen-space canvas CanvasName (sorting order SortingOrder, over everything) with a
/// full-screen panel, a green "Success" button centred at screen pixel (100, 200) and a red
/// "Failure" button at (screen width - 100, 200), which press PressSuccess and PressFailure;
/// Hide destroys it. This base class draws nothing (tests that want no canvas install it).
class FakeAdOverlayView {
 public:
  static constexpr const char* CanvasName = "FakeAdCanvas";
  static constexpr int SortingOrder = 32767;
  virtual ~FakeAdOverlayView() = default;
  virtual void Show() {}
  virtual void Hide() {}
};

/// A development provider with the provider contract that shows two buttons instead of
/// adverts; never registered by the start-up flow. Main thread only.
class FakeAdProvider : public engine::Behaviour, public IAdProvider {
 public:
  static constexpr const char* ProviderName = "FakeAdProvider";

  void SetOnAdEvent(AdEventCallback callback) override { OnAdEvent = std::move(callback); }
  bool IsBannerEnabled() const override { return isBannerEnabled; }
  bool IsInterstitialEnabled() const override { return isInterstitialEnabled; }
  bool IsRewardedVideoEnabled() const override { return isRewardedVideoEnabled; }
  bool IsInitialized() const override { return isInitialized; }
  bool HasFallBackProvider() const override { return false; }
  void SetHasFallbackProvider(bool) override {}
  bool IsAdAvailable(AdType type) const override;
  void SetAdTypeEnabled(AdType type, bool enabled) override;
  void Init(bool isAdQualitySDKEnabled) override;
  void LoadAd(AdType) override {}
  void ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
              FailureCallback onFailure) override;
  std::string GetProviderName() const override { return ProviderName; }
  /// Not implemented for the fake provider: logged as an error, nothing happens.
  void DisableBanners() override;
  void HideBanners() override;
  void DisableMRECs() override {}
  void HideMRECs() override {}
  void SetAttributionData(const UserAttributionData&) override {}

  /// The overlay's buttons.
  void PressSuccess();
  void PressFailure();
  /// True while the fake advert is on screen.
  bool overlayShown() const { return shownType_ != AdType::None; }
  /// Replaces the view; null goes back to the provider's own canvas. Owned here.
  void SetView(std::unique_ptr<FakeAdOverlayView> view);

 private:
  void CloseOverlay();
  FakeAdOverlayView& View();

  bool isInitialized = false, isBannerEnabled = false, isInterstitialEnabled = false, isRewardedVideoEnabled = false,
       isAppOpenEnabled = false, isMRECEnabled = false;
  SuccessCallback onSuccessCallback;
  FailureCallback onFailureCallback;
  std::string lastRequestedInterstitialPlacementName, lastRequestedRewardedVideoPlacementName;
  AdEventCallback OnAdEvent;
  AdType shownType_ = AdType::None;
  std::unique_ptr<FakeAdOverlayView> fakeVideoAdCanvas;  // null: the canvas view, made on first use
};

}  // namespace Zandor::Monetization::Ads
