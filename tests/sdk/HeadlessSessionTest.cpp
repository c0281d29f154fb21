#include <set>

#include "engine/core/SceneManager.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

// A headless session on the shipped settings and services files, as the game drives it.
TEST_F(SdkTest, ShippedContentRunsAWholeSession) {
  engine::SceneManager::Register("Empty", [] {});
  engine().LoadFirstScene("Empty");
  StepSeconds(5.0f, 0.05f);
  ASSERT_NE(sdk(), nullptr);
  ASSERT_NE(sdk()->maxAdProvider, nullptr);

  ZandorSDK::Tracking::TrackLevelStart(1, "Map 1");
  StepSeconds(3.0f, 0.05f);
  int interstitials = 0, rewards = 0;
  ZandorSDK::Monetization::ShowInterstitial(
      "level_end", [&] { ++interstitials; }, nullptr, true);
  StepSeconds(6.0f, 0.05f);
  StepSeconds(3.0f, 0.05f);
  ZandorSDK::Monetization::ShowRewardedVideo(
      "double_income", [&] { ++rewards; }, nullptr);
  StepSeconds(16.0f, 0.05f);
  ZandorSDK::Tracking::TrackLevelComplete(1, "Map 1");
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(rewards, 1);

  std::set<std::string> seen;
  for (auto& e : Events()) seen.insert(e["service"].get<std::string>() + "/" + e["name"].get<std::string>());
  for (const char* expected :
       {"analytics/set_user_property", "social/activate_app", "attribution/zandor_experiment",
        "attribution/progression", "attribution/s_ad_request", "attribution/s_ad_loaded", "attribution/s_ad_closed",
        "analytics/ad_impression", "revenue/ad_revenue", "attribution/ad_impression", "social/ad_impression",
        "analytics/first_ad_impression", "analytics/level_start", "analytics/level_end", "analytics/Level_1_Complete",
        "social/Level_1_Complete"})
    EXPECT_TRUE(seen.count(expected)) << expected;
}

}  // namespace
