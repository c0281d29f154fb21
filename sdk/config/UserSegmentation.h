#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zandor {
class ZandorRemoteConfigParameter;

enum class UserSegmentationType { Default = 0, Network = 1, NetworkWithEcpm = 2, Ecpm = 3 };
const char* UserSegmentationTypeName(UserSegmentationType type);

/// Priority of a segment type; a lower number wins. Any value outside the enum is the lowest.
int UserSegmentationPriority(UserSegmentationType type);

/// One remote segment: its type, its conditions and the config names it switches on. Plain data.
struct UserSegmentationInfo {
  std::string SegmentationId;
  UserSegmentationType SegmentationType = UserSegmentationType::Default;
  /// Attribution networks, compared exactly with the player's lower-cased network.
  std::optional<std::vector<std::string>> Networks;
  /// eCPM bounds of "ad_type": the lower one inclusive, the upper one exclusive (none: unbounded).
  /// Revenue in USD per thousand impressions.
  std::optional<float> MinEcpm, MaxEcpm;
  /// "banner", "interstitial" or "rewardedvideo".
  std::string AdTypeReference;
  /// Absent or empty: every test group.
  std::optional<std::vector<int>> TestGroups;
  /// Config names switched on: "cooldowns", "ad_settings", "grace_periods".
  std::optional<std::vector<std::string>> Configs;

  /// Built from a string-to-value map with the JSON keys (see ConfigParserUtils).
  static UserSegmentationInfo FromMap(const std::map<std::string, std::string>& map);
  /// Non-empty id, a valid eCPM range and networks where the type needs them, and configs.
  bool IsValid() const;
  /// For the eCPM types: a lower bound of at least 0, an upper bound above it, an ad type.
  bool IsValidEcpmRange() const;
  bool IsEcpmInRange(float ecpm) const;
};

/// What the player is matched on; built by the SDK behaviour after the attribution answer.
struct UserSegmentationCriteria {
  int TestGroupID = 1;
  /// Lower-cased attribution network; none when the attribution answer had none.
  std::optional<std::string> NetworkName;
  /// Stored first-impression revenue times 1000 per ad type; 0 before the first impression.
  float BannerEcpm = 0, InterstitialEcpm = 0, RewardedVideoEcpm = 0;
  std::string AdTypeReference;
  /// The eCPM of "banner", "interstitial" or "rewardedvideo" (exact, lower case); 0 for anything else.
  float GetECPMForAdType(const std::string& reference) const;
};

/// Config name -> the segment that takes it, in the order the names were first taken.
using ActiveSegments = std::vector<std::pair<std::string, UserSegmentationInfo>>;

/// Picks the segments that apply to this player: per config name the matching segment of the
/// highest priority (the earlier one on a tie), and apart from them the segments that wait for
/// the first paid impression of their ad type. Built once per run by the SDK behaviour after
/// remote configuration; holds a copy of the segment list. Main thread only.
class UserSegmentationManager {
 public:
  static constexpr const char* kProvider = "UserSegmentationManager";
  using Callback = std::function<void(const ActiveSegments&, const std::vector<UserSegmentationInfo>&)>;

  /// `parameters` is the fetched list (null after a failed fetch, which leaves no config); the
  /// segments are re-read from the current remote document.
  explicit UserSegmentationManager(const std::vector<std::shared_ptr<ZandorRemoteConfigParameter>>* parameters);
  /// Reports the active segments by config name and the pending segments to `done`, once,
  /// synchronously, before returning. Never throws.
  void GetActiveSegments(const UserSegmentationCriteria& criteria, const Callback& done) const;
  /// The active segments, first of each segment id, in insertion order.
  static std::vector<UserSegmentationInfo> GetDistinctSegmentsById(const ActiveSegments& active);

  /// The type and test-group tests pass.
  static bool IsMatching(const UserSegmentationInfo& segment, const UserSegmentationCriteria& criteria);
  /// An eCPM type whose other conditions hold but whose ad type has no eCPM yet.
  static bool IsPending(const UserSegmentationInfo& segment, const UserSegmentationCriteria& criteria);

  bool HasConfig() const { return segmentationConfig != nullptr; }

 private:
  ZandorRemoteConfigParameter* segmentationConfig = nullptr;
  std::vector<UserSegmentationInfo> segments_;
};

}  // namespace Zandor
