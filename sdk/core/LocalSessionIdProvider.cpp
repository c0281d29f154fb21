/*
 * Builds the session id in the constructor's initialiser list, so each new object takes its own
 * clock reading.
 */
#include "sdk/core/LocalSessionIdProvider.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "platform/Device.h"

namespace Zandor {

LocalSessionIdProvider::LocalSessionIdProvider()
    : id_(fmt::format("{}_{}_{}", platform::Device::RegionCode(), platform::Device::UniqueIdentifier(),
                      engine::Clock::UtcNow().ticks)) {}

}  // namespace Zandor
