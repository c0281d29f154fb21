/*
 * Turns remote JSON strings into typed lists of settings and keeps the registry of parameter
 * kinds. A document is parsed, its keys are lower-cased, and each entry under the root key is
 * filled in by the Read overload for its type. The helpers throw on bad input; Parse catches per
 * entry, so a fault costs that entry, while a fault in the document as a whole gives an empty
 * list. SetValue stores the result, whereas GetValue parses the current remote string and returns
 * it without storing.
 */
#include "sdk/config/ZandorRemoteConfigParameter.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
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
  // Only keys are lowered, at every depth; values keep their case. When two keys differ only in
  // case, the first in iteration order wins, and the library iterates in sorted order with
  // capitals first: {"value":1,"Value":2} gives 2.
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

// An absent or null key leaves the member at its default. A value of the wrong type makes get
// throw, which ends the reading of the whole entry.
template <class T>
void Field(const json& o, const char* key, T& out) {
  auto it = o.find(key);
  if (it != o.end() && !it->is_null()) out = it->get<T>();
}
// Overload for optional members, chosen because it is more specialised. The optional stays empty
// unless the key holds a value, so "not given" can be told from "given as empty".
template <class T>
void Field(const json& o, const char* key, std::optional<T>& out) {
  auto it = o.find(key);
  if (it != o.end() && !it->is_null()) out = it->get<T>();
}

// The text thrown here ends up in the log as the reason for the skipped entry, so it names the
// key.
[[noreturn]] void Refuse(const char* key, const char* why) {
  throw std::invalid_argument(std::string("'") + key + "' " + why);
}

// Remote numbers arrive as doubles; one outside float's finite range is refused rather than
// turned into infinity, and text is never taken for a number.
float FloatValue(const json& v, const char* key) {
  if (!v.is_number()) Refuse(key, "is not a number");
  const double d = v.get<double>();
  // Tested before the cast, since converting a double beyond float's range is undefined. For
  // example, 1e39 is a finite double but above float's maximum of about 3.4e38, so it is refused.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Refuse(key, "is out of range");
  return static_cast<float>(d);
}
void FloatField(const json& o, const char* key, float& out) {
  if (auto it = o.find(key); it != o.end() && !it->is_null()) out = FloatValue(*it, key);
}
void FloatField(const json& o, const char* key, std::optional<float>& out) {
  if (auto it = o.find(key); it != o.end() && !it->is_null()) out = FloatValue(*it, key);
}
void IntListField(const json& o, const char* key, std::optional<std::vector<int>>& out) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_array()) Refuse(key, "is not a list");
  // Collected in a local list so that the target changes only when every element has passed. An
  // empty array gives a present but empty list.
  std::vector<int> list;
  for (const json& v : *it) {
    // The JSON type decides, not the numeric value: 2 passes, while 2.0 is stored as a
    // floating-point number and is refused.
    if (!v.is_number_integer()) Refuse(key, "holds a value that is not a whole number");
    const auto n = engine::JsonToInt32(v, std::string("UserSegmentation ") + key);
    if (!n) Refuse(key, "holds a number out of range");
    list.push_back(*n);
  }
  out = std::move(list);
}
// A unit id is handed to the mediation SDK as it stands; blanks or control characters inside
// one are a typing fault, never a real id.
void UnitIdField(const json& o, const char* key, std::optional<std::string>& out) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_string()) Refuse(key, "is not a string");
  const std::string id = it->get<std::string>();
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
  // as control characters. An empty id passes the loop and is stored as present.
  for (unsigned char c : id)
    if (c <= ' ' || c == 0x7f) Refuse(key, "is malformed");
  out = id;
}

// Accepts the enum's number or its name in any case: 2 and "NetworkWithEcpm" give the same type.
// 4, -1, 2.0 and the string "2" all throw, so an unknown type drops the segment instead of falling
// back to Default.
UserSegmentationType SegType(const json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n >= 0 && n <= static_cast<int>(UserSegmentationType::Ecpm)) return static_cast<UserSegmentationType>(n);
    throw std::invalid_argument("unknown seg_type " + v.dump());
  }
  if (!v.is_string()) throw std::invalid_argument("unknown seg_type " + v.dump());
  std::string s = v.get<std::string>();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "default") return UserSegmentationType::Default;
  if (s == "network") return UserSegmentationType::Network;
  if (s == "networkwithecpm") return UserSegmentationType::NetworkWithEcpm;
  if (s == "ecpm") return UserSegmentationType::Ecpm;
  throw std::invalid_argument("unknown seg_type " + v.dump());
}

// The Read overloads look keys up in lower case only, so they must be given a document that has
// been through LowerKeys.
void Read(const json& o, DynamicCooldownInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  FloatField(o, "value", i.Cooldown);
}
void Read(const json& o, GracePeriodInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  Field(o, "is_enabled", i.IsEnabled);
  FloatField(o, "new_user_value", i.NewUserValue);
  FloatField(o, "old_user_value", i.OldUserValue);
}
// The result is assigned at the very end, so a half-read block is never seen. A refusal here
// travels up to Parse and drops the whole segment entry: a malformed banner id under "android"
// also discards that entry's "ios" settings.
void Read(const json& o, const char* key, std::optional<AdTypeSettings>& out) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_object()) Refuse(key, "is not an object");
  // "enabled" defaults to off; a block that forgot it must not switch the type off.
  auto enabled = it->find("enabled");
  if (enabled == it->end() || !enabled->is_boolean()) Refuse(key, "has no true/false 'enabled'");
  AdTypeSettings t;
  t.Enabled = enabled->get<bool>();
  UnitIdField(*it, "max_id", t.PlacementIdForMax);
  UnitIdField(*it, "max_second_id", t.SecondPlacementIdForMax);
  UnitIdField(*it, "amazon_id", t.PlacementIdForAmazon);
  out = std::move(t);
}
void Read(const json& o, const char* key, std::optional<PlatformBasedAdSettings>& out) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  if (!it->is_object()) Refuse(key, "is not an object");
  PlatformBasedAdSettings p;
  Field(*it, "amazon_enabled", p.IsAmazonEnabled);
  Field(*it, "two_inters_enabled", p.IsTwoIntersEnabled);
  Read(*it, "banner", p.Banner);
  Read(*it, "mrec", p.Mrec);
  Read(*it, "inter", p.Interstitial);
  Read(*it, "rv", p.RewardedVideo);
  Read(*it, "appopen", p.AppOpen);
  out = std::move(p);
}
void Read(const json& o, DynamicAdSettingsInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  Read(o, "android", i.AndroidAdSettings);
  Read(o, "ios", i.IOSAdSettings);
}
// Without a seg_type the segment stays Default. Only types and number ranges are checked here;
// whether the fields fit together is left to UserSegmentationInfo::IsValid.
void Read(const json& o, UserSegmentationInfo& i) {
  Field(o, "seg_id", i.SegmentationId);
  if (auto it = o.find("seg_type"); it != o.end() && !it->is_null()) i.SegmentationType = SegType(*it);
  Field(o, "networks", i.Networks);
  FloatField(o, "min_ecpm", i.MinEcpm);
  FloatField(o, "max_ecpm", i.MaxEcpm);
  Field(o, "ad_type", i.AdTypeReference);
  IntListField(o, "test_groups", i.TestGroups);
  Field(o, "configs", i.Configs);
}

// Emptying the list is enough, because Parameters() refills it on the next call. The const_cast is
// allowed since the static object itself is not const.
const engine::StaticReset kReset([] {
  const_cast<RemoteConfigParameters&>(RemoteConfigRegistry::Parameters()).clear();
});
}  // namespace

std::string ZandorRemoteConfigParameter::RemoteString() const {
  return platform::Services::Analytics().RemoteConfigString(Key());
}

// Shared by SetValue and GetValue. Data faults are caught inside and logged, so callers see them
// only as missing entries or an empty list.
template <class Info>
typename ZandorListParameter<Info>::Value ZandorListParameter<Info>::Parse(const std::string& text) const {
  Value out;
  // Faults are logged only when the text differs from the one parsed last. GetValue parses on
  // every call, so a lasting bad document would otherwise fill the log with the same errors.
  const bool report = reportedText_ != text;
  reportedText_ = text;
  auto fault = [&](const std::string& message) {
    if (report) LogError(Provider(), message);
  };
  if (text.empty()) {
    fault("Failed to deserialize data from remote:  JSON data is null or empty.");
    return out;
  }
  try {
    json j = LowerKeys(json::parse(text));
    if (!j.is_object()) throw std::invalid_argument("the document is not a JSON object");
    auto it = j.find(RootKey());
    // A missing or null root key is an ordinary empty list and logs nothing. A root that is
    // present but not an array makes get_ref throw, which the outer catch reports.
    if (it == j.end() || it->is_null()) return out;
    size_t index = 0;
    for (auto& e : it->template get_ref<const json::array_t&>()) {
      // Counts from 1 and includes null entries, so the number in the log matches the position in
      // the document: in [null, 7] the fault is reported for entry 2.
      ++index;
      if (e.is_null()) continue;
      // One bad entry costs only itself: the other segments' policies still apply.
      try {
        if (!e.is_object()) throw std::invalid_argument("it is not an object");
        // A fresh object for each entry, so fields read before a fault are thrown away with it and
        // cannot leak into the next one.
        Info info;
        Read(e, info);
        out.push_back(std::move(info));
      } catch (const std::exception& ex) {
        fault("Failed to deserialize data from remote:  entry " + std::to_string(index) + " skipped: " + ex.what());
      }
    }
  } catch (const std::exception& e) {
    fault(std::string("Failed to deserialize data from remote:  ") + e.what());
    out.clear();
  }
  return out;
}

// A document that fails to parse comes back as an empty list and replaces the stored values. They
// are kept only if Parse itself throws, because the assignment is then not reached.
template <class Info>
void ZandorListParameter<Info>::SetValue(const std::string& text) {
  try {
    values_ = Parse(text);
  } catch (const std::exception& e) {
    LogError(Provider(), std::string("Failed to set parameter values from remote: ") + e.what());
  }
}

// Leaves values_ alone, so the result can differ from the stored list once the remote string has
// changed since the last SetValue.
template <class Info>
typename ZandorListParameter<Info>::Value ZandorListParameter<Info>::GetValue() const {
  const std::string text = RemoteString();
  LogDebug(Provider(), "Fetched data from remote:  " + text);
  return Parse(text);
}

// The member bodies live in this source file, so each entry type used elsewhere must be
// instantiated here or linking fails. A new type also needs its Read overload declared above
// Parse.
template class ZandorListParameter<DynamicAdSettingsInfo>;
template class ZandorListParameter<DynamicCooldownInfo>;
template class ZandorListParameter<GracePeriodInfo>;
template class ZandorListParameter<UserSegmentationInfo>;

// Judges the list stored by SetValue. One invalid segment makes the whole config invalid, while an
// empty list counts as valid.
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
    // The fake document goes through the same parsing as a remote one, giving hard 5 and soft 8.
    text = R"({"hard":5,"soft":8})";
  } else {
    LogDebug(kProvider, "Fetching ForceUpdateConfig from remote ");
    text = RemoteString();
  }
  // An empty string is logged as debug and gives no value, unlike text that does not parse, which
  // is logged as an error below.
  if (text.empty()) {
    LogDebug(kProvider, "ForceUpdateConfig's Data is Null or empty");
    return std::nullopt;
  }
  try {
    json j = LowerKeys(json::parse(text));
    if (!j.is_object()) throw std::invalid_argument("the document is not a JSON object");
    ForceUpdateData d;
    // A missing or null key keeps the default of ForceUpdateData, so {"soft":8} still returns a
    // value, with only Soft changed.
    Field(j, "hard", d.Hard);
    Field(j, "soft", d.Soft);
    LogDebug(kProvider, "Fetched ForceUpdate config's Data ");
    return d;
  } catch (const std::exception& e) {
    LogError(kProvider, std::string("Failed to deserialize data from remote:  ") + e.what());
    return std::nullopt;
  }
}

// Filled on first use and again after a reset has cleared it. A new parameter kind must be added
// here, since the config manager walks this list both to send the defaults and to store the
// fetched values. The static list outlives each call, which is why its address can be passed to
// the fetched callback.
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
