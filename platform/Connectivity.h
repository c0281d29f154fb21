#pragma once

namespace platform {

/// Whether the device can reach the internet, as the local stand-in answers it: the services
/// configuration's "online" until the latest of its "connectivityChanges" that is due (counted
/// in real seconds since the engine started). Main thread only.
struct Connectivity {
  /// True when the internet is reachable by any means (carrier data or local network).
  static bool IsInternetReachable();
};

}  // namespace platform
