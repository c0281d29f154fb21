#pragma once
#include <optional>
#include <string>

namespace Zandor {

/// The remote switch and unit ids of one ad type. Plain data, parsed from the remote
/// "DynamicAdSettingsConfig" document; missing ids stay empty.
struct AdTypeSettings {
  bool Enabled = false;
  std::optional<std::string> PlacementIdForMax;
  std::optional<std::string> SecondPlacementIdForMax;
  std::optional<std::string> PlacementIdForAmazon;

  /// A disabled type is always valid; an enabled one needs a mediation unit id, plus the
  /// bidding slot id when `checkAmazon` and the second unit id when `checkSecondId`.
  bool IsValid(bool checkAmazon, bool checkSecondId) const;
};

/// One platform's overrides; every member is optional and a missing one changes nothing.
struct PlatformBasedAdSettings {
  std::optional<bool> IsAmazonEnabled;
  std::optional<bool> IsTwoIntersEnabled;
  std::optional<AdTypeSettings> Banner, Mrec, Interstitial, RewardedVideo, AppOpen;

  /// True when either global switch is present, or when at least one present ad type is valid
  /// under the checks its type needs.
  bool IsValid() const;
};

/// The ad-settings block of one segment. Only the Android block is applied; the iOS block is
/// carried and validated.
struct DynamicAdSettingsInfo {
  std::string SegmentationId;
  std::optional<PlatformBasedAdSettings> AndroidAdSettings;
  std::optional<PlatformBasedAdSettings> IOSAdSettings;

  /// A non-empty segment id and a present, valid Android or iOS block.
  bool IsValid() const;
};

}  // namespace Zandor
