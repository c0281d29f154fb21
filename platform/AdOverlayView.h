#pragma once
#include <string>

#include "platform/ServicesConfig.h"

namespace platform {

/// Draws what the mediation stand-in puts on screen: the full-screen advert (its network, a
/// countdown and, once allowed, a close control) and the banner and medium-rectangle
/// placeholders. The window build wires it to the UI; headless runs keep the null view.
/// The stand-in owns its view. The view reads the countdown from
/// LocalMediationSdk::ShownAdSecondsLeft while it draws (the close control appears at 0) and
/// calls LocalMediationSdk::CloseShownAd when the player presses it.
class AdOverlayView {
 public:
  virtual ~AdOverlayView() = default;
  /// True when a player can press the close control; otherwise adverts close by themselves.
  virtual bool interactive() const { return false; }
  virtual void ShowFullScreen(AdFormat /*format*/, const std::string& /*network*/, float /*lengthSeconds*/) {}
  virtual void HideFullScreen() {}
  /// `position` is the mediation position code (-1 for the banner's bottom centre).
  virtual void ShowPlaceholder(AdFormat /*format*/, int /*position*/) {}
  virtual void HidePlaceholder(AdFormat /*format*/) {}
};

}  // namespace platform
