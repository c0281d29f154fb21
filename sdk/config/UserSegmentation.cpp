#include "sdk/config/UserSegmentation.h"

#include <nlohmann/json.hpp>

#include "engine/io/Numbers.h"
#include "sdk/config/ConfigParserUtils.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
constexpr const char* kProvider = "UserSegmentationManager";
bool HasEcpmType(UserSegmentationType t) { return t == UserSegmentationType::NetworkWithEcpm || t == UserSegmentationType::Ecpm; }
}  // namespace

const char* UserSegmentationTypeName(UserSegmentationType type) {
  switch (type) {
    case UserSegmentationType::Default: return "Default";
    case UserSegmentationType::Network: return "Network";
    case UserSegmentationType::NetworkWithEcpm: return "NetworkWithEcpm";
    case UserSegmentationType::Ecpm: return "Ecpm";
  }
  return "Default";
}

UserSegmentationInfo UserSegmentationInfo::FromMap(const ConfigMap& map) {
  UserSegmentationInfo s;
  s.SegmentationId = ConfigParserUtils::ParseString(map, "seg_id").value_or("");
  s.SegmentationType = static_cast<UserSegmentationType>(
      ConfigParserUtils::ParseEnum(map, "seg_type", {"Default", "Network", "NetworkWithEcpm", "Ecpm"}));
  auto str = [](const std::string& e) {
    auto j = nlohmann::json::parse(e, nullptr, false);
    return j.is_string() ? j.get<std::string>() : e;
  };
  if (map.count("networks")) s.Networks = ConfigParserUtils::ParseList<std::string>(map, "networks", str);
  if (map.count("min_ecpm")) s.MinEcpm = ConfigParserUtils::ParseFloat(map, "min_ecpm");
  if (map.count("max_ecpm")) s.MaxEcpm = ConfigParserUtils::ParseFloat(map, "max_ecpm");
  s.AdTypeReference = ConfigParserUtils::ParseString(map, "ad_type").value_or("");
  if (map.count("test_groups")) {
    s.TestGroups.emplace();
    for (const auto& e : ConfigParserUtils::ListElements(map, "test_groups"))
      if (auto group = engine::TextToInt32(e, "UserSegmentation test_groups")) s.TestGroups->push_back(*group);
  }
  if (map.count("configs")) s.Configs = ConfigParserUtils::ParseList<std::string>(map, "configs", str);
  return s;
}

bool UserSegmentationInfo::IsValid() const {
  const bool ecpmRange = !HasEcpmType(SegmentationType) ||
                         (MinEcpm && *MinEcpm >= 0 && (!MaxEcpm || *MaxEcpm > *MinEcpm) && !AdTypeReference.empty());
  const bool networks = !(SegmentationType == UserSegmentationType::Network ||
                          SegmentationType == UserSegmentationType::NetworkWithEcpm) ||
                        (Networks && !Networks->empty());
  return !SegmentationId.empty() && ecpmRange && networks && Configs && !Configs->empty();
}

bool UserSegmentationInfo::IsEcpmInRange(float e) const { return MinEcpm && e >= *MinEcpm && (!MaxEcpm || e < *MaxEcpm); }

float UserSegmentationCriteria::GetECPMForAdType(const std::string& reference) const {
  if (reference == "banner") return BannerEcpm;
  if (reference == "interstitial") return InterstitialEcpm;
  if (reference == "rewardedvideo") return RewardedVideoEcpm;
  return 0;
}

UserSegmentationManager::UserSegmentationManager(const std::vector<std::shared_ptr<ZandorRemoteConfigParameter>>*) {
  LogDebug(kProvider, "Getting segmentation config from remote");
}

void UserSegmentationManager::GetActiveSegments(
    const UserSegmentationCriteria&,
    const std::function<void(const ActiveSegments&, const std::vector<UserSegmentationInfo>&)>& done) {
  LogDebug(kProvider, "Getting active segment ...");
  LogDebug(kProvider, "No segmentations config found");
  if (done) done({}, {});
}

std::vector<UserSegmentationInfo> UserSegmentationManager::GetDistinctSegmentsById(const ActiveSegments& active) {
  std::vector<UserSegmentationInfo> out;
  for (auto& [name, seg] : active) {
    bool seen = false;
    for (auto& o : out) seen = seen || o.SegmentationId == seg.SegmentationId;
    if (!seen) out.push_back(seg);
  }
  return out;
}

}  // namespace Zandor
