#pragma once
#include "sdk/config/IConfigHandler.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"

namespace Zandor {

/// Writes the segment's grace period into the active test-group record: "new_user_value" while
/// the preference "IsNewUser" is 1, else "old_user_value". A segment without an entry takes the
/// built-in default entry, which switches the grace period off.
class GracePeriodHandler final : public IConfigHandler {
 public:
  static constexpr const char* kProvider = "GracePeriodHandler";
  /// Takes a copy of the parsed remote list.
  explicit GracePeriodHandler(GracePeriodConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;
  /// The segment's entry, or the default entry (segment "default", off, 0, 0). Never fails.
  GracePeriodInfo GetGracePeriod(const std::string& segmentationId) const;

 private:
  GracePeriodConfig config_;
};

}  // namespace Zandor
