#include "sdk/config/ZandorRemoteConfigParameter.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "engine/io/Numbers.h"
#include "platform/Services.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
using nlohmann::json;

// Member names match JSON keys without regard to case.
json LowerKeys(const json& j) {
  if (j.is_object()) {
    json out = json::object();
    for (auto& [k, v] : j.items()) {
      std::string lk = k;
      for (char& c : lk) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!out.contains(lk)) out[lk] = LowerKeys(v);
    }
    return out;
  }
  if (j.is_array()) {
    json out = json::array();
    for (auto& v : j) out.push_back(LowerKeys(v));
    return out;
  }
  return j;
}

template <class T>
void Field(const json& o, const char* key, T& out) {
  auto it = o.find(key);
  if (it != o.end() && !it->is_null()) out = it->get<T>();
}
template <class T>
void Field(const json& o, const char* key, std::optional<T>& out) {
  auto it = o.find(key);
  if (it != o.end() && !it->is_null()) out = it->get<T>();
}

// Remote numbers past the range of int are left out with a log line, never converted blindly.
void TestGroupsField(const json& o, std::optional<std::vector<int>>& out) {
  auto it = o.find("test_groups");
  if (it == o.end() || it->is_null()) return;
  if (!it->is_array()) (void)it->get<std::vector<int>>();  // the same type error as any other field
  out.emplace();
  for (const auto& e : *it)
    if (auto group = engine::JsonToInt32(e, "UserSegmentation test_groups")) out->push_back(*group);
}

UserSegmentationType SegType(const json& v) {
  if (v.is_number_integer()) return static_cast<UserSegmentationType>(v.get<int>());
  std::string s = v.get<std::string>();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "default") return UserSegmentationType::Default;
  if (s == "network") return UserSegmentationType::Network;
  if (s == "networkwithecpm") return UserSegmentationType::NetworkWithEcpm;
  if (s == "ecpm") return UserSegmentationType::Ecpm;
  throw std::invalid_argument("unknown seg_type '" + v.get<std::string>() + "'");
}

void Read(const json& o, DynamicCooldownInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  Field(o, "value", i.Cooldown);
}
void Read(const json& o, GracePeriodInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  Field(o, "is_enabled", i.IsEnabled);
  Field(o, "new_user_value", i.NewUserValue);
  Field(o, "old_user_value", i.OldUserValue);
}
void Read(const json& o, DynamicAdSettingsInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  i.document = o.dump();
}
void Read(const json& o, UserSegmentationInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  if (auto it = o.find("seg_type"); it != o.end() && !it->is_null()) i.SegmentationType = SegType(*it);
  Field(o, "networks", i.Networks);
  Field(o, "min_ecpm", i.MinEcpm);
  Field(o, "max_ecpm", i.MaxEcpm);
  Field(o, "ad_type", i.AdTypeReference);
  TestGroupsField(o, i.TestGroups);
  Field(o, "configs", i.Configs);
}

const engine::StaticReset kReset([] { const_cast<RemoteConfigParameters&>(RemoteConfigRegistry::Parameters()).clear(); });
}  // namespace

std::string ZandorRemoteConfigParameter::RemoteString() const {
  return platform::Services::Analytics().RemoteConfigString(Key());
}

template <class Info>
typename ZandorListParameter<Info>::Value ZandorListParameter<Info>::Parse(const std::string& text) const {
  Value out;
  if (text.empty()) {
    LogError(Provider(), "Failed to deserialize data from remote:  JSON data is null or empty.");
    return out;
  }
  try {
    json j = LowerKeys(json::parse(text));
    if (!j.is_object()) throw std::invalid_argument("the document is not a JSON object");
    auto it = j.find(RootKey());
    if (it == j.end() || it->is_null()) return out;
    for (auto& e : it->template get_ref<const json::array_t&>()) {
      if (e.is_null()) continue;
      Info info;
      Read(e, info);
      out.push_back(std::move(info));
    }
  } catch (const std::exception& e) {
    LogError(Provider(), std::string("Failed to deserialize data from remote:  ") + e.what());
    out.clear();
  }
  return out;
}

template <class Info>
void ZandorListParameter<Info>::SetValue(const std::string& text) {
  try {
    values_ = Parse(text);
  } catch (const std::exception& e) {
    LogError(Provider(), std::string("Failed to set parameter values from remote: ") + e.what());
  }
}

template <class Info>
typename ZandorListParameter<Info>::Value ZandorListParameter<Info>::GetValue() const {
  const std::string text = RemoteString();
  LogDebug(Provider(), "Fetched data from remote:  " + text);
  return Parse(text);
}

template class ZandorListParameter<DynamicAdSettingsInfo>;
template class ZandorListParameter<DynamicCooldownInfo>;
template class ZandorListParameter<GracePeriodInfo>;
template class ZandorListParameter<UserSegmentationInfo>;

bool UserSegmentationConfig::IsValid() const {
  for (auto& s : values_)
    if (!s.IsValid()) return false;
  return true;
}

ForceUpdateConfig::Value ForceUpdateConfig::GetValue() const {
  constexpr const char* kProvider = "ForceUpdateConfig";
  std::string text;
  if (Settings::Instance().isFakeForceUpdateConfigEnabled) {
    LogDebug(kProvider, "Fetching Fake ForceUpdateConfig");
    text = R"({"hard":5,"soft":8})";
  } else {
    LogDebug(kProvider, "Fetching ForceUpdateConfig from remote ");
    text = RemoteString();
  }
  if (text.empty()) {
    LogDebug(kProvider, "ForceUpdateConfig's Data is Null or empty");
    return std::nullopt;
  }
  try {
    json j = LowerKeys(json::parse(text));
    if (!j.is_object()) throw std::invalid_argument("the document is not a JSON object");
    ForceUpdateData d;
    Field(j, "hard", d.Hard);
    Field(j, "soft", d.Soft);
    LogDebug(kProvider, "Fetched ForceUpdate config's Data ");
    return d;
  } catch (const std::exception& e) {
    LogError(kProvider, std::string("Failed to deserialize data from remote:  ") + e.what());
    return std::nullopt;
  }
}

const RemoteConfigParameters& RemoteConfigRegistry::Parameters() {
  static RemoteConfigParameters params;
  if (params.empty()) {
    params.push_back(std::make_shared<DynamicAdSettingsConfig>());
    params.push_back(std::make_shared<DynamicCooldownConfig>());
    params.push_back(std::make_shared<GracePeriodConfig>());
    params.push_back(std::make_shared<UserSegmentationConfig>());
    params.push_back(std::make_shared<ForceUpdateConfig>());
  }
  return params;
}

}  // namespace Zandor
