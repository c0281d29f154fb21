#pragma once
#include "engine/core/Signal.h"
#include "sdk/config/UserSegmentation.h"

namespace Zandor {
struct ZandorJusttrackTestGroupSettings;

/// The remote policies a segment can switch on by config name.
enum class ConfigType { DynamicCooldown = 0, DynamicAdSettings = 1, GracePeriod = 2 };
/// The member's name ("DynamicCooldown", ...), as the log lines write it.
const char* ConfigTypeName(ConfigType type);

/// What a handler applied, for whom, and whether it came from the pending list.
struct ConfigAppliedEventArgs {
  UserSegmentationInfo SegmentationInfo;
  Zandor::ConfigType ConfigType = Zandor::ConfigType::DynamicCooldown;
  /// Applied after the first paid impression of the segment's ad type, not at start-up.
  bool IsPended = false;
};

/// Applies one kind of remote policy for a segment. Handlers are made by the config processor
/// per segment and hold no state between applications. Main thread only.
class IConfigHandler {
 public:
  virtual ~IConfigHandler() = default;
  /// Raised synchronously from inside ApplyConfig, only when something was applied.
  engine::Signal<const ConfigAppliedEventArgs&> OnConfigApplied;
  /// Writes the segment's block into the SDK's in-memory settings; a segment without a usable
  /// block changes nothing.
  virtual void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) = 0;

 protected:
  /// The SDK behaviour's active test-group record; null while there is no SDK or no test group.
  static ZandorJusttrackTestGroupSettings* ActiveRecord();
};

}  // namespace Zandor
