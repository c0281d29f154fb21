#pragma once
#include "sdk/config/IConfigHandler.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"

namespace Zandor {

/// Writes the segment's Android ad settings into the active test-group record (ad switches,
/// two-unit interstitials) and into the settings in memory (bidding switch, unit and slot
/// ids). Applied before the ad providers start, the switches decide which types are registered
/// and the ids are the ones the provider caches; applied later, only the switches the facade
/// reads change. Nothing is written back to the settings asset or to preferences.
class DynamicAdSettingsHandler final : public IConfigHandler {
 public:
  static constexpr const char* kProvider = "DynamicAdSettings";
  /// Takes a copy of the parsed remote list.
  explicit DynamicAdSettingsHandler(DynamicAdSettingsConfig config) : config_(std::move(config)) {}
  void ApplyConfig(const UserSegmentationInfo& segment, bool isPended) override;
  /// The first valid entry of the segment, or null (logged). The pointer lives as long as the handler.
  const DynamicAdSettingsInfo* GetAdSettings(const UserSegmentationInfo& segment) const;

 private:
  DynamicAdSettingsConfig config_;
};

}  // namespace Zandor
