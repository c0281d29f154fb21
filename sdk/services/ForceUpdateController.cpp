/*
 * Compares the installed version code with the remote thresholds and announces the outcome through
 * signals. EvaluateAndApplyUpdate stores the decision in CurrentUpdateType before raising
 * anything, so a listener can read which kind of update it is. OpenStorePage and ClosePanel answer
 * the player's choice; closing hides the panel but leaves the decision in place.
 */
#include "sdk/services/ForceUpdateController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "platform/PackageInfo.h"
#include "sdk/core/ZandorSDK.h"

namespace Zandor {
namespace {
struct Events {
  engine::Signal<> updateAvailable;
  engine::Signal<bool> panelActive;
};
Events& E() {
  static Events e;
  return e;
}
// Forgets listeners and the last decision together, so a new engine run starts at None.
const engine::StaticReset kReset([] {
  E().updateAvailable.Clear();
  E().panelActive.Clear();
  ForceUpdateController::CurrentUpdateType = UpdateTypes::None;
});
}  // namespace

UpdateTypes ForceUpdateController::CurrentUpdateType = UpdateTypes::None;

engine::Signal<>& ForceUpdateController::OnUpdateAvailable() { return E().updateAvailable; }
engine::Signal<bool>& ForceUpdateController::OnForceUpdatePanelActive() { return E().panelActive; }

void ForceUpdateController::OnCreate() {
  ZandorSingleton<ForceUpdateController>::OnCreate();
  if (!gameObject().destroying()) engine::KeepAcrossScenes(&gameObject());
}

// Hard is tested first and wins where both match. With hard 10 and soft 20, code 10 is Hard, 11
// and 20 are Soft, and 21 is None.
UpdateTypes ForceUpdateController::Decide(int versionCode, const ForceUpdateData& t) {
  if (versionCode <= t.Hard) return UpdateTypes::Hard;
  if (versionCode <= t.Soft) return UpdateTypes::Soft;
  return UpdateTypes::None;
}

int ForceUpdateController::ReadVersionCode() {
  std::string error;
  if (auto code = platform::PackageInfo::VersionCode(error)) return *code;
  LogError("AndroidVersionHelper", "[AndroidVersionHelper] Failed to get version code: " + error);
  return -1;
}

void ForceUpdateController::EvaluateAndApplyUpdate() {
  const ForceUpdateConfig config;
  const auto thresholds = config.GetValue();
  // Leaves the previous decision untouched and raises no signal.
  if (!thresholds) return;
  if (thresholds->Soft < thresholds->Hard)
    LogWarn(kProvider, "ForceUpdateConfig's soft threshold is below the hard one: only the hard rule applies");
  const int code = ReadVersionCode();
  LogDebug(kProvider, "Application's Build Version Number Is ... " + std::to_string(code));
  const UpdateTypes type = Decide(code, *thresholds);
  if (type == UpdateTypes::Hard) LogDebug(kProvider, "Force Update Is Required");
  if (type == UpdateTypes::Soft) LogDebug(kProvider, "Soft Update Is Required");
  CurrentUpdateType = type;
  if (type != UpdateTypes::None) {
    OnUpdateAvailable().Raise();
    ZandorSDK::Tracking::TrackEvent("ForceUpdate_Displayed");
  }
  // Raised for None as well, so a panel left open by an earlier evaluation is told to hide.
  OnForceUpdatePanelActive().Raise(type != UpdateTypes::None);
}

void ForceUpdateController::OpenStorePage() {
  ZandorSDK::Tracking::TrackEvent("ForceUpdateButton_Clicked");
  // The market scheme is resolved by the store app on Android.
  engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

void ForceUpdateController::ClosePanel() {
  ZandorSDK::Tracking::TrackEvent("ForceUpdate_Closed");
  OnForceUpdatePanelActive().Raise(false);
}

}  // namespace Zandor
