#pragma once
#include <optional>

#include "engine/core/Signal.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"
#include "sdk/core/ZandorSingleton.h"
#include "sdk/services/UpdateTypes.h"

namespace Zandor {

/// Decides whether this build must (hard) or should (soft) update, from the installed version
/// code and the remote "ForceUpdateConfig", and tells the overlay to show the update panel.
/// Found or created through Instance(); survives scene loads. Main thread only.
class ForceUpdateController : public ZandorSingleton<ForceUpdateController> {
 public:
  static constexpr const char* kProvider = "ForceUpdateController";

  /// The last decision of this run (None at start; reset with every new engine).
  static UpdateTypes CurrentUpdateType;
  /// Raised when a soft or hard update is decided.
  static engine::Signal<>& OnUpdateAvailable();
  /// Raised after every decision: true while the update panel should show.
  static engine::Signal<bool>& OnForceUpdatePanelActive();

  /// Reads the configuration and the version code, decides and raises the events; without a
  /// configuration nothing happens.
  void EvaluateAndApplyUpdate();
  /// The decision for `versionCode` under `thresholds`: Hard at or below "hard", else Soft at
  /// or below "soft", else None.
  static UpdateTypes Decide(int versionCode, const ForceUpdateData& thresholds);

  /// The update button: reports the press and opens this application's store page.
  static void OpenStorePage();
  /// The close button (soft updates): reports the close and hides the panel.
  static void ClosePanel();

  void OnCreate() override;

 private:
  static int ReadVersionCode();
};

}  // namespace Zandor
