/*
 * Looks up a segment's interstitial cooldown and writes it into the active record; a lookup result
 * of 0 means there is nothing to apply.
 */
#include "sdk/config/DynamicCooldownHandler.h"

#include <fmt/format.h>

#include "sdk/core/Settings.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {

float DynamicCooldownHandler::GetCooldown(const UserSegmentationInfo& segment) const {
  for (const DynamicCooldownInfo& e : config_.Cooldowns()) {
    if (e.SegmentationId != segment.SegmentationId) continue;
    // The first entry with the segment's id decides, so an unusable value ends the search even if
    // a duplicate follows. The negated comparison rejects NaN along with 0 and negative values.
    if (e.SegmentationId.empty() || !(e.Cooldown > 0)) break;
    LogDebug("DynamicCooldown", fmt::format("{} {}", "Extracted cooldown value for segmentation: ", e.Cooldown));
    return e.Cooldown;
  }
  LogDebug("DynamicCooldown", "Invalid data for segmentation:  " + segment.SegmentationId);
  return 0.0f;
}

void DynamicCooldownHandler::ApplyConfig(const UserSegmentationInfo& segment, bool isPended) {
  const float cooldown = GetCooldown(segment);
  if (!(cooldown > 0)) return;
  ZandorJusttrackTestGroupSettings* record = ActiveRecord();
  if (!record) return;
  LogDebug(kProvider, fmt::format("{} {}", "Setting final cooldown value: ", cooldown));
  record->interstitialCooldown = cooldown;
  OnConfigApplied.Raise({segment, ConfigType::DynamicCooldown, isPended});
}

}  // namespace Zandor
