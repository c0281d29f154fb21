/*
 * Maps the config names a segment carries to handlers, feeds each handler its remote document and
 * lets it write into the SDK's settings. The work has two passes: the first builds every handler
 * from the Firebase values, the second subscribes the callback and applies them in the same order.
 * A name that is unknown, repeated or without a remote source is passed over, and the rest still
 * go ahead. Handlers and subscriptions then move into the members, which outlive the call.
 */
#include "sdk/config/ConfigProcessor.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "sdk/config/ZandorFirebaseManager.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace Zandor {
namespace {
constexpr const char* kProvider = "ConfigProcessor";
// Segment config names are matched exactly.
const std::map<std::string, ConfigType> kConfigNames = {
    {"cooldowns", ConfigType::DynamicCooldown},
    {"ad_settings", ConfigType::DynamicAdSettings},
    {"grace_periods", ConfigType::GracePeriod},
};
}  // namespace

ZandorJusttrackTestGroupSettings* IConfigHandler::ActiveRecord() {
  auto* b = ZandorSDKBehaviour::Instance;
  return b ? b->activeTestGroupSettings : nullptr;
}

const char* ConfigTypeName(ConfigType type) {
  switch (type) {
    case ConfigType::DynamicCooldown: return "DynamicCooldown";
    case ConfigType::DynamicAdSettings: return "DynamicAdSettings";
    case ConfigType::GracePeriod: return "GracePeriod";
  }
  // Reached only by a value outside the enum, such as one cast from a bad integer.
  return "DynamicCooldown";
}

void ConfigProcessor::ApplyConfigsForSegment(const UserSegmentationInfo& segment,
                                             const AppliedCallback& onConfigApplied, bool isPended) {
  if (!segment.Configs || segment.Configs->empty()) {
    LogDebug(kProvider, "No config types found in segmentation data");
    return;
  }
  LogDebug(kProvider, "Processing config types for segment:  " + segment.SegmentationId);
  std::vector<std::unique_ptr<IConfigHandler>> handlers;
  std::vector<ConfigType> seen;
  // May be null; every known name then ends in the "Failed to fetch" branch and nothing is
  // applied.
  auto* firebase = FirebaseIntegration::ZandorFirebaseManager::TryInstance();
  for (const std::string& name : *segment.Configs) {
    auto it = kConfigNames.find(name);
    if (it == kConfigNames.end()) {
      LogDebug(kProvider, "Invalid config type:  " + name);
      continue;
    }
    const ConfigType type = it->second;
    LogDebug(kProvider,
             fmt::format("{} {} {}", "Found config type in segmentation data: ", ConfigTypeName(type), name));
    // A type is applied at most once per call: {"cooldowns", "grace_periods", "cooldowns"} builds
    // two handlers, and the second "cooldowns" stops here.
    if (std::find(seen.begin(), seen.end(), type) != seen.end()) continue;
    std::unique_ptr<IConfigHandler> handler;
    switch (type) {
      case ConfigType::DynamicCooldown:
        if (firebase)
          handler = std::make_unique<DynamicCooldownHandler>(
              DynamicCooldownConfig(firebase->GetRemoteConfigValue<DynamicCooldownConfig>()));
        break;
      case ConfigType::DynamicAdSettings:
        if (firebase)
          handler = std::make_unique<DynamicAdSettingsHandler>(
              DynamicAdSettingsConfig(firebase->GetRemoteConfigValue<DynamicAdSettingsConfig>()));
        break;
      case ConfigType::GracePeriod:
        if (firebase)
          handler = std::make_unique<GracePeriodHandler>(
              GracePeriodConfig(firebase->GetRemoteConfigValue<GracePeriodConfig>()));
        break;
    }
    if (!handler) {
      LogDebug(kProvider, "Failed to fetch config from remote");
      continue;
    }
    seen.push_back(type);
    LogDebug(kProvider, fmt::format("{} {}", "Added config type handler: ", ConfigTypeName(type)));
    handlers.push_back(std::move(handler));
  }
  // The loop runs over the local list, so a callback that calls this method again can grow
  // handlers_ without disturbing it.
  for (auto& h : handlers) {
    // The subscription must exist before ApplyConfig, because the signal is raised inside that
    // call and a later subscriber would miss it.
    if (onConfigApplied) subscriptions_.push_back(h->OnConfigApplied.Connect(onConfigApplied));
    h->ApplyConfig(segment, isPended);
    handlers_.push_back(std::move(h));
  }
}

}  // namespace Zandor
