#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "sdk/config/UserSegmentation.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"

namespace Zandor {

enum class ConfigType { DynamicCooldown = 0, DynamicAdSettings = 1, GracePeriod = 2 };
const char* ConfigTypeName(ConfigType type);

/// What a handler applied, for whom, and whether it came from the pending list.
struct ConfigAppliedEventArgs {
  UserSegmentationInfo SegmentationInfo;
  Zandor::ConfigType ConfigType = Zandor::ConfigType::DynamicCooldown;
  bool IsPended = false;
};

/// Applies one kind of remote policy for a segment.
class IConfigHandler {
 public:
  virtual ~IConfigHandler() = default;
  engine::Signal<const ConfigAppliedEventArgs&> OnConfigApplied;
  virtual void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) = 0;
};

/// Writes the segment's interstitial cooldown into the active test-group record.
class DynamicCooldownHandler final : public IConfigHandler {
 public:
  explicit DynamicCooldownHandler(DynamicCooldownConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;

 private:
  DynamicCooldownConfig config_;
};

/// The segment's ad switches and ids; applied by the ad-settings policy.
class DynamicAdSettingsHandler final : public IConfigHandler {
 public:
  explicit DynamicAdSettingsHandler(DynamicAdSettingsConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;

 private:
  DynamicAdSettingsConfig config_;
};

/// Writes the segment's grace period into the active test-group record.
class GracePeriodHandler final : public IConfigHandler {
 public:
  explicit GracePeriodHandler(GracePeriodConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;

 private:
  GracePeriodConfig config_;
};

/// Turns a segment's config names into handlers and applies them. Main thread only.
class ConfigProcessor {
 public:
  using AppliedCallback = std::function<void(const ConfigAppliedEventArgs&)>;
  void ApplyConfigsForSegment(const UserSegmentationInfo& segment, const AppliedCallback& onConfigApplied, bool isPended);

 private:
  std::vector<std::unique_ptr<IConfigHandler>> handlers_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace Zandor
