#pragma once
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "sdk/core/ZandorSingleton.h"

// The SDK's user-facing services as the start-up chain and the facade call them. Until their
// own work lands they behave as a build with nothing configured: no update, always connected,
// no panel.

namespace Zandor {

/// Decides on forced and optional updates from the remote configuration.
class ForceUpdateController : public ZandorSingleton<ForceUpdateController> {
 public:
  static engine::Signal<>& OnUpdateAvailable();
  static engine::Signal<bool>& OnForceUpdatePanelActive();
  /// Nothing configured: no update is offered.
  void EvaluateAndApplyUpdate() {}
};

/// Watches whether the device can reach the internet.
class InternetConnectionController : public ZandorSingleton<InternetConnectionController> {
 public:
  static engine::Signal<bool>& OnInternetConnectionStatusChanged();
  /// Nothing configured: always connected.
  bool IsInternetConnected() const { return true; }
  void CheckInternetConnection() { OnInternetConnectionStatusChanged().Raise(true); }
  void CheckInternetOnInitialization() {}
};

/// Sends player feedback reports.
class FeedbackReportController : public ZandorSingleton<FeedbackReportController> {
 public:
  static engine::Signal<bool>& SetFeedbackReportPanelActive();
  bool IsCooldownReady() const { return true; }
  /// Nothing configured: no panel opens.
  void DisplayFeedbackPanel(const std::string& /*levelNumber*/) {}
};

/// The medium-rectangle background of the overlay.
class MRECAdsController : public ZandorSingleton<MRECAdsController> {
 public:
  static engine::Signal<bool>& OnSetMrecUIActive();
};

/// Reserves room at the bottom of the screen while a banner shows.
struct BannerWhiteSpaceHandler {
  static void SetWhiteSpaceActive(bool active) { active_ = active; }
  static bool IsWhiteSpaceActive() { return active_; }

 private:
  static inline bool active_ = false;
};

/// The SDK's overlay screens.
class ZandorSDKUIManager : public UISingleton<ZandorSDKUIManager> {};

}  // namespace Zandor
