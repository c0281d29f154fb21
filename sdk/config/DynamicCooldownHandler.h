#pragma once
#include "sdk/config/IConfigHandler.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"

namespace Zandor {

/// Writes the segment's interstitial cooldown into the active test-group record. A missing
/// entry or a value that is not above 0 changes nothing and raises no event.
class DynamicCooldownHandler final : public IConfigHandler {
 public:
  static constexpr const char* kProvider = "DynamicCooldownHandler";
  /// Takes a copy of the parsed remote list.
  explicit DynamicCooldownHandler(DynamicCooldownConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;
  /// The segment's cooldown in seconds, or 0 (logged) when it has no valid entry.
  float GetCooldown(const UserSegmentationInfo& segment) const;

 private:
  DynamicCooldownConfig config_;
};

}  // namespace Zandor
