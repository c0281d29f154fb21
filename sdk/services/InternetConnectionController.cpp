/*
 * Decides whether the game counts as online and announces changes through one static signal. A
 * check reads the status, compares it with the last stored one, and on a change tracks an event
 * and raises the signal. The switch is read from the active test group's record on each call, and
 * a missing SDK object or record counts as switched off.
 */
#include "sdk/services/InternetConnectionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "platform/Connectivity.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace Zandor {
namespace {
engine::Signal<bool>& Changed() {
  static engine::Signal<bool> s;
  return s;
}
const engine::StaticReset kReset([] { Changed().Clear(); });

const ZandorJusttrackTestGroupSettings* ActiveRecord() {
  auto* sdk = ZandorSDKBehaviour::Instance;
  return sdk ? sdk->activeTestGroupSettings : nullptr;
}
bool CheckEnabled() {
  const auto* record = ActiveRecord();
  return record && record->isInternetConnectionCheckEnabled;
}
}  // namespace

engine::Signal<bool>& InternetConnectionController::OnInternetConnectionStatusChanged() { return Changed(); }

void InternetConnectionController::OnCreate() {
  ZandorSingleton<InternetConnectionController>::OnCreate();
  if (!gameObject().destroying()) engine::KeepAcrossScenes(&gameObject());
}

void InternetConnectionController::OnDestroyed() {
  // Another instance being destroyed leaves the listeners of the registered one connected.
  if (TryInstance() == this) Changed().Clear();
}

bool InternetConnectionController::IsInternetConnected() const {
  if (!CheckEnabled()) return true;
  return platform::Connectivity::IsInternetReachable();
}

void InternetConnectionController::CheckInternetConnection() {
  if (!ZandorSDKBehaviour::Instance) {
    LogError(kProvider, "ZandorSDKBehaviour Instance is null");
    return;
  }
  if (!CheckEnabled()) {
    Changed().Raise(true);
    return;
  }
  const bool connected = IsInternetConnected();
  // With nothing stored yet this test fails, so a first check that finds true still reports; a
  // second true in a row stops here.
  if (lastKnownConnectionStatus && *lastKnownConnectionStatus == connected) return;
  ZandorSDK::Tracking::TrackEvent(connected ? "InternetConnection_Regained" : "InternetConnection_PanelDisplayed");
  // Stored before raising, so a listener that checks again compares with the new status.
  lastKnownConnectionStatus = connected;
  Changed().Raise(connected);
}

void InternetConnectionController::CheckInternetOnInitialization() {
  const auto* record = ActiveRecord();
  if (record && record->shouldCheckInternetOnInitialization) CheckInternetConnection();
}

}  // namespace Zandor
