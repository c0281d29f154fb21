/*
 * Keeps the sleep timeout and the pixel density in file statics, which a StaticReset puts back to
 * SystemSetting and 0 for each new engine.
 */
#include "engine/core/Screen.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
int g_sleepTimeout = Screen::SystemSetting;
float g_dpi = 0.0f;
StaticReset resetScreen([] {
  g_sleepTimeout = Screen::SystemSetting;
  g_dpi = 0.0f;
});
}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_sleepTimeout = value; }
float Screen::dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0.0f ? dpi : 0.0f; }

}  // namespace engine
