#include "engine/io/PreferenceStore.h"
#include "sdk/core/MaxAdProvider.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using namespace Zandor::Monetization::Ads;
using sdktest::SdkTest;

namespace {

class MaxAdProviderTest : public SdkTest {
 protected:
  // Interstitials are the basic case. With banner and rewarded off, their loads do not mix into
  // the counted events and log lines.
  MaxAdProviderTest() {
    auto& g = settings.testGroup1Settings;
    g.isBannerEnabled = false;
    g.isRewardedVideoEnabled = false;
    g.interstitialCooldown = 0;
  }
  std::vector<std::string> LinesWith(const std::string& needle) {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Lines())
      if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
  }
};

TEST_F(MaxAdProviderTest, InterstitialLoadFailuresBackOffAndReportOnlyTheFirst) {
  services.failures = {"mediation.load"};
  Start(1);
  // The waits double up to a limit of 8 s. Failures fall at about 0, 2, 6 and 14 s, so 15 s of
  // simulated time give the waits 2, 4, 8 and 8, with the next attempt due at about 22 s.
  StepSeconds(15.0f, 0.05f);
  std::vector<std::string> delays;
  for (auto& l : LinesWith("Invoking Interstitial After")) delays.push_back(l.substr(l.find("After") + 5));
  EXPECT_EQ(delays, (std::vector<std::string>{"  2  Seconds", "  4  Seconds", "  8  Seconds", "  8  Seconds"}));
  EXPECT_EQ(Events("attribution", "s_ad_failedToLoad").size(), 1u);

  // The next success resets the sequence: a later failure starts again at 2 s and is reported.
  platform::Services::EditConfig().failures.clear();
  // 15 + 8.5 = 23.5 s takes the run past the attempt at about 22 s, the first one that can
  // succeed.
  StepSeconds(8.5f, 0.05f);
  EXPECT_EQ(sdk()->maxAdProvider->retryAttempt, 0);
  EXPECT_TRUE(sdk()->adManager->IsAdAvailable(AdType::Interstitial));
}

TEST_F(MaxAdProviderTest, TwoUnitInterstitialsShowTheHighPriceUnit) {
  settings.testGroup1Settings.isTwoAdsPlacementEnabled = true;
  Start(30);
  ASSERT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-high-unit"));
  ASSERT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-unit"));
  bool shown = false;
  ZandorSDK::Monetization::ShowInterstitial(
      "menu", [&] { shown = true; }, nullptr, true);
  Step(2);
  ASSERT_TRUE(mediation().shownAd());
  EXPECT_EQ(mediation().shownAd()->unit, "inter-high-unit");
  EXPECT_TRUE(engine::Log::Contains("Showing interstitial ad for placement  inter-high-unit"));
  StepSeconds(2.5f);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(sdk()->adManager->IsShowingAd());
}

TEST_F(MaxAdProviderTest, WithoutTheHighPriceIdOnlyTheNormalUnitLoads) {
  settings.testGroup1Settings.isTwoAdsPlacementEnabled = true;
  // The switch stays on, so the missing id alone must keep the second load from starting.
  settings.maxSettings.interstitialHighPricePlacementIdAndroid.clear();
  Start(30);
  EXPECT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-unit"));
  EXPECT_FALSE(engine::Log::Contains("(High Placement)"));
}

TEST_F(MaxAdProviderTest, RewardedClosedBeforeItsEndEarnsNothing) {
  settings.testGroup1Settings.isRewardedVideoEnabled = true;
  services.rewardedWatchedToEnd = false;
  Start(30);
  ASSERT_TRUE(ZandorSDK::Monetization::IsRewardedVideoAvailable());
  int success = 0;
  std::optional<AdError> failure;
  ZandorSDK::Monetization::ShowRewardedVideo(
      "chest", [&] { ++success; }, [&](const AdError& e) { failure = e; });
  StepSeconds(2.0f);
  EXPECT_EQ(success, 0);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorMessage, "Rewarded Video has been closed without reward");
  EXPECT_EQ(failure->AdSource, "MAX");
  EXPECT_EQ(failure->PlacementName, "chest");
  // The close reloads a rewarded video.
  StepSeconds(0.5f);
  EXPECT_TRUE(ZandorSDK::Monetization::IsRewardedVideoAvailable());
}

TEST_F(MaxAdProviderTest, RewardedWatchedToTheEndPaysAndAPlayerCloseBeforeTheEndDoesNot) {
  settings.testGroup1Settings.isRewardedVideoEnabled = true;
  Start(30);
  int success = 0, failures = 0;
  ZandorSDK::Monetization::ShowRewardedVideo(
      "gift", [&] { ++success; }, [&](const AdError&) { ++failures; });
  StepSeconds(2.5f);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failures, 0);
  StepSeconds(0.5f);
  ZandorSDK::Monetization::ShowRewardedVideo(
      "gift", [&] { ++success; }, [&](const AdError&) { ++failures; });
  Step(1);
  ASSERT_TRUE(mediation().shownAd());
  mediation().CloseShownAd();
  Step(2);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failures, 1);
}

TEST_F(MaxAdProviderTest, AppOpenWaitsForTheSecondSessionAndExpiresAfterFourHours) {
  settings.testGroup1Settings.isAppOpenEnabled = true;
  int finished = 0;
  Start(1);
  auto sub = ZandorSDKBehaviour::OnAppOpenAdFinished().Connect([&](const AdEventInfo*) { ++finished; });
  Step(30);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(mediation().shownAd());
  EXPECT_EQ(engine::Preferences::GetInt("ZandorFirstSession", 1), 0);
  EXPECT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-unit"));  // the other adverts load at once
  sub.Reset();

  world.Restart();
  finished = 0;
  Start(1);
  auto sub2 = ZandorSDKBehaviour::OnAppOpenAdFinished().Connect([&](const AdEventInfo*) { ++finished; });
  Step(20);
  ASSERT_TRUE(mediation().shownAd());
  EXPECT_EQ(mediation().shownAd()->format, platform::AdFormat::AppOpen);
  StepSeconds(2.5f);
  EXPECT_EQ(finished, 1);

  // Loaded again, it is never shown twice in a run and goes stale after four hours.
  sdk()->adManager->LoadAd(AdType::AppOpen);
  Step(20);
  EXPECT_FALSE(mediation().shownAd());
  EXPECT_TRUE(sdk()->maxAdProvider->IsAdAvailable(AdType::AppOpen));
  world.clock().Advance(4 * 3600 + 1);
  EXPECT_FALSE(sdk()->maxAdProvider->IsAdAvailable(AdType::AppOpen));
}

TEST_F(MaxAdProviderTest, InitialisesTheMediationSdkOnceForEveryRegisteredType) {
  auto& g = settings.testGroup1Settings;
  g.isBannerEnabled = g.isMRECEnabled = g.isRewardedVideoEnabled = g.isAppOpenEnabled = true;
  Start(30);
  // Five formats register: the four switched on here and the interstitial. The first starts the
  // initialization and the other 5 - 1 = 4 find it running.
  EXPECT_EQ(engine::Log::Count("There is an ongoing initialization request"), 4);
  EXPECT_EQ(engine::Log::Count("MAX : Initialized"), 1);
  EXPECT_TRUE(mediation().IsViewVisible("banner-unit"));
  EXPECT_EQ(mediation().BannerBackground("banner-unit"), engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(ZandorSDK::Monetization::IsRewardedVideoAvailable());
}

TEST_F(MaxAdProviderTest, FirstRequestsCarryTheBiddingNetworksAnswer) {
  settings.isAmazonEnabled = true;
  settings.amazonSettings.AppIdAndroid = "bid-app";
  settings.amazonSettings.interstitialPlacementIdAndroid = "bid-inter";
  settings.amazonSettings.bannerPlacementIdAndroid = "bid-banner";
  settings.testGroup1Settings.isBannerEnabled = true;
  // Makes the bidding request fail. Mediation receives the failure as an extra parameter for each
  // unit, and the interstitial must load all the same.
  services.failures = {"bidding.load"};
  Start(30);
  EXPECT_EQ(mediation().ExtraParameter("inter-unit", "amazon_ad_error"), "No bid");
  EXPECT_EQ(mediation().ExtraParameter("banner-unit", "amazon_ad_error"), "No bid");
  EXPECT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-unit"));
  EXPECT_EQ(engine::Log::Count("Sending a Video interstitial request to Amazon ..."), 1);
}

}  // namespace
