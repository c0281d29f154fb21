/*
 * Holds the static signal that switches the advert's background and ties its listeners to the life
 * of the registered controller, which is kept across scenes.
 */
#include "sdk/services/MRECAdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace Zandor {
namespace {
engine::Signal<bool>& Active() {
  static engine::Signal<bool> s;
  return s;
}
const engine::StaticReset kReset([] { Active().Clear(); });
}  // namespace

engine::Signal<bool>& MRECAdsController::OnSetMrecUIActive() { return Active(); }

void MRECAdsController::OnCreate() {
  ZandorSingleton<MRECAdsController>::OnCreate();
  if (!gameObject().destroying()) engine::KeepAcrossScenes(&gameObject());
}

void MRECAdsController::OnDestroyed() {
  // Another instance going away leaves the listeners connected.
  if (TryInstance() == this) Active().Clear();
}

}  // namespace Zandor
