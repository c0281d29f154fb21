/*
 * Sorts a device into a quality tier by its memory, which is read from the browser in Emscripten
 * builds and from SDL elsewhere. The tier and memory getters ask the current engine instead of
 * measuring again.
 */
#include "engine/core/Quality.h"

#include "engine/core/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser tells gigabytes, rounded and capped by the browser itself; 0 where it tells nothing.
// clang-format off
EM_JS(int, zi_device_memory_mb, (), { return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
// clang-format on
#endif

QualityTier Quality::ForMemory(int megabytes) {
  if (megabytes <= 0) return QualityTier::High;
  // Both limits are exclusive: 6499 is Low, 6500 is Medium and 8500 is High, so a browser's 8
  // gigabytes, 8192 here, is Medium.
  if (megabytes < kLowBelowMB) return QualityTier::Low;
  if (megabytes < kMediumBelowMB) return QualityTier::Medium;
  return QualityTier::High;
}

int Quality::SystemMemoryMB() {
#ifdef __EMSCRIPTEN__
  return zi_device_memory_mb();
#else
  return SDL_GetSystemRAM();
#endif
}

const char* Quality::Name(QualityTier tier) {
  switch (tier) {
    case QualityTier::Low: return "low";
    case QualityTier::Medium: return "medium";
    case QualityTier::High: return "high";
  }
  return "high";
}

QualityTier Quality::tier() { return Engine::Current().qualityTier(); }
int Quality::memoryMB() { return Engine::Current().deviceMemoryMB(); }

}  // namespace engine
