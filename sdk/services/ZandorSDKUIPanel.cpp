/*
 * Supplies the default way to hide and show a panel, by switching its whole object on or off.
 */
#include "sdk/services/ZandorSDKUIPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {

// Switches the object directly, not through SetPanelActive, so starting up writes no log line and
// runs no override of that method.
void ZandorSDKUIPanel::Initialize() { gameObject().SetActive(false); }

void ZandorSDKUIPanel::SetPanelActive(bool active) {
  LogDebug(kProvider, fmt::format("Setting {0} :  to {1}", PanelTypeName(), active ? "True" : "False"));
  gameObject().SetActive(active);
}

}  // namespace Zandor
