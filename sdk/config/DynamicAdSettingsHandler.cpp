/*
 * Copies one segment's Android ad overrides from the remote list into the active test-group record
 * and the in-memory settings. ApplyConfig looks up the entry through GetAdSettings, writes the two
 * global switches, then walks a table that pairs each remote ad type with the fields it controls.
 * Absent remote values leave the local ones as they are. The signal is raised last, so listeners
 * see the finished settings.
 */
#include "sdk/config/DynamicAdSettingsHandler.h"

#include "sdk/core/Settings.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
bool NonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }
}  // namespace

const DynamicAdSettingsInfo* DynamicAdSettingsHandler::GetAdSettings(const UserSegmentationInfo& segment) const {
  if (segment.SegmentationId.empty()) {
    LogDebug(kProvider, "SegmentationInfo is null or invalid.");
    return nullptr;
  }
  for (const DynamicAdSettingsInfo& e : config_.AdSettings()) {
    // An invalid entry does not end the search, so a later valid entry with the same id can still
    // be used.
    if (e.SegmentationId != segment.SegmentationId || !e.IsValid()) continue;
    LogDebug(kProvider,
             "Fetched data from remote:  Found dynamic ad setting for segmentation " + segment.SegmentationId);
    return &e;
  }
  LogDebug(kProvider, "Invalid data for segmentation:  " + segment.SegmentationId);
  return nullptr;
}

void DynamicAdSettingsHandler::ApplyConfig(const UserSegmentationInfo& segment, bool isPended) {
  const DynamicAdSettingsInfo* info = GetAdSettings(segment);
  ZandorJusttrackTestGroupSettings* record = ActiveRecord();
  // An entry can be valid through its iOS block alone; without an Android block nothing is written
  // and no event is raised.
  if (!info || !info->AndroidAdSettings || !record) return;
  const PlatformBasedAdSettings& a = *info->AndroidAdSettings;
  Settings& settings = Settings::Instance();
  // Both switches are written before the table is walked, because the loop reads them back to
  // decide on the second unit id and the bidding slot id. If the remote turns the two-unit switch
  // on, the second id is taken in this same call.
  if (a.IsTwoIntersEnabled) record->isTwoAdsPlacementEnabled = *a.IsTwoIntersEnabled;
  if (a.IsAmazonEnabled) settings.isAmazonEnabled = *a.IsAmazonEnabled;

  AdProviderSettings& max = settings.maxSettings;
  AdProviderSettings& amazon = settings.amazonSettings;
  struct Target {
    const std::optional<AdTypeSettings>& remote;
    bool& enabled;
    std::string& unitId;
    std::string* secondUnitId;   // interstitial only
    std::string* biddingSlotId;  // banner, interstitial and rewarded video only
  };
  // The entries hold references and pointers into the record and settings, so writing through a
  // Target changes those directly. A null pointer marks an id the type does not have.
  const Target targets[] = {
      {a.Banner, record->isBannerEnabled, max.bannerPlacementIdAndroid, nullptr, &amazon.bannerPlacementIdAndroid},
      {a.Interstitial, record->isInterstitialEnabled, max.interstitialPlacementIdAndroid,
       &max.interstitialHighPricePlacementIdAndroid, &amazon.interstitialPlacementIdAndroid},
      {a.RewardedVideo, record->isRewardedVideoEnabled, max.rewardedVideoPlacementIdAndroid, nullptr,
       &amazon.rewardedVideoPlacementIdAndroid},
      {a.Mrec, record->isMRECEnabled, max.mRECAdPlacementIdAndroid, nullptr, nullptr},
      {a.AppOpen, record->isAppOpenEnabled, max.appOpenPlacementIdAndroid, nullptr, nullptr},
  };
  for (const Target& t : targets) {
    if (!t.remote) continue;
    t.enabled = t.remote->Enabled;
    if (!t.remote->Enabled) continue;  // a switched-off type keeps its ids
    // A missing or empty remote id keeps the local one, so a partial block cannot blank a working
    // unit id.
    if (NonEmpty(t.remote->PlacementIdForMax)) t.unitId = *t.remote->PlacementIdForMax;
    if (t.secondUnitId && record->isTwoAdsPlacementEnabled && NonEmpty(t.remote->SecondPlacementIdForMax))
      *t.secondUnitId = *t.remote->SecondPlacementIdForMax;
    if (t.biddingSlotId && settings.isAmazonEnabled && NonEmpty(t.remote->PlacementIdForAmazon))
      *t.biddingSlotId = *t.remote->PlacementIdForAmazon;
  }
  OnConfigApplied.Raise({segment, ConfigType::DynamicAdSettings, isPended});
}

}  // namespace Zandor
