/*
 * Holds one process-wide sleep timeout that a StaticReset returns to SystemSetting whenever a new
 * Engine is created.
 */
#include "engine/core/Screen.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
int g_sleepTimeout = Screen::SystemSetting;
StaticReset resetScreen([] { g_sleepTimeout = Screen::SystemSetting; });
}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_sleepTimeout = value; }

}  // namespace engine
