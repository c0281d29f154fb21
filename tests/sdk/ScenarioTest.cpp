// The services scenarios of content/scenarios run through the real start-up with the game's own
// settings asset; what the remote policy did must show in events.jsonl.
#include <algorithm>

#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;

namespace {

struct CooldownEvent {
  std::string value, type, waited;
  bool operator==(const CooldownEvent&) const = default;
};
void PrintTo(const CooldownEvent& e, std::ostream* os) { *os << e.value << "/" << e.type << "/" << e.waited; }

struct ScenarioCase {
  const char* file;
  std::vector<std::string> applied;  // segments applied at start-up, in order
  std::vector<std::string> pending;  // segments waiting after start-up
  bool graceOn;                      // after start-up
  float graceSeconds;
  // after one interstitial has been shown
  float cooldown;
  bool banner, appOpen;
  const char* interstitialUnit;
  std::vector<CooldownEvent> cooldownEvents;
};

void PrintTo(const ScenarioCase& c, std::ostream* os) { *os << c.file; }

const ScenarioCase kScenarios[] = {
    {"organic", {"organic", "everyone"}, {}, true, 90, 20, false, false, "inter-unit", {{"20", "Network", ""}}},
    {"paid_network", {"paid", "everyone"}, {}, true, 90, 60, true, false, "inter-paid-unit", {{"60", "Network", ""}}},
    // Group 3's record has the high-price unit on.
    {"test_group", {"group3"}, {}, false, 0, 15, true, true, "inter-high-unit", {{"15", "Default", ""}}},
    // The segment waits with the test group's own pacing until the first paid interstitial
    // (eCPM 6) brings it in.
    {"pending_ecpm", {}, {"high_value"}, true, 60, 10, true, false, "inter-unit", {{"10", "NetworkWithEcpm", "true"}}},
};

class ScenarioRun : public sdktest::SdkTest {
 protected:
  /// The game's own start-up: the settings asset from the resources, the services from the file.
  void StartScenario(const std::string& file) {
    ASSERT_TRUE(
        platform::Services::UseConfigFile(std::string(ZANDOR_SOURCE_DIR) + "/content/scenarios/" + file + ".json"));
    engine::SceneManager::Register("Empty", [] {});
    engine().LoadFirstScene("Empty");
  }
};

class Scenario : public ScenarioRun, public ::testing::WithParamInterface<ScenarioCase> {};

// The device starts offline and regains its connection at 8 s: adverts load again once asked
// for, and the analytics events of the offline start leave then, not before.
TEST_F(ScenarioRun, OfflineThenOnlineShowsAdvertsAgain) {
  StartScenario("services-offline");
  StepSeconds(6.0f);
  ASSERT_NE(sdk(), nullptr);
  EXPECT_FALSE(ZandorSDK::Monetization::IsRewardedVideoAvailable());
  EXPECT_FALSE(ZandorSDK::Monetization::IsInterstitialAvailable());
  EXPECT_TRUE(Events("analytics", "jt_attribution").empty());
  int failures = 0;
  auto fail = [&](const Monetization::Ads::AdError&) { ++failures; };
  ZandorSDK::Monetization::ShowRewardedVideo("offline", nullptr, fail);
  EXPECT_EQ(failures, 1);

  StepSeconds(3.0f);  // online again
  EXPECT_EQ(Events("analytics", "jt_attribution").size(), 1u);
  ZandorSDK::Monetization::ShowRewardedVideo("online", nullptr, fail);  // fails, and loads anew
  EXPECT_EQ(failures, 2);
  StepSeconds(8.0f);  // the interstitial's own retries reach the connection too
  ASSERT_TRUE(ZandorSDK::Monetization::IsRewardedVideoAvailable());
  EXPECT_TRUE(ZandorSDK::Monetization::IsInterstitialAvailable());
  bool earned = false;
  ZandorSDK::Monetization::ShowRewardedVideo(
      "online", [&] { earned = true; }, fail);
  StepSeconds(16.0f);
  EXPECT_TRUE(earned);
  EXPECT_EQ(failures, 2);
}

TEST_P(Scenario, RemotePolicyShowsInTheEventLog) {
  const ScenarioCase& c = GetParam();
  std::vector<std::string> applied;
  auto sub =
      ZandorSDK::Monetization::OnActiveUserSegmentsFound().Connect([&](const std::vector<UserSegmentationInfo>& list) {
        for (auto& s : list) applied.push_back(s.SegmentationId);
      });
  StartScenario(c.file);
  StepSeconds(3.0f);
  ASSERT_NE(sdk(), nullptr);
  EXPECT_EQ(applied, c.applied);
  std::vector<std::string> pending;
  for (auto& s : sdk()->pendingSegments) pending.push_back(s.SegmentationId);
  EXPECT_EQ(pending, c.pending);

  const ZandorJusttrackTestGroupSettings& record = *ZandorSDK::ActiveTestGroupSettings();
  EXPECT_EQ(record.isGracePeriodEnabled, c.graceOn);
  if (c.graceOn) {
    EXPECT_FLOAT_EQ(record.gracePeriodCooldown, c.graceSeconds);
  }

  ASSERT_TRUE(ZandorSDK::Monetization::IsInterstitialAvailable());
  bool closed = false;
  ZandorSDK::Monetization::ShowInterstitial(
      "scenario", [&] { closed = true; }, nullptr, /*ignoreInterval=*/true);
  StepSeconds(6.0f);
  EXPECT_TRUE(closed);

  EXPECT_FLOAT_EQ(record.interstitialCooldown, c.cooldown);
  EXPECT_FALSE(record.isGracePeriodEnabled);  // a shown interstitial ends any grace period
  EXPECT_EQ(record.isBannerEnabled, c.banner);
  EXPECT_EQ(record.isAppOpenEnabled, c.appOpen);

  std::vector<CooldownEvent> cooldowns;
  for (auto& e : Events("attribution", "cooldown_set")) {
    auto& p = e["parameters"];
    cooldowns.push_back({p["cooldown_value"], p["config_type"], p.value("waited_for_first_impression", "")});
  }
  EXPECT_EQ(cooldowns, c.cooldownEvents);
  std::vector<std::string> interUnits, formats;
  for (auto& e : Events("revenue", "ad_revenue")) {
    formats.push_back(e["parameters"]["ad_format"]);
    if (e["parameters"]["ad_format"] == "INTER") interUnits.push_back(e["parameters"]["ad_unit"]);
  }
  EXPECT_EQ(interUnits, std::vector<std::string>{c.interstitialUnit});
  if (!c.banner) {
    EXPECT_EQ(std::count(formats.begin(), formats.end(), "BANNER"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sdk, Scenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.file); });

}  // namespace
