/*
 * Turns the JSON settings resource into one Settings object that is created on first use. Parsing
 * starts from a default-constructed object and overlays a field only when its key is present, not
 * null and convertible, so a partial document still gives a complete object. A missing or
 * malformed resource also ends in a default object, so Instance has something to return in those
 * cases too. The object lives in one shared slot that can be emptied or refilled, and references
 * taken from it must not be kept across either.
 */
#include "sdk/core/Settings.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Numbers.h"
#include "engine/io/Resources.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {
namespace {
using nlohmann::json;
constexpr const char* kProvider = "Settings";

// The slot is a function-local static, so it is constructed on first use and does not depend on
// the order in which global objects are initialised.
std::unique_ptr<Settings>& Slot() {
  static std::unique_ptr<Settings> s;
  return s;
}
// Emptying the slot makes the next Instance call read the resource again. References handed out
// before the reset are invalid afterwards.
const engine::StaticReset kReset([] { Slot().reset(); });

// Handles the bool, float and string fields. An absent key and a null are treated alike: the
// default stays and nothing is logged.
template <class T>
void Read(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    // The conversion throws before the assignment happens, so the old value survives:
    // "isBannerEnabled": "yes" leaves the flag true. The warning names the key but not the value,
    // which keeps tokens out of the log.
    out = it->get<T>();
  } catch (const json::exception&) {
    engine::Log::Warning("[{}] {} : field '{}' has the wrong type; its default is kept", ZandorLogger::Tag, kProvider,
                         key);
  }
}

// Whole numbers of the settings go through the safe conversion: 1e20 keeps the default.
void Read(const json& j, const char* key, int& out) {
  // Overload resolution prefers this non-template function for int fields, so they never reach the
  // template above.
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  // Booleans and quoted digits are not JSON numbers, so both "mRECPosition": true and
  // "mRECPosition": "3" keep the default of 0 and log a warning.
  if (!it->is_number()) {
    engine::Log::Warning("[{}] {} : field '{}' has the wrong type; its default is kept", ZandorLogger::Tag, kProvider,
                         key);
    return;
  }
  // An empty result leaves the field untouched.
  if (auto v = engine::JsonToInt32(*it, fmt::format("[{}] {} : field '{}'", ZandorLogger::Tag, kProvider, key)))
    out = *v;
}

// A missing or non-object group is skipped without a log line. Groups do not inherit from each
// other: if group 2 omits interstitialCooldown it gets the struct's default of 30, whatever group
// 1 says.
void ReadGroup(const json& j, const char* key, ZandorJusttrackTestGroupSettings& g) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return;
  const json& o = *it;
  Read(o, "isAdQualitySDKEnabled", g.isAdQualitySDKEnabled);
  Read(o, "isBannerEnabled", g.isBannerEnabled);
  Read(o, "isMRECEnabled", g.isMRECEnabled);
  Read(o, "isGracePeriodEnabled", g.isGracePeriodEnabled);
  Read(o, "gracePeriodCooldown", g.gracePeriodCooldown);
  Read(o, "isInterstitialEnabled", g.isInterstitialEnabled);
  Read(o, "interstitialCooldown", g.interstitialCooldown);
  Read(o, "isRewardedVideoEnabled", g.isRewardedVideoEnabled);
  Read(o, "isAppOpenEnabled", g.isAppOpenEnabled);
  Read(o, "isOfferwallEnabled", g.isOfferwallEnabled);
  Read(o, "isAdmobOnlyBanner", g.isAdmobOnlyBanner);
  Read(o, "isTwoAdsPlacementEnabled", g.isTwoAdsPlacementEnabled);
  Read(o, "isInternetConnectionCheckEnabled", g.isInternetConnectionCheckEnabled);
  Read(o, "shouldCheckInternetOnInitialization", g.shouldCheckInternetOnInitialization);
  Read(o, "shouldCheckInternetOnLevelEvents", g.shouldCheckInternetOnLevelEvents);
}

// A provider missing from the document keeps empty ids, so its ShouldInitialize returns false. The
// iOS ids are stored too, although the getters return the Android ones.
void ReadProvider(const json& j, const char* key, AdProviderSettings& p) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return;
  const json& o = *it;
  Read(o, "AppIdAndroid", p.AppIdAndroid);
  Read(o, "bannerPlacementIdAndroid", p.bannerPlacementIdAndroid);
  Read(o, "mRECAdPlacementIdAndroid", p.mRECAdPlacementIdAndroid);
  Read(o, "interstitialPlacementIdAndroid", p.interstitialPlacementIdAndroid);
  Read(o, "interstitialHighPricePlacementIdAndroid", p.interstitialHighPricePlacementIdAndroid);
  Read(o, "rewardedVideoPlacementIdAndroid", p.rewardedVideoPlacementIdAndroid);
  Read(o, "appOpenPlacementIdAndroid", p.appOpenPlacementIdAndroid);
  Read(o, "AppIdIOS", p.AppIdIOS);
  Read(o, "bannerPlacementIdIOS", p.bannerPlacementIdIOS);
  Read(o, "mRECAdPlacementIdIOS", p.mRECAdPlacementIdIOS);
  Read(o, "interstitialPlacementIdIOS", p.interstitialPlacementIdIOS);
  // Keys are matched by exact case, and this one ends in "iOS" where its neighbours end in "IOS".
  // A key in the wrong case counts as absent and raises no warning.
  Read(o, "interstitialHighPricePlacementIdiOS", p.interstitialHighPricePlacementIdiOS);
  Read(o, "rewardedVideoPlacementIdIOS", p.rewardedVideoPlacementIdIOS);
  Read(o, "appOpenPlacementIdIOS", p.appOpenPlacementIdIOS);
}
}  // namespace

std::optional<Settings> Settings::Parse(std::string_view text) {
  // The last argument turns parse exceptions off, so bad text yields a discarded value instead.
  // Valid JSON of another kind, such as an array, is refused by the object test.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Settings s;
  Read(j, "facebookAppID", s.facebookAppID);
  Read(j, "facebookClientToken", s.facebookClientToken);
  Read(j, "justTrackAndroidToken", s.justTrackAndroidToken);
  Read(j, "justTrackIOSToken", s.justTrackIOSToken);
  Read(j, "isFirebaseRemoteConfigEnabled", s.isFirebaseRemoteConfigEnabled);
  Read(j, "iosAppId", s.iosAppId);
  Read(j, "isFakeForceUpdateConfigEnabled", s.isFakeForceUpdateConfigEnabled);
  // Stored without a range check; GetTestGroupSettings deals with numbers outside 1 to 3.
  Read(j, "editorTestGroupID", s.editorTestGroupID);
  Read(j, "useEditorTestGroupSettingsOnBuild", s.useEditorTestGroupSettingsOnBuild);
  ReadGroup(j, "testGroup1Settings", s.testGroup1Settings);
  ReadGroup(j, "testGroup2Settings", s.testGroup2Settings);
  ReadGroup(j, "testGroup3Settings", s.testGroup3Settings);
  ReadProvider(j, "admobSettings", s.admobSettings);
  ReadProvider(j, "maxSettings", s.maxSettings);
  ReadProvider(j, "amazonSettings", s.amazonSettings);
  Read(j, "isAmazonEnabled", s.isAmazonEnabled);
  Read(j, "mRECPosition", s.mRECPosition);
  Read(j, "isDebuggingEnabled", s.isDebuggingEnabled);
  Read(j, "isParlixFeedbackEnabled", s.isParlixFeedbackEnabled);
  Read(j, "parlixFeedbackToken", s.parlixFeedbackToken);
  Read(j, "parlixFeedbackCooldown", s.parlixFeedbackCooldown);
  Read(j, "parlixFeedbackHost", s.parlixFeedbackHost);
  if (auto it = j.find("internetConnectionSettings"); it != j.end() && it->is_object()) {
    Read(*it, "internetConnectionPanelTitle", s.internetConnectionSettings.internetConnectionPanelTitle);
    Read(*it, "internetConnectionPanelDescription", s.internetConnectionSettings.internetConnectionPanelDescription);
    Read(*it, "isUsingCustomPrefab", s.internetConnectionSettings.isUsingCustomPrefab);
  }
  Read(j, "privacyPolicyURL", s.privacyPolicyURL);
  Read(j, "termsOfServiceURL", s.termsOfServiceURL);
  return s;
}

Settings& Settings::Instance() {
  auto& slot = Slot();
  if (slot) return *slot;
  // Written straight to the engine log: without settings the SDK's debug switch is off, and a
  // missing asset must still be seen.
  auto text = engine::Resources::Load("ZandorSDK/Settings");
  // Stays empty both when the resource is missing and when it is malformed. The two cases are told
  // apart below only to log a warning or an error.
  std::optional<Settings> parsed;
  if (text) parsed = Parse(*text);
  if (!text) {
    engine::Log::Warning(
        "[{}] {} : Settings not found in Resources. Creating a temporary instance with default values.",
        ZandorLogger::Tag, kProvider);
  } else if (!parsed) {
    engine::Log::Error(
        "[{}] {} : Settings resource is not a JSON object. Creating a temporary instance with default values.",
        ZandorLogger::Tag, kProvider);
  }
  // The default object is stored as well, so a failed load is logged once and not tried again
  // until the slot is cleared.
  slot = std::make_unique<Settings>(parsed ? std::move(*parsed) : Settings{});
  return *slot;
}

// The copy is complete before the old object is destroyed, so passing the current instance works.
// References into the old object, including test group records, dangle afterwards.
void Settings::SetInstance(const Settings& settings) { Slot() = std::make_unique<Settings>(settings); }

std::optional<std::string> Settings::GetParlixFeedbackToken() const {
  if (!isParlixFeedbackEnabled) {
    LogWarn(kProvider, "Attempted to access Parlix ID while Parlix is disabled. Returning null.");
    return std::nullopt;
  }
  if (parlixFeedbackToken.empty()) {
    LogError(kProvider, "Parlix Token Is Null Or Empty");
    return std::nullopt;
  }
  return parlixFeedbackToken;
}

// Returns a reference into this object, so edits through it change the stored record. The default
// editorTestGroupID of 0 matches no case and therefore selects group 1.
ZandorJusttrackTestGroupSettings& Settings::GetTestGroupSettings(int testGroup) {
  switch (testGroup) {
    case 1: return testGroup1Settings;
    case 2: return testGroup2Settings;
    case 3: return testGroup3Settings;
    default:
      LogDebug(
          kProvider,
          "Entered EditorTestGroupSettings value is invalid. Defaulting to group 1 and returning TestGroup1Settings.");
      return testGroup1Settings;
  }
}

}  // namespace Zandor
