/*
 * Picks a segment's grace period and writes its switch and cooldown into the active test-group
 * record. ApplyConfig always gets an entry from GetGracePeriod, so a segment without one still
 * overwrites the record, with the switch off and 0.
 */
#include "sdk/config/GracePeriodHandler.h"

#include <fmt/format.h>

#include "engine/io/PreferenceStore.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
// Stands in for a segment that lists "grace_periods" without an entry of its own.
GracePeriodInfo DefaultEntry() { return {"default", false, 0.0f, 0.0f}; }
}  // namespace

GracePeriodInfo GracePeriodHandler::GetGracePeriod(const std::string& segmentationId) const {
  for (const GracePeriodInfo& e : config_.GracePeriods())
    if (e.SegmentationId == segmentationId) return e.SegmentationId.empty() ? DefaultEntry() : e;
  return DefaultEntry();
}

void GracePeriodHandler::ApplyConfig(const UserSegmentationInfo& segment, bool isPended) {
  const GracePeriodInfo entry = GetGracePeriod(segment.SegmentationId);
  ZandorJusttrackTestGroupSettings* record = ActiveRecord();
  if (!record) return;
  // The fallback of 1 treats a missing preference as a new user: with values 30 for new and 10 for
  // old users, 30 is written.
  const bool newUser = engine::Preferences::GetInt("IsNewUser", 1) == 1;
  record->isGracePeriodEnabled = entry.IsEnabled;
  record->gracePeriodCooldown = newUser ? entry.NewUserValue : entry.OldUserValue;
  LogDebug(kProvider, fmt::format("Applied config - Enabled: {0}, Cooldown: {1}",
                                  record->isGracePeriodEnabled ? "True" : "False", record->gracePeriodCooldown));
  OnConfigApplied.Raise({segment, ConfigType::GracePeriod, isPended});
}

}  // namespace Zandor
