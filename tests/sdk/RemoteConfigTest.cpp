#include "engine/core/GameObject.h"
#include "sdk/config/ConfigParserUtils.h"
#include "sdk/config/ConfigProcessor.h"
#include "sdk/config/ZandorFirebaseManager.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

class RemoteConfigTest : public SdkTest {
 protected:
  // Set at construction, so that it is in place before a test body calls Start; the base settings
  // leave remote configuration off.
  RemoteConfigTest() { settings.isFirebaseRemoteConfigEnabled = true; }
};

// One injected failure and the log line that must follow it. The last row names no call and stands
// for the run in which every step succeeds.
struct ChainCase {
  const char* failingCall;
  const char* logLine;
};

TEST(RemoteConfigChain, EveryFailingStepEndsTheChainWithNull) {
  Settings settings = sdktest::BaseSettings();
  settings.isFirebaseRemoteConfigEnabled = true;
  const platform::ServicesConfig services = sdktest::FastServices();
  const ChainCase cases[] = {
      {"analytics.setDefaults", "Failed to set local default values on remote: Defaults could not be stored"},
      {"analytics.fetch", "Failed to fetch values from remote: The fetch request failed"},
      {"analytics.fetchStatus", "Failed to activate fetched values from remote: Throttled"},
      {"analytics.activate", "Failed to activate fetched values from remote: Activation failed"},
      {"", "Activated values from remote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failingCall);
    // Each round needs a fresh start-up, hence a world of its own. Being declared first, it is
    // destroyed last, after the subscription made below.
    engine::testing::World w;
    Settings::SetInstance(settings);
    auto cfg = services;
    if (*c.failingCall) cfg.failures = {c.failingCall};
    platform::Services::SetConfig(cfg);
    std::vector<bool> answers;  // true: with parameters
    // Connected before the scene loads, since loading it starts the SDK and the answer comes
    // during that run.
    auto sub = ZandorSDKBehaviour::OnFirebaseRemoteConfigFetched().Connect(
        [&](const RemoteConfigParameters* p) { answers.push_back(p != nullptr); });
    engine::SceneManager::Register("Empty", [] {});
    w.engine().LoadFirstScene("Empty");
    w.Step(60);
    EXPECT_TRUE(engine::Log::Contains(c.logLine)) << c.logLine;
    // The list must hold exactly one answer, so a missing or repeated event fails too. With
    // analytics.fetch failing, {false} is expected; with no failure, {true}.
    EXPECT_EQ(answers, std::vector<bool>{!*c.failingCall});
    // Whatever happened, the adverts start with the test group's own pacing.
    ASSERT_NE(ZandorSDKBehaviour::Instance, nullptr);
    EXPECT_NE(ZandorSDKBehaviour::Instance->maxAdProvider, nullptr);
  }
}

TEST_F(RemoteConfigTest, FetchStartsSoonAfterALateTestGroup) {
  // Holds back only the attribution answer, which carries the test group; the other services keep
  // their short delay.
  services.delays["attribution"] = 3.0f;
  Start(1);
  StepSeconds(2.9f);
  EXPECT_TRUE(engine::Log::Contains("Waiting for JustTrack Test Group ID..."));
  EXPECT_FALSE(engine::Log::Contains("Got JustTrack Test Group ID"));
  // 2.9 s and 0.35 s make about 3.25 s, so the waiting code has roughly a quarter of a second
  // after the group's arrival at 3 s to notice it.
  StepSeconds(0.35f);
  EXPECT_TRUE(engine::Log::Contains("Got JustTrack Test Group ID. Retrying to Initialize Remote Config ..."));
}

TEST_F(RemoteConfigTest, BadDocumentsParseToEmptyLists) {
  // Each document is bad in its own way: text that is not JSON, a number where a list belongs, a
  // null among the list's elements, a missing field. They go in together because one bad document
  // must not spoil the others.
  services.remoteConfig = {{"DynamicCooldownConfig", "not json"},
                           {"GracePeriodConfig", R"({"grace_periods": 5})"},
                           {"UserSegmentationConfig", ""},
                           {"DynamicAdSettingsConfig", R"({"AD_SETTINGS":[{"SEG_ID":"a"}, null]})"},
                           {"ForceUpdateConfig", R"({"Hard": 3})"}};
  Start(60);
  auto* fb = FirebaseIntegration::ZandorFirebaseManager::TryInstance();
  ASSERT_NE(fb, nullptr);
  EXPECT_TRUE(fb->GetRemoteConfigValue<DynamicCooldownConfig>().empty());
  EXPECT_TRUE(
      engine::Log::Contains("[ZandorSDK Monetization] DynamicCooldown : Failed to deserialize data from remote:  "));
  EXPECT_TRUE(fb->GetRemoteConfigValue<GracePeriodConfig>().empty());
  EXPECT_TRUE(fb->GetRemoteConfigValue<UserSegmentationConfig>().empty());
  EXPECT_TRUE(engine::Log::Contains("Failed to deserialize data from remote:  JSON data is null or empty."));
  auto ads = fb->GetRemoteConfigValue<DynamicAdSettingsConfig>();  // keys match without regard to case
  // The null element is dropped and its valid neighbour kept.
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].SegmentationId, "a");
  auto update = fb->GetRemoteConfigValue<ForceUpdateConfig>();
  ASSERT_TRUE(update);
  EXPECT_EQ(update->Hard, 3);
  // Soft is absent from the document and reads as 0, without making the whole document invalid.
  EXPECT_EQ(update->Soft, 0);
}

TEST_F(RemoteConfigTest, ExperimentKeysBecomeAttributionEvents) {
  // The prefix is stripped as often as it occurs, so the first key gives the experiment name x.
  // Other has no prefix and must give no event.
  services.remoteConfig = {
      {"ZandorExperiment_ZandorExperiment_x", "b"}, {"ZandorExperiment_shop", "2"}, {"Other", "1"}};
  Start(60);
  // Keyed by experiment name, so the comparison does not depend on the order in which the events
  // were written.
  std::map<std::string, std::string> seen;
  for (auto& e : Events("attribution", "zandor_experiment"))
    seen[e["parameters"]["experiment_name"]] = e["parameters"]["test_group_id"];
  EXPECT_EQ(seen, (std::map<std::string, std::string>{{"x", "b"}, {"shop", "2"}}));
}

TEST_F(RemoteConfigTest, SegmentsAreProcessedOncePerConfigType) {
  services.remoteConfig = {{"DynamicCooldownConfig", R"({"cooldowns":[{"seg_id":"s1","value":12.5}]})"}};
  // Starts at 30 so that the 12.5 from the document shows as a change further down.
  settings.testGroup1Settings.interstitialCooldown = 30;
  Start(60);
  UserSegmentationInfo seg;
  seg.SegmentationId = "s1";
  seg.SegmentationType = UserSegmentationType::Ecpm;
  // The repeated name must be applied once, and the unknown one between them is logged without
  // stopping the rest.
  seg.Configs = std::vector<std::string>{"cooldowns", "bogus", "cooldowns"};
  std::vector<ConfigType> applied;
  ConfigProcessor processor;
  processor.ApplyConfigsForSegment(
      seg, [&](const ConfigAppliedEventArgs& a) { applied.push_back(a.ConfigType); }, true);
  EXPECT_EQ(applied, std::vector<ConfigType>{ConfigType::DynamicCooldown});
  EXPECT_TRUE(engine::Log::Contains("Invalid config type:  bogus"));
  EXPECT_EQ(engine::Log::Count("Added config type handler:  DynamicCooldown"), 1);
  // The segment's id s1 picks the matching entry of the document, and its value goes straight into
  // the active settings.
  EXPECT_FLOAT_EQ(sdk()->activeTestGroupSettings->interstitialCooldown, 12.5f);

  // The behaviour's answer to an applied cooldown: the attribution event and the completion.
  bool completed = false;
  auto sub = ZandorSDK::Monetization::OnCooldownProcessingCompleted().Connect([&](bool ok) { completed = ok; });
  // The processor above is a local one whose callback only records, so the behaviour's handler is
  // called directly here.
  sdk()->OnConfigApplied({seg, ConfigType::DynamicCooldown, true});
  EXPECT_TRUE(completed);
  auto ev = Events("attribution", "cooldown_set").at(0)["parameters"];
  EXPECT_EQ(ev["cooldown_value"], "12.5");
  EXPECT_EQ(ev["config_type"], "Ecpm");
  EXPECT_EQ(ev["waited_for_first_impression"], "true");

  // A segment without any configs ends in a log line.
  UserSegmentationInfo empty;
  processor.ApplyConfigsForSegment(empty, nullptr, false);
  EXPECT_TRUE(engine::Log::Contains("No config types found in segmentation data"));
}

TEST_F(RemoteConfigTest, CooldownEventOfANetworkSegmentHasNoWaitFlag) {
  Start(60);
  auto* jt = JustTrackIntegration::ZandorJustTrackManager::TryInstance();
  // The flag is passed as true but left out of the event, since the segment type is Network.
  jt->LogCooldownSetEvent(20, UserSegmentationType::Network, true);
  // A cooldown of 0 writes no event at all, which is why only one is expected below.
  jt->LogCooldownSetEvent(0, UserSegmentationType::Ecpm, true);
  auto events = Events("attribution", "cooldown_set");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0]["parameters"].contains("waited_for_first_impression"));
}

TEST(ConfigParserUtils, ReadsMapsWithNeutralFallbacks) {
  auto map = ConfigParserUtils::ToMap(R"({"f":"1.5","g":2,"s":"x","n":3,"e":"Network","l":[1,2],"bad":"x1"})");
  EXPECT_FLOAT_EQ(ConfigParserUtils::ParseFloat(map, "f"), 1.5f);
  EXPECT_FLOAT_EQ(ConfigParserUtils::ParseFloat(map, "g"), 2.0f);
  // Text that is not a number gives 0, the same as a missing key, so a caller cannot tell the two
  // apart from the result.
  EXPECT_FLOAT_EQ(ConfigParserUtils::ParseFloat(map, "bad"), 0.0f);
  EXPECT_FLOAT_EQ(ConfigParserUtils::ParseFloat(map, "missing"), 0.0f);
  EXPECT_EQ(ConfigParserUtils::ParseString(map, "s"), "x");
  // A number is not turned into text: the result is empty, whereas ParseFloat does accept numbers
  // written as strings.
  EXPECT_FALSE(ConfigParserUtils::ParseString(map, "n"));
  // The result is the index in the given list of names: Network is at 1. An unmatched value gives
  // 0, so the first name acts as the default and its place in the list matters.
  EXPECT_EQ(ConfigParserUtils::ParseEnum(map, "e", {"Default", "Network"}), 1);
  EXPECT_EQ(ConfigParserUtils::ParseEnum(map, "s", {"Default", "Network"}), 0);
  // The converter receives each element as text, even when the document holds numbers.
  EXPECT_EQ(ConfigParserUtils::ParseList<int>(map, "l", [](const std::string& t) { return std::stoi(t); }),
            (std::vector<int>{1, 2}));
  EXPECT_TRUE(ConfigParserUtils::ListElements(map, "s").empty());

  auto seg = UserSegmentationInfo::FromMap(ConfigParserUtils::ToMap(
      R"({"seg_id":"s","seg_type":"Ecpm","min_ecpm":1,"ad_type":"banner","configs":["cooldowns"]})"));
  EXPECT_EQ(seg.SegmentationType, UserSegmentationType::Ecpm);
  EXPECT_TRUE(seg.IsValid());
  // The lower bound is inclusive: with min_ecpm at 1, exactly 1.0 is in range and 0.5 is not.
  EXPECT_TRUE(seg.IsEcpmInRange(1.0f));
  EXPECT_FALSE(seg.IsEcpmInRange(0.5f));

  // Test groups past the range of int are left out, never converted blindly.
  auto groups =
      UserSegmentationInfo::FromMap(ConfigParserUtils::ToMap(R"({"seg_id":"s","test_groups":[2,1e20,-3e10,"4"]})"));
  ASSERT_TRUE(groups.TestGroups);
  // 1e20 and -3e10 are dropped one by one, while the string "4" is converted and kept.
  EXPECT_EQ(*groups.TestGroups, (std::vector<int>{2, 4}));
  // A remote document whose test groups do not fit an int is refused, with the number logged.
  UserSegmentationConfig config;
  // Here the whole document is refused: the usable group 3 is lost with its segment, unlike in
  // FromMap above, which drops only the bad numbers. 4294967296 is 2 to the power 32.
  EXPECT_TRUE(config.Parse(R"({"segments":[{"seg_id":"s","test_groups":[4294967296,3]}]})").empty());
  EXPECT_TRUE(
      engine::Log::Contains("UserSegmentation test_groups: 4294967296 is outside the range of a 32-bit integer"));
  EXPECT_TRUE(config.Parse(R"({"segments":[{"seg_id":"s","test_groups":[1e20,3]}]})").empty());
}

}  // namespace
