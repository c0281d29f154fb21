/*
 * Decides whether a parsed ad-settings entry is usable, working up from a single ad type through
 * the platform block to the whole segment.
 */
#include "sdk/config/DynamicAdSettingsInfo.h"

namespace Zandor {
namespace {
bool NonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }
// An absent type is not valid, whereas a present but disabled one is.
bool Valid(const std::optional<AdTypeSettings>& t, bool checkAmazon, bool checkSecondId) {
  return t && t->IsValid(checkAmazon, checkSecondId);
}
}  // namespace

bool AdTypeSettings::IsValid(bool checkAmazon, bool checkSecondId) const {
  if (!Enabled) return true;
  return NonEmpty(PlacementIdForMax) && (!checkAmazon || NonEmpty(PlacementIdForAmazon)) &&
         (!checkSecondId || NonEmpty(SecondPlacementIdForMax));
}

bool PlatformBasedAdSettings::IsValid() const {
  // Presence alone counts: a switch that is present and false still makes the block valid, because
  // turning something off is also an override.
  if (IsAmazonEnabled || IsTwoIntersEnabled) return true;
  // With neither switch present no type needs its bidding slot or its second unit.
  for (const auto* t : {&Banner, &Mrec, &Interstitial, &RewardedVideo, &AppOpen})
    if (Valid(*t, false, false)) return true;
  return false;
}

bool DynamicAdSettingsInfo::IsValid() const {
  if (SegmentationId.empty()) return false;
  return (AndroidAdSettings && AndroidAdSettings->IsValid()) || (IOSAdSettings && IOSAdSettings->IsValid());
}

}  // namespace Zandor
