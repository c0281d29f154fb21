#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "sdk/config/DynamicAdSettingsHandler.h"
#include "sdk/config/DynamicCooldownHandler.h"
#include "sdk/config/GracePeriodHandler.h"
#include "sdk/config/IConfigHandler.h"
#include "sdk/config/UserSegmentation.h"

namespace Zandor {

/// Turns a segment's config names into handlers and applies them. Owned by the SDK behaviour;
/// it keeps the handlers it made (and the callback's subscriptions) for its own life. Main
/// thread only.
class ConfigProcessor {
 public:
  using AppliedCallback = std::function<void(const ConfigAppliedEventArgs&)>;
  /// Builds one handler per config type the segment names (in list order, unknown names logged
  /// and skipped) from the current remote documents, then applies each. `onConfigApplied` (may
  /// be empty) runs synchronously, inside this call, for every handler that applied something.
  void ApplyConfigsForSegment(const UserSegmentationInfo& segment, const AppliedCallback& onConfigApplied,
                              bool isPended);

 private:
  std::vector<std::unique_ptr<IConfigHandler>> handlers_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace Zandor
