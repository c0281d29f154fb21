#pragma once
#include <optional>

#include "engine/core/Signal.h"
#include "sdk/core/ZandorSingleton.h"

namespace Zandor {

/// Watches whether the device reaches the internet when the active test group switches the
/// check on, and tells the overlay to cover the game while it does not. Found or created through
/// Instance(); survives scene loads. Main thread only.
class InternetConnectionController : public ZandorSingleton<InternetConnectionController> {
 public:
  static constexpr const char* kProvider = "InternetConnectionController";

  /// The status of the last check that raised an event; none before the first.
  std::optional<bool> lastKnownConnectionStatus;

  /// Raised with `connected` when a check finds a new status (and whenever the check is off);
  /// cleared when the controller is destroyed.
  static engine::Signal<bool>& OnInternetConnectionStatusChanged();

  /// True when the check is off in the active record, else whether the platform reaches the
  /// internet.
  bool IsInternetConnected() const;
  /// Checks and, when the status differs from the last one known, reports it and raises the
  /// event. The first check of a run always reports.
  void CheckInternetConnection();
  /// The start-up check: runs when the active record asks for a check at start.
  void CheckInternetOnInitialization();

  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace Zandor
