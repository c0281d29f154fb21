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

/// One remote segment: its type, its conditions and the config names it switches on.
struct UserSegmentationInfo {
  std::string SegmentationId;
  UserSegmentationType SegmentationType = UserSegmentationType::Default;
  std::optional<std::vector<std::string>> Networks;
  std::optional<float> MinEcpm, MaxEcpm;
  std::string AdTypeReference;
  std::optional<std::vector<int>> TestGroups;
  std::optional<std::vector<std::string>> Configs;

  /// Built from a string-to-value map with the JSON keys (see ConfigParserUtils).
  static UserSegmentationInfo FromMap(const std::map<std::string, std::string>& map);
  bool IsValid() const;
  bool IsEcpmInRange(float ecpm) const;
};

/// What the player is matched on.
struct UserSegmentationCriteria {
  int TestGroupID = 1;
  std::optional<std::string> NetworkName;
  float BannerEcpm = 0, InterstitialEcpm = 0, RewardedVideoEcpm = 0;
  std::string AdTypeReference;
  float GetECPMForAdType(const std::string& reference) const;
};

using ActiveSegments = std::vector<std::pair<std::string, UserSegmentationInfo>>;  // config name -> segment, insertion order

/// Picks the segments that apply to this player. Until the segmentation policy lands this
/// reports no segments at all, which is what a run without segmentation config sees.
class UserSegmentationManager {
 public:
  explicit UserSegmentationManager(const std::vector<std::shared_ptr<ZandorRemoteConfigParameter>>* parameters);
  /// Reports the active segments by config name and the pending segments; answers at once.
  void GetActiveSegments(const UserSegmentationCriteria& criteria,
                         const std::function<void(const ActiveSegments&, const std::vector<UserSegmentationInfo>&)>& done);
  /// The active segments, first of each segment id, in insertion order.
  static std::vector<UserSegmentationInfo> GetDistinctSegmentsById(const ActiveSegments& active);
};

}  // namespace Zandor
