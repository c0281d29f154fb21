/*
 * Turns a progress level into the seconds of income it takes. Get reads and checks the remote
 * tuning on first use and keeps the result in g_cached; GetProgressTargetSecond interpolates over
 * it. The StaticReset hook empties the cache, after which the next call reads the tuning again.
 */
#include "game/progression/ProgressTargetSecond.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/core/RemoteConfigManager.h"

namespace game {
namespace {
std::optional<ProgressTargetSecond> g_cached;
// The parsed tuning table, read once per world.
engine::StaticReset resetProgressTargetSecond([] { g_cached.reset(); });

}  // namespace

// A progressToReachMax above 0 also keeps the division in GetProgressTargetSecond defined.
bool ProgressTargetSecond::Usable(const ProgressTargetSecond& t) {
  return std::isfinite(t.minSeconds) && std::isfinite(t.maxSeconds) && t.minSeconds > 0 && t.maxSeconds > 0 &&
         t.maxSeconds >= t.minSeconds && t.progressToReachMax > 0;
}

const ProgressTargetSecond& ProgressTargetSecond::Get() {
  if (g_cached) return *g_cached;
  ProgressTargetSecond read;
  const std::string text = RemoteConfigManager::GetJsonString("ProgressSeconds");
  std::string error;
  if (text.empty()) {
    engine::Log::Warning("ProgressSeconds: no document, the defaults stand");
  } else if (!engine::JsonRead(text, read, &error)) {
    engine::Log::Error("ProgressSeconds: {}; the defaults stand", error);
    // Drops whatever the failed read may have filled in, so that document values and defaults do
    // not mix.
    read = {};
  } else if (!Usable(read)) {
    // A target of zero seconds would open the level-up screen on every gain, a negative one
    // never; neither is a game.
    engine::Log::Error(
        "ProgressSeconds: minSeconds {} maxSeconds {} progressToReachMax {} are not usable; the "
        "defaults stand",
        read.minSeconds, read.maxSeconds, read.progressToReachMax);
    read = {};
  }
  // Defaults are cached too, so a bad document is logged once and not on every call.
  g_cached = read;
  return *g_cached;
}

float ProgressTargetSecond::GetProgressTargetSecond(int level) {
  const ProgressTargetSecond& t = Get();
  // With the defaults, level 5 gives k = 0.5 and 90 + 210 * 0.5 = 195 seconds; from level 10 on it
  // stays at 300.
  const float k = std::clamp(static_cast<float>(level) / static_cast<float>(t.progressToReachMax), 0.0f, 1.0f);
  return t.minSeconds + (t.maxSeconds - t.minSeconds) * k;
}

}  // namespace game
