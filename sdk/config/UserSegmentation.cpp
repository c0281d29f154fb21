/*
 * Parses user segments from remote config and decides which apply to a user, described by network,
 * test group and eCPM per ad type. The manager takes its segments from the first segmentation
 * config among the remote parameters. GetActiveSegments then sorts them into two results: segments
 * that match now, stored per config name with the strongest type winning, and segments still
 * waiting for an eCPM figure. GetDistinctSegmentsById reduces the per-name result to one entry per
 * segment id.
 */
#include "sdk/config/UserSegmentation.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/io/Numbers.h"
#include "sdk/config/ConfigParserUtils.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
bool HasEcpmType(UserSegmentationType t) {
  return t == UserSegmentationType::NetworkWithEcpm || t == UserSegmentationType::Ecpm;
}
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
  // The index found is cast straight to the enum, so the order of these names must follow the
  // enum's values. Text that matches none gives index 0.
  s.SegmentationType = static_cast<UserSegmentationType>(
      ConfigParserUtils::ParseEnum(map, "seg_type", {"Default", "Network", "NetworkWithEcpm", "Ecpm"}));
  // List elements arrive as JSON text: "\"abc\"" loses its quotes, while a number such as 12 stays
  // as the text "12". Parsing is set not to throw, and unreadable text is kept unchanged.
  auto str = [](const std::string& e) {
    auto j = nlohmann::json::parse(e, nullptr, false);
    return j.is_string() ? j.get<std::string>() : e;
  };
  if (map.count("networks")) s.Networks = ConfigParserUtils::ParseList<std::string>(map, "networks", str);
  // The key is tested first because ParseFloat also gives 0 for a missing one. An absent maximum
  // must stay empty to mean no upper limit; as 0 it would make the range invalid.
  if (map.count("min_ecpm")) s.MinEcpm = ConfigParserUtils::ParseFloat(map, "min_ecpm");
  if (map.count("max_ecpm")) s.MaxEcpm = ConfigParserUtils::ParseFloat(map, "max_ecpm");
  s.AdTypeReference = ConfigParserUtils::ParseString(map, "ad_type").value_or("");
  if (map.count("test_groups")) {
    s.TestGroups.emplace();
    // An element that does not read as an integer is left out, and the others are kept.
    for (const auto& e : ConfigParserUtils::ListElements(map, "test_groups"))
      if (auto group = engine::TextToInt32(e, "UserSegmentation test_groups")) s.TestGroups->push_back(*group);
  }
  if (map.count("configs")) s.Configs = ConfigParserUtils::ParseList<std::string>(map, "configs", str);
  return s;
}

// The smaller number wins when two segments claim the same config name, so a network combined with
// an eCPM range beats either test alone.
int UserSegmentationPriority(UserSegmentationType type) {
  switch (type) {
    case UserSegmentationType::NetworkWithEcpm: return 1;
    case UserSegmentationType::Network: return 2;
    case UserSegmentationType::Ecpm: return 3;
    case UserSegmentationType::Default: return 4;
  }
  return INT_MAX;
}

// Types without an eCPM test pass unchecked. For the others the maximum must lie strictly above
// the minimum: 5 to 10 is valid, 5 to 5 is not, and 5 with no maximum is open-ended.
bool UserSegmentationInfo::IsValidEcpmRange() const {
  return !HasEcpmType(SegmentationType) ||
         (MinEcpm && *MinEcpm >= 0 && (!MaxEcpm || *MaxEcpm > *MinEcpm) && !AdTypeReference.empty());
}

bool UserSegmentationInfo::IsValid() const {
  const bool ecpmRange = IsValidEcpmRange();
  const bool networks = !(SegmentationType == UserSegmentationType::Network ||
                          SegmentationType == UserSegmentationType::NetworkWithEcpm) ||
                        (Networks && !Networks->empty());
  return !SegmentationId.empty() && ecpmRange && networks && Configs && !Configs->empty();
}

// The minimum is included and the maximum is not, so with ranges 5 to 10 and 10 to 20 a value of
// 10 falls only in the second.
bool UserSegmentationInfo::IsEcpmInRange(float e) const {
  return MinEcpm && e >= *MinEcpm && (!MaxEcpm || e < *MaxEcpm);
}

float UserSegmentationCriteria::GetECPMForAdType(const std::string& reference) const {
  if (reference == "banner") return BannerEcpm;
  if (reference == "interstitial") return InterstitialEcpm;
  if (reference == "rewardedvideo") return RewardedVideoEcpm;
  // 0 is also what IsPending reads as "no figure yet", so an unknown reference looks the same as
  // an ad type without an impression.
  return 0;
}

namespace {
bool NetworkTest(const UserSegmentationInfo& s, const UserSegmentationCriteria& c) {
  return s.Networks && c.NetworkName &&
         std::find(s.Networks->begin(), s.Networks->end(), *c.NetworkName) != s.Networks->end();
}
bool TestGroupTest(const UserSegmentationInfo& s, const UserSegmentationCriteria& c) {
  // No list, or an empty one, means the segment is open to every test group.
  return !s.TestGroups || s.TestGroups->empty() ||
         std::find(s.TestGroups->begin(), s.TestGroups->end(), c.TestGroupID) != s.TestGroups->end();
}
}  // namespace

bool UserSegmentationManager::IsMatching(const UserSegmentationInfo& s, const UserSegmentationCriteria& c) {
  const float e = c.GetECPMForAdType(s.AdTypeReference);
  bool type = true;
  switch (s.SegmentationType) {
    case UserSegmentationType::Network: type = NetworkTest(s, c); break;
    case UserSegmentationType::NetworkWithEcpm:
      // The range is validated first because IsEcpmInRange checks neither the order of the limits
      // nor the ad type reference.
      type = s.IsValidEcpmRange() && s.IsEcpmInRange(e) && NetworkTest(s, c);
      break;
    case UserSegmentationType::Ecpm: type = s.IsValidEcpmRange() && s.IsEcpmInRange(e); break;
    case UserSegmentationType::Default: break;
  }
  return type && TestGroupTest(s, c);
}

bool UserSegmentationManager::IsPending(const UserSegmentationInfo& s, const UserSegmentationCriteria& c) {
  return HasEcpmType(s.SegmentationType) && NetworkTest(s, c) && TestGroupTest(s, c) && s.IsValidEcpmRange() &&
         c.GetECPMForAdType(s.AdTypeReference) == 0.0f;
}

UserSegmentationManager::UserSegmentationManager(const RemoteConfigParameters* parameters) {
  LogDebug(kProvider, "Getting segmentation config from remote");
  if (!parameters) return;
  for (const auto& p : *parameters) {
    // The cast gives null for parameters of other types, which are skipped. The pointer kept below
    // is not owned.
    auto* config = dynamic_cast<UserSegmentationConfig*>(p.get());
    if (!config) continue;
    LogDebug(kProvider, "Got segmentation config from remote");
    segmentationConfig = config;
    segments_ = config->GetValue();
    return;
  }
}

void UserSegmentationManager::GetActiveSegments(const UserSegmentationCriteria& criteria, const Callback& done) const {
  LogDebug(kProvider, "Getting active segment ...");
  ActiveSegments active;
  std::vector<UserSegmentationInfo> pending;
  if (!segmentationConfig || segments_.empty()) {
    LogDebug(kProvider, "No segmentations config found");
    // The callback runs here too, with both lists empty, so a caller waiting for the answer is not
    // left hanging.
    if (done) done(active, pending);
    return;
  }
  try {
    for (const UserSegmentationInfo& s : segments_) {
      // Segments count as the list gives them, with or without an id and repeated ids too: the
      // config blocks are found by id later. An invalid eCPM range would neither match nor
      // wait, so it is only reported.
      if (!s.IsValidEcpmRange()) {
        LogWarn(kProvider, "Skipped a segment with an invalid eCPM range:  " + s.SegmentationId);
        continue;
      }
      if (HasEcpmType(s.SegmentationType) && s.AdTypeReference != "banner" && s.AdTypeReference != "interstitial" &&
          s.AdTypeReference != "rewardedvideo")
        LogWarn(kProvider, "Segment " + s.SegmentationId + " tests the eCPM of '" + s.AdTypeReference +
                               "'; only banner, interstitial and rewardedvideo have one");
      // Pending is tested before matching because a segment with a minimum of 0 can satisfy both
      // while its eCPM is still 0; it then waits for a real figure.
      if (IsPending(s, criteria)) {
        LogDebug(kProvider, "Pending segmentation detected:  " + s.SegmentationId);
        pending.push_back(s);
        continue;
      }
      if (!IsMatching(s, criteria) || !s.Configs) continue;
      for (const std::string& name : *s.Configs) {
        // Each config name is contested separately, so one segment can win "cooldowns" and lose
        // "grace_periods".
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& e) { return e.first == name; });
        if (it == active.end()) {
          active.emplace_back(name, s);
        } else if (UserSegmentationPriority(s.SegmentationType) <
                   UserSegmentationPriority(it->second.SegmentationType)) {
          it->second = s;
        } else {
          continue;
        }
        LogDebug(kProvider, "Found a valid segment with id:  " + s.SegmentationId + " for " + name);
      }
    }
  } catch (const std::exception& e) {
    LogError(kProvider, std::string("Failed to get active segment: ") + e.what());
  }
  // Outside the try block, so an exception from the callback is not logged as a segmentation
  // failure. After a caught error it receives what was gathered until then.
  if (done) done(active, pending);
}

std::vector<UserSegmentationInfo> UserSegmentationManager::GetDistinctSegmentsById(const ActiveSegments& active) {
  std::vector<UserSegmentationInfo> out;
  for (auto& [name, seg] : active) {
    bool seen = false;
    // A segment that won several names appears once per name: A, B, A becomes A, B. Only ids are
    // compared, so segments with empty ids collapse into the first of them.
    for (auto& o : out) seen = seen || o.SegmentationId == seg.SegmentationId;
    if (!seen) out.push_back(seg);
  }
  return out;
}

}  // namespace Zandor
