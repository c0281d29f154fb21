#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "platform/AdOverlayView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class LocalMediationSdk;

/// The window build's advert view: one screen-space canvas named kCanvasName, at the topmost
/// sorting order, that survives scene loads. A shown interstitial, rewarded or app-open advert
/// covers the whole screen and takes every touch; it shows the advert's network and a
/// countdown, and a close control once the advert may be closed (a rewarded advert at once, the
/// others when the countdown ends). Pressing it closes the advert through the stand-in, which
/// pays the reward only when the advert ran to its end. Banners and medium rectangles show as
/// placeholders at their positions. Owned by its stand-in, which must outlive it; the canvas is
/// built on first use and rebuilt if something destroyed it. Main thread only.
class ScreenAdOverlayView final : public AdOverlayView {
 public:
  static constexpr const char* kCanvasName = "AdOverlayCanvas";
  /// Object names inside the canvas, for tests and tools.
  static constexpr const char* kFullScreenName = "FullScreenAd";
  static constexpr const char* kCloseName = "CloseAd";
  static constexpr const char* kNetworkName = "AdNetwork";
  static constexpr const char* kCountdownName = "AdCountdown";
  static constexpr const char* kBannerName = "BannerPlaceholder";
  static constexpr const char* kMRecName = "MRecPlaceholder";

  /// `owner` is the stand-in whose adverts this view draws and closes.
  explicit ScreenAdOverlayView(LocalMediationSdk& owner);
  ~ScreenAdOverlayView() override;

  bool interactive() const override { return true; }
  void ShowFullScreen(AdFormat format, const std::string& network, float lengthSeconds) override;
  void HideFullScreen() override;
  void ShowPlaceholder(AdFormat format, int position, engine::Color background) override;
  void HidePlaceholder(AdFormat format) override;

  /// Brings the countdown and the close control up to date; runs every tenth of a second of
  /// real time while a full-screen advert is shown.
  void Refresh();

 private:
  /// Builds the canvas unless it is there.
  void Build();
  void Tick();

  LocalMediationSdk& owner_;
  engine::Ref<engine::GameObject> root_, fullScreen_, close_, banner_, mrec_;
  engine::Ref<engine::Text> network_, countdown_;
  AdFormat shownFormat_ = AdFormat::Interstitial;
  bool ticking_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
