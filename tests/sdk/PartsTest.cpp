/*
 * Checks separate parts of the SDK one at a time: singletons, the logger, the fake ad provider,
 * consent, and the switches for the social network and feedback. Tests that need the whole SDK
 * change the fixture's settings and then call Start; the rest build objects by hand or call static
 * entry points without it. Results are read mostly from the engine log, so the exact message texts
 * are part of what is checked.
 */
#include "engine/core/GameObject.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/FakeAdProvider.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/core/ZandorSingleton.h"
#include "sdk/services/SdkServices.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using namespace Zandor::Monetization::Ads;
using sdktest::SdkTest;

namespace {

class Probe : public ZandorSingleton<Probe> {};

TEST_F(SdkTest, SingletonsFindCreateAndRefuseASecondInstance) {
  ZandorLogger::isLoggingEnabled = true;
  EXPECT_EQ(ZandorSDKUIManager::Instance(), nullptr);  // UI singletons never create
  Probe* p = Probe::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().name(), "Probe (Singleton)");
  EXPECT_EQ(Probe::Instance(), p);
  auto* second = engine::GameObject::Create("other");
  second->AddComponent<Probe>();
  EXPECT_TRUE(engine::Log::Contains("Multiple Instances of type Probe are found, so Destroying this one"));
  // The duplicate is refused as soon as it is added, but its object is looked up only after a
  // frame has run, when the destruction has taken effect.
  Step(1);
  EXPECT_EQ(engine::GameObject::Find("other"), nullptr);
  EXPECT_EQ(Probe::Instance(), p);
}

TEST_F(SdkTest, LoggerWritesOnlyWhenSwitchedOnAndNeverThrows) {
  ZandorSDK::Log("Test", "hidden");
  EXPECT_FALSE(engine::Log::Contains("hidden"));
  ZandorLogger::isLoggingEnabled = true;
  ZandorSDK::Log("Test", "shown", AdLogType::Warn);
  ASSERT_FALSE(engine::Log::Lines().empty());
  EXPECT_EQ(engine::Log::Lines().back().text, "[ZandorSDK Monetization] Test : shown");
  EXPECT_EQ(engine::Log::Lines().back().level, engine::LogLevel::Warning);
  // 9 is outside the log types, and such a value must end in a log line, not in an exception.
  EXPECT_NO_THROW(ZandorSDK::Log("Test", "x", static_cast<AdLogType>(9)));
  EXPECT_TRUE(engine::Log::Contains("Invalid Log type"));
}

TEST_F(SdkTest, FakeProviderShowsTwoButtonsInsteadOfAdverts) {
  auto* go = engine::GameObject::Create("fake");
  auto* ads = go->AddComponent<AdManager>();
  auto* fake = go->AddComponent<FakeAdProvider>();
  ads->AddAdProvider(AdType::Interstitial, fake);
  ads->AddAdProvider(AdType::RewardedVideo, fake);
  ads->AddAdProvider(AdType::MREC, fake);
  EXPECT_FALSE(ads->IsAdAvailable(AdType::Interstitial));
  ads->Initialize(false);
  EXPECT_TRUE(ads->IsAdAvailable(AdType::Interstitial));
  // The same provider was registered for MREC above, so registration alone does not make a type
  // available.
  EXPECT_FALSE(ads->IsAdAvailable(AdType::MREC));

  int success = 0;
  std::optional<AdError> failure;
  ads->ShowAd(
      AdType::Interstitial, "p", [&] { ++success; }, [&](const AdError& e) { failure = e; });
  EXPECT_TRUE(fake->overlayShown());
  EXPECT_TRUE(ads->IsShowingAd());
  fake->PressSuccess();
  EXPECT_EQ(success, 1);
  EXPECT_FALSE(fake->overlayShown());
  EXPECT_FALSE(ads->IsShowingAd());

  // Both callbacks are null here, yet failure is filled below by the lambda passed with the
  // interstitial: null arguments leave the earlier callbacks in place.
  ads->ShowAd(AdType::RewardedVideo, "chest", nullptr, nullptr);
  fake->PressFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorMessage, "Rewarded Video closed without getting any rewards");
  EXPECT_EQ(failure->AdSource, "FakeAdProvider");
  EXPECT_EQ(failure->PlacementName, "chest");
  EXPECT_FALSE(ads->IsShowingAd());
  fake->PressFailure();  // no overlay: nothing happens
  EXPECT_EQ(success, 1);
}

TEST_F(SdkTest, ConsentFormAlwaysCompletes) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    auto cfg = services;
    // Only the copy gets the failure, so the fixture's services stay as they were for the other
    // round.
    if (fails) cfg.failures = {"mediation.consent"};
    platform::Services::SetConfig(cfg);
    ZandorLogger::isLoggingEnabled = true;
    int done = 0;
    ZandorSDK::Monetization::RequestCMP([&] { ++done; });
    Step(10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(engine::Log::Contains(fails ? "Failed to update consent:  Consent flow is not available"
                                            : "Consent info updated successfully"));
  }
}

TEST_F(SdkTest, SocialNetworkNeedsBothCredentials) {
  // Must come before Start, which installs the settings. The app ID stays set, so one missing
  // credential is enough to keep the network off.
  settings.facebookClientToken.clear();
  Start(30);
  EXPECT_TRUE(engine::Log::Contains("FacebookSdk is not valid - FB App ID or FB Client token is null or empty"));
  ZandorSDK::Tracking::LogLevelProgressionAppEventToFacebook("Complete", 3);
  EXPECT_TRUE(Events("social", "Level_3_Complete").empty());
}

TEST_F(SdkTest, FeedbackIsOffUntilSwitchedOn) {
  Start(30);
  EXPECT_FALSE(ZandorSDK::Feedback::IsCooldownReady());
  EXPECT_FALSE(Settings::Instance().GetParlixFeedbackToken());
  EXPECT_TRUE(engine::Log::Contains("Attempted to access Parlix ID while Parlix is disabled. Returning null."));
  // Start has already installed the settings, so the switch is flipped on the installed instance.
  // The token is still refused, now for a different reason.
  Settings::Instance().isParlixFeedbackEnabled = true;
  EXPECT_FALSE(Settings::Instance().GetParlixFeedbackToken());
  EXPECT_TRUE(engine::Log::Contains("Parlix Token Is Null Or Empty"));
  EXPECT_TRUE(ZandorSDK::InternetConnectionChecker::IsInternetConnected());
}

}  // namespace
