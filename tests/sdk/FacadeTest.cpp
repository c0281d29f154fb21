/*
 * Drives the SDK through its static entry points, as a game would, and checks the return values,
 * error texts, logged lines and the events recorded under each service name. The tests edit
 * `settings` before Start, so the configuration is in place when the SDK comes up; from then on
 * StepSeconds moves time forward and lets adverts finish. RequestInterstitial leaves its outcome
 * in two fixture fields, which the cooldown tests read between steps. Events filters what was
 * recorded by service and name, and it keeps entries from earlier in the same test, so the
 * expected counts add up.
 */
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using namespace Zandor::Monetization::Ads;
using sdktest::SdkTest;
using Mon = ZandorSDK::Monetization;

namespace {

// A refused interstitial fills `lastError` during the call itself, while a shown one adds to
// `successes` only after time has been stepped past the advert.
class FacadeTest : public SdkTest {
 protected:
  // Empty means that the last request was not refused; an optional keeps that apart from an error
  // with an empty text.
  std::optional<std::string> lastError;
  // RequestInterstitial does not reset this, so it counts over the whole test.
  int successes = 0;
  void RequestInterstitial(bool ignoreInterval = false) {
    // Cleared before each request, so an error seen afterwards belongs to this request and not to
    // an earlier one.
    lastError.reset();
    Mon::ShowInterstitial(
        "level_end", [this] { ++successes; }, [this](const AdError& e) { lastError = e.ErrorMessage; }, ignoreInterval);
  }
};

TEST_F(FacadeTest, AnswersNeutrallyAndCallsNothingBeforeTheSdkExists) {
  bool called = false;
  // Both callbacks set the same flag: without an SDK the request is dropped silently, and even the
  // failure callback stays unused.
  Mon::ShowInterstitial(
      "p", [&] { called = true; }, [&](const AdError&) { called = true; });
  Mon::ShowRewardedVideo(
      "p", [&] { called = true; }, [&](const AdError&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(Mon::IsRewardedVideoAvailable());
  EXPECT_FALSE(Mon::IsInterstitialCooldownReady());
  EXPECT_EQ(ZandorSDK::ActiveTestGroupSettings(), nullptr);
  EXPECT_EQ(ZandorSDK::ActiveTestGroupIndex(), 0);
  // These two calls have no expectation of their own; they pass by returning normally with no SDK
  // present.
  Mon::ResetInterstitialTime();
  Mon::ShowBanners();
  // The level number is kept even though there is no SDK to publish the event.
  ZandorSDK::Tracking::TrackLevelStart(3);
  EXPECT_EQ(ZandorSDK::LastLevelStartIndexReceived(), 3);
}

TEST_F(FacadeTest, InterstitialCooldownCountsFromApplicationStart) {
  settings.testGroup1Settings.interstitialCooldown = 30;
  Start(30);
  // An advert is loaded, so the refusal that follows can only be about the cooldown.
  ASSERT_TRUE(Mon::IsInterstitialAvailable());
  RequestInterstitial();
  EXPECT_EQ(lastError, "Cooldown is not ready yet");
  RequestInterstitial(true);  // the game paces its own interstitials
  EXPECT_FALSE(lastError);
  StepSeconds(2.5f);
  EXPECT_EQ(successes, 1);
  // Closing restarted the clock: the cooldown counts from the close now.
  StepSeconds(28.0f);
  // The advert closed somewhere inside the 2.5 s step. Another 28 s leave the 30 s cooldown just
  // short, and the next 2 s carry it past.
  RequestInterstitial();
  EXPECT_EQ(lastError, "Cooldown is not ready yet");
  StepSeconds(2.0f);
  RequestInterstitial();
  EXPECT_FALSE(lastError);
  // One event for each of the two refusals; the forced request and the last one add none.
  EXPECT_EQ(Events("attribution", "s_ad_sdk_failedToShow").size(), 2u);
}

TEST_F(FacadeTest, FirstSuccessfulInterstitialEndsTheGracePeriodForTheRun) {
  // A reference, so the changes land in the fixture's settings that Start then uses; a copy would
  // leave the defaults in force.
  auto& g = settings.testGroup1Settings;
  g.interstitialCooldown = 5;
  g.isGracePeriodEnabled = true;
  g.gracePeriodCooldown = 20;
  Start(30);
  // At 6 s the ordinary 5 s cooldown is over, but the 20 s of the grace period still hold the
  // advert back. The 15 s stepped further down bring the total to 21 s.
  StepSeconds(6.0f);
  RequestInterstitial();
  EXPECT_EQ(lastError, "Cooldown is not ready yet");
  EXPECT_FALSE(Mon::IsGracePeriodExpired());
  StepSeconds(15.0f);
  RequestInterstitial();
  EXPECT_FALSE(lastError);
  StepSeconds(2.5f);
  EXPECT_EQ(successes, 1);
  // The first success switches the grace period off in the live group settings, so from here on
  // only the 5 s cooldown counts.
  EXPECT_FALSE(sdk()->activeTestGroupSettings->isGracePeriodEnabled);
  EXPECT_TRUE(Mon::IsGracePeriodExpired());
  StepSeconds(1.0f);
  RequestInterstitial();
  EXPECT_EQ(lastError, "Cooldown is not ready yet");  // the cooldown still holds
  StepSeconds(5.0f);
  RequestInterstitial();
  EXPECT_FALSE(lastError);
}

TEST_F(FacadeTest, RequestsWhileAnAdvertShows) {
  // With no cooldown, the second request can only be refused because of the advert on the screen.
  settings.testGroup1Settings.interstitialCooldown = 0;
  Start(30);
  RequestInterstitial();
  ASSERT_FALSE(lastError);
  ASSERT_TRUE(sdk()->adManager->IsShowingAd());
  bool rewardedCalled = false;
  Mon::ShowRewardedVideo(
      "p", [&] { rewardedCalled = true; }, [&](const AdError&) { rewardedCalled = true; });
  // The two kinds of advert answer differently here: the rewarded request is ignored without
  // either callback, while the interstitial request reports an error.
  EXPECT_FALSE(rewardedCalled);
  RequestInterstitial();
  EXPECT_EQ(lastError, "There is an ad on the screen");
}

TEST_F(FacadeTest, RewardedCloseRestartsTheInterstitialClock) {
  Start(30);
  StepSeconds(3.0f);
  const float before = ZandorSDKBehaviour::lastInterstitialShowTime;
  // Null callbacks are accepted; the close still has to update the clock.
  Mon::ShowRewardedVideo("p", nullptr, nullptr);
  StepSeconds(2.5f);
  // The 3 s wait alone does not reach the 4 s margin. The advert's own 2 s have to count as well,
  // so the mark must be set at the close and not at the opening.
  EXPECT_GT(ZandorSDKBehaviour::lastInterstitialShowTime, before + 4.0f);
}

TEST_F(FacadeTest, LevelStartFansOutAndAsksForAdverts) {
  Start(30);
  // Drops the lines logged during start-up, so the count at the end covers only the loads that
  // this level start asks for.
  engine::Log::Clear();
  ZandorSDK::Tracking::TrackLevelStart(12, "Forest", "40%");
  EXPECT_EQ(ZandorSDK::LastLevelStartIndexReceived(), 12);
  auto progression = Events("attribution", "progression");
  ASSERT_EQ(progression.size(), 1u);
  auto p = progression[0]["parameters"];
  EXPECT_EQ(p["action"], "start");
  EXPECT_EQ(p["progression1"], "main");
  // The level number is padded to four digits here and in the analytics `level_name`, while the
  // social event name further down uses the plain number.
  EXPECT_EQ(p["progression2"], "level_0012");
  EXPECT_EQ(p["level"], "Forest");
  EXPECT_EQ(p["player_progress"], "40%");
  // A start has no duration yet, so the key is left out altogether. The analytics event instead
  // carries `success` as an empty string.
  EXPECT_FALSE(p.contains("value"));
  auto start = Events("analytics", "level_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["parameters"]["level_name"], "0012");
  EXPECT_EQ(start[0]["parameters"]["success"], "");
  EXPECT_EQ(Events("social", "Level_12_Start").size(), 1u);
  // Both adverts are ready already, so the loads stop at the manager.
  EXPECT_EQ(engine::Log::Count("There is an available ad from main provider! No need to load new one"), 2);
}

// A full-screen advert covers the app as on a phone: the app is paused under it, so game time
// stands still, the player counts as returning from then on, and the level's timer leaves the
// advert out; the resume and then the reward come when it closes.
TEST_F(FacadeTest, FullScreenAdvertsPauseTheApp) {
  Start(30);
  ZandorSDK::Tracking::TrackLevelStart(3);
  StepSeconds(1.0f);
  ASSERT_TRUE(Mon::IsRewardedVideoAvailable());
  const double gameTime = engine::Time::time();
  bool earned = false;
  Mon::ShowRewardedVideo(
      "boost", [&] { earned = true; }, nullptr);
  EXPECT_TRUE(engine().paused());
  // The fallback is 1, so reading 0 proves that the value was really written when the app was
  // paused.
  EXPECT_EQ(engine::Preferences::GetInt("IsNewUser", 1), 0);
  // Stops 0.1 s before the advert ends, to show that neither the reward nor game time moves early.
  StepSeconds(1.9f);
  EXPECT_FALSE(earned);
  EXPECT_EQ(engine::Time::time(), gameTime);
  StepSeconds(0.2f);  // the advert's 2 s are over
  EXPECT_TRUE(earned);
  EXPECT_FALSE(engine().paused());
  EXPECT_NEAR(mediation().advertPausedSeconds(), 2.0, 0.05);
  StepSeconds(1.0f);
  // The advert used up 0.1 s of the 0.2 s step, so 0.1 s of that step and the full second after it
  // reach game time.
  EXPECT_NEAR(engine::Time::time() - gameTime, 1.1, 0.05);
  // The app is back before the advert's answers: the SDK's resume handling ran.
  EXPECT_EQ(engine::Log::Count("Rewarded video ad closed unexpectedly, reseting IsShowingAd flag"), 1);
  ZandorSDK::Tracking::TrackLevelComplete(3);
  auto progression = Events("attribution", "progression");
  ASSERT_EQ(progression.size(), 2u);
  // One second before the advert and about 1.1 s after it make 2100 ms; counting the advert would
  // give about 4100.
  EXPECT_NEAR(progression[1]["parameters"]["value"].get<double>(), 2100.0, 100.0);
}

TEST_F(FacadeTest, LevelDurationLeavesOutTimeInTheBackground) {
  Start(30);
  ZandorSDK::Tracking::TrackLevelStart(7);
  StepSeconds(10.0f, 0.1f);
  engine().SetPaused(true);
  // Moves the clock while the app is paused and runs no frames, as when the player leaves the app
  // for a minute.
  world.clock().Advance(60.0);
  engine().SetPaused(false);
  StepSeconds(30.0f, 0.1f);
  ZandorSDK::Tracking::TrackLevelComplete(7);
  auto progression = Events("attribution", "progression");
  ASSERT_EQ(progression.size(), 2u);
  auto p = progression[1]["parameters"];
  EXPECT_EQ(p["action"], "complete");
  EXPECT_EQ(p["unit"], "milliseconds");
  // 10 s before the pause plus 30 s after it; with the minute in the background it would be
  // 100000.
  EXPECT_NEAR(p["value"].get<double>(), 40000.0, 150.0);
  EXPECT_EQ(Events("analytics", "Level_7_Complete").size(), 1u);
  auto end = Events("analytics", "level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["parameters"]["success"], "true");
}

TEST_F(FacadeTest, LevelCompleteWithoutAttributionTokenStillPublishes) {
  settings.justTrackAndroidToken.clear();
  Start(30);
  // Neither a token nor a level start comes before this call. The event is published all the same,
  // only without a duration.
  ZandorSDK::Tracking::TrackLevelComplete(2);
  auto progression = Events("attribution", "progression");
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_FALSE(progression[0]["parameters"].contains("value"));
  EXPECT_TRUE(engine::Log::Contains("JustTrack token is invalid. SDK will not be initialized."));
}

TEST_F(FacadeTest, EventBuildersRefuseAnEleventhDimension) {
  ZandorCustomInGameEvent e("shop_open");
  for (int i = 0; i < 10; ++i) e.AddCustomDimension("k" + std::to_string(i), "v");
  // Ten dimensions fill the event exactly, and being full does not count as overflowing.
  EXPECT_FALSE(e.overflowed());
  e.AddCustomDimension("k3", "replaced");  // replacing on a full event is fine
  EXPECT_EQ(e.GetDimensions().at("k3"), "replaced");
  e.SetFeature("");  // empty values change nothing
  EXPECT_EQ(e.GetDimensions().size(), 10u);
  // The feature is stored as a dimension too, so it would be the eleventh: it is dropped and the
  // overflow flag is set.
  e.SetFeature("shop");
  EXPECT_TRUE(e.overflowed());
  EXPECT_EQ(e.GetDimensions().size(), 10u);
  EXPECT_TRUE(engine::Log::Contains("Maximum number of dimensions reached. Cannot add more dimensions."));

  Start(30);
  // An overflowed event can still be sent, with the ten dimensions it holds.
  ZandorSDK::Tracking::TrackEvent(&e, 250.0);
  // An empty name and a null pointer must both be tolerated by the same call, and `shop_open` must
  // still be found exactly once.
  ZandorCustomInGameEvent unnamed("");
  ZandorSDK::Tracking::TrackEvent(&unnamed);
  ZandorSDK::Tracking::TrackEvent(static_cast<const ZandorCustomInGameEvent*>(nullptr));
  auto sent = Events("attribution", "shop_open");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["parameters"]["value"], 250.0);
  // The test never sets a session id; it is added on the way out.
  EXPECT_FALSE(sent[0]["parameters"]["session_id"].get<std::string>().empty());
  EXPECT_EQ(Events("attribution", "").size(), 0u);
}

TEST_F(FacadeTest, PaidImpressionFansOutToEveryServiceAndTheFirstIsRemembered) {
  // With banners off the rewarded advert is the only one shown, so the counts of one below are its
  // own.
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  StepSeconds(2.5f);
  auto analytics = Events("analytics", "ad_impression");
  ASSERT_EQ(analytics.size(), 1u);
  auto a = analytics[0]["parameters"];
  EXPECT_EQ(a["ad_source"], "NetA");
  EXPECT_EQ(a["ad_unit_name"], "rewarded-unit");
  EXPECT_EQ(a["ad_format"], "REWARDED");
  EXPECT_EQ(a["currency"], "USD");
  EXPECT_DOUBLE_EQ(a["value"].get<double>(), 0.01);
  EXPECT_EQ(Events("revenue", "ad_revenue").at(0)["parameters"]["user_id"], "local-attribution-user");
  auto jt = Events("attribution", "ad_impression");
  ASSERT_EQ(jt.size(), 1u);
  EXPECT_EQ(jt[0]["parameters"]["is_first"], "true");
  // The attribution service gets the revenue as text, whereas analytics gets it as a number.
  EXPECT_EQ(jt[0]["parameters"]["revenue"], "0.01");
  EXPECT_EQ(Events("social", "ad_impression").at(0)["parameters"]["ad_type"], "RewardedVideo");
  EXPECT_EQ(Events("analytics", "first_ad_impression").at(0)["parameters"]["ad_type"], "RewardedVideo");
  EXPECT_EQ(engine::Preferences::GetString("ZandorFirstAdImpressionRevenue_RewardedVideo"), "0.01");
  // Checks the shape of every recorded event, whatever service it went to.
  for (auto& e : Events()) {
    EXPECT_TRUE(e["service"].is_string() && e["name"].is_string() && e["parameters"].is_object() &&
                e["time"].is_number());
  }

  // A run later the stored revenue is read back; the first-impression flag stays off.
  world.Restart();
  Start(30);
  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  StepSeconds(2.5f);
  auto later = Events("attribution", "ad_impression");
  // Events from before the restart are still listed, so index 1 is the impression of the second
  // run.
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[1]["parameters"]["is_first"], "false");
}

TEST_F(FacadeTest, ImpressionWithoutANetworkNameReportsUnknown) {
  // The network name is empty. Each service deals with that in its own way: "Unknown" in
  // analytics, "unknown" in attribution, and no key at all in the social event.
  services.ecpm = {{"", 5.0}};
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  StepSeconds(2.5f);
  EXPECT_EQ(Events("analytics", "ad_impression").at(0)["parameters"]["ad_source"], "Unknown");
  EXPECT_EQ(Events("attribution", "ad_impression").at(0)["parameters"]["network"], "unknown");
  EXPECT_FALSE(Events("social", "ad_impression").at(0)["parameters"].contains("ad_network"));
}

TEST_F(FacadeTest, SecretsNeverReachLogsOrEvents) {
  settings.isFirebaseRemoteConfigEnabled = true;
  Start(60);
  ZandorSDK::Tracking::TrackLevelStart(1);
  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  StepSeconds(3.0f);
  auto token = Mon::GetFirebaseInstallationToken();
  // The token is dereferenced below, and without a real one the search would prove nothing.
  ASSERT_TRUE(token.has_value());
  std::string everything = RawEvents();
  for (auto& l : engine::Log::Lines()) everything += l.text + "\n";
  for (const std::string& secret :
       {settings.justTrackAndroidToken, settings.facebookClientToken, *token, std::string("local-messaging-token")})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  // Shows that the token's arrival was logged, so the text searched does cover the moment when it
  // could have leaked.
  EXPECT_NE(everything.find("installation token received"), std::string::npos);
}

TEST_F(FacadeTest, LegalPagesOpenOnlySecureAddresses) {
  // The accepted rows show that the scheme is compared without regard to case; the refused ones
  // cover a missing scheme, a missing host and a space in the host.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {{"https://publisher.example/privacy", true},
               {"http://publisher.example/privacy", false},
               {"", false},
               {"   ", false},
               {"https://", false},
               {"publisher.example/privacy", false},
               {"https://bad host/x", false},
               {"HTTPS://publisher.example", true}};
  for (auto& c : cases) EXPECT_EQ(ZandorSDK::Compliance::IsValidURL(c.url), c.ok) << c.url;

  settings.privacyPolicyURL = "http://insecure.example";
  settings.termsOfServiceURL = "https://publisher.example/tos";
  Start(30);
  ZandorSDK::Compliance::OpenPrivacyPolicyURL();
  ZandorSDK::Compliance::OpenTermsOfServiceURL();
  // Only the privacy address is refused, and only the terms page is opened, yet both clicks are
  // recorded as events.
  EXPECT_EQ(engine::Log::Count("Invalid URL provided"), 1);
  EXPECT_EQ(world.openedUrls(), std::vector<std::string>{"https://publisher.example/tos"});
  EXPECT_EQ(Events("attribution", "PrivacyPolicyLink_Clicked").size(), 1u);
  EXPECT_EQ(Events("attribution", "TOSLink_Clicked").size(), 1u);
}

TEST_F(FacadeTest, LazyRecordChoiceLogsAnInvalidGroup) {
  settings.editorTestGroupID = 5;
  settings.useEditorTestGroupSettingsOnBuild = true;
  Start(30);
  // The index is reported as configured, although no such group exists and the settings fall back
  // to group 1.
  EXPECT_EQ(ZandorSDK::ActiveTestGroupIndex(), 5);
  EXPECT_TRUE(engine::Log::Contains("Setting test group id manually to: 5"));
  EXPECT_EQ(ZandorSDK::ActiveTestGroupSettings(), &Settings::Instance().testGroup1Settings);
  EXPECT_FALSE(
      engine::Log::Contains("Entered EditorTestGroupSettings value is invalid"));  // chosen at start-up already
  // Clearing the choice makes the next call choose again, and this second path logs the invalid
  // value.
  sdk()->activeTestGroupSettings = nullptr;
  ZandorSDK::ActiveTestGroupSettings();
  EXPECT_TRUE(engine::Log::Contains("Entered EditorTestGroupSettings value is invalid"));
}

}  // namespace
