#include "engine/io/PreferenceStore.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/NumberText.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

TEST(NumberText, G17WritesTheRoundTripTextOfTheServicesRuntime) {
  const std::pair<double, const char*> cases[] = {
      {1e-5, "1.0000000000000001E-05"},
      {0.01, "0.01"},
      {0.0125, "0.012500000000000001"},
      {0.0001, "0.0001"},
      {1e100, "1E+100"},
      {123456789012345678.0, "1.2345678901234568E+17"},
      {2.5, "2.5"},
      {0.0, "0"},
      {-3e-7, "-2.9999999999999999E-07"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(NumberText::G17(value), text);
}

TEST(NumberText, D4PadsAfterTheSign) {
  const std::pair<int, const char*> cases[] = {
      {7, "0007"},
      {12, "0012"},
      {12345, "12345"},
      {0, "0000"},
      {-7, "-0007"},
      {-12345, "-12345"},
      {std::numeric_limits<int>::min(), "-2147483648"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(NumberText::D4(value), text);
}

TEST_F(SdkTest, SmallRevenuesAreReportedAndStoredWithAnUpperCaseExponent) {
  services.ecpm = {{"NetA", 0.01}};  // 1e-5 USD per impression
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  ZandorSDK::Monetization::ShowRewardedVideo("gift", nullptr, nullptr);
  StepSeconds(2.5f);
  EXPECT_EQ(Events("attribution", "ad_impression").at(0)["parameters"]["revenue"], "1.0000000000000001E-05");
  EXPECT_EQ(Events("social", "ad_impression").at(0)["parameters"]["revenue"], "1.0000000000000001E-05");
  EXPECT_EQ(engine::Preferences::GetString("ZandorFirstAdImpressionRevenue_RewardedVideo"), "1.0000000000000001E-05");
  using Monetization::Ads::AdManager;
  using Monetization::Ads::AdType;
  EXPECT_FLOAT_EQ(AdManager::GetFirstAdRevenueForType(AdType::RewardedVideo), 1e-5f);
  // Values stored by earlier versions, with a lower-case exponent, still read back.
  engine::Preferences::SetString("ZandorFirstAdImpressionRevenue_Banner", "1.0000000000000001e-05");
  EXPECT_FLOAT_EQ(AdManager::GetFirstAdRevenueForType(AdType::Banner), 1e-5f);
}

TEST_F(SdkTest, NegativeLevelNumbersArePaddedAfterTheSign) {
  Start(30);
  ZandorSDK::Tracking::TrackLevelFail(-7);
  EXPECT_EQ(Events("attribution", "progression").at(0)["parameters"]["progression2"], "level_-0007");
  EXPECT_EQ(Events("analytics", "level_end").at(0)["parameters"]["level_name"], "-0007");
}

}  // namespace
