/*
 * Logs vibration requests in memory. Both play calls build an event and hand it to one recorder,
 * which drops it while haptics are off and otherwise stamps it with the engine's unscaled time, or
 * 0 when there is no engine.
 */
#include "engine/audio/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
constexpr size_t kKept = 1000;
bool g_enabled = true;
std::vector<HapticEvent>& Played() {
  static std::vector<HapticEvent> played;
  return played;
}
StaticReset g_reset([] {
  g_enabled = true;
  Played().clear();
});

void Record(HapticEvent e) {
  if (!g_enabled) return;
  Engine* eng = Engine::TryCurrent();
  e.time = eng ? eng->unscaledTime() : 0.0;
  auto& played = Played();
  // At 1,000 events the oldest 500 go in one erase, so the vector is shifted once per 500 plays
  // rather than on each; 501 remain after the push.
  if (played.size() >= kKept) played.erase(played.begin(), played.begin() + kKept / 2);
  played.push_back(e);
}
}  // namespace

void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Haptics::enabled() { return g_enabled; }

void Haptics::PlayPreset(HapticPreset preset) {
  HapticEvent e;
  e.preset = preset;
  Record(e);
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
  // Tested before the clamp, since std::clamp lets NaN through.
  if (!std::isfinite(amplitude) || !std::isfinite(frequency)) {
    Log::Warning("Haptics::PlayEmphasis: amplitude {} and frequency {} must be finite", amplitude, frequency);
    return;
  }
  HapticEvent e;
  e.kind = HapticEvent::Kind::Emphasis;
  e.amplitude = std::clamp(amplitude, 0.0f, 1.0f);
  e.frequency = std::clamp(frequency, 0.0f, 1.0f);
  Record(e);
}

const std::vector<HapticEvent>& Haptics::played() { return Played(); }
void Haptics::ClearPlayed() { Played().clear(); }

}  // namespace engine
