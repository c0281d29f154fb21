/*
 * Replays the configured connectivity changes against the unscaled clock on each call, in whatever
 * order they are listed.
 */
#include "platform/Connectivity.h"

#include "engine/core/Time.h"
#include "platform/Services.h"

namespace platform {

bool Connectivity::IsInternetReachable() {
  const ServicesConfig& config = Services::Config();
  const double now = engine::Time::unscaledTime();
  bool online = config.online;
  float latest = -1.0f;
  for (const ConnectivityChange& change : config.connectivityChanges) {
    // Of two due changes with equal times, the later listed wins.
    if (change.atSeconds > now || change.atSeconds < latest) continue;
    latest = change.atSeconds;
    online = change.online;
  }
  return online;
}

}  // namespace platform
