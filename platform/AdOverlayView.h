#pragma once
#include <string>

#include "engine/core/Color.h"
#include "platform/ServicesConfig.h"

namespace platform {

/// Draws what the mediation stand-in puts on screen: the full-screen advert (its network, a
/// countdown and, once allowed, a close control) and the banner and medium-rectangle
/// placeholders. The window build installs ScreenAdOverlayView (Services::ShowAdvertsOnScreen);
/// headless runs keep this null view. The stand-in owns its view. The view reads the countdown
/// from LocalMediationSdk::ShownAdSecondsLeft while it draws and calls
/// LocalMediationSdk::CloseShownAd when the player presses close.
class AdOverlayView {
 public:
  virtual ~AdOverlayView() = default;
  /// True when a player can press the close control; otherwise adverts close by themselves.
  virtual bool interactive() const { return false; }
  virtual void ShowFullScreen(AdFormat /*format*/, const std::string& /*network*/, float /*lengthSeconds*/) {}
  virtual void HideFullScreen() {}
  /// A loaded banner or medium rectangle became visible. `position` is the mediation position
  /// code (-1 for the banner's bottom centre); `background` the banner's background colour.
  virtual void ShowPlaceholder(AdFormat /*format*/, int /*position*/, engine::Color /*background*/) {}
  virtual void HidePlaceholder(AdFormat /*format*/) {}
};

}  // namespace platform
