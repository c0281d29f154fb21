/*
 * Checks how AdManager routes each ad type between a main and an optional fallback provider, and
 * what it makes of the events they send back: callbacks, a stored first revenue and attribution
 * events. A scripted provider plays both parts; a test fills its `ready` set to decide what can
 * show, then reads the recorded loads and shows. AddAdProvider must come before Emit, because
 * registration is what connects the provider's event callback to the manager.
 */
#include <map>
#include <optional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/io/PreferenceStore.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor::Monetization::Ads;
using sdktest::SdkTest;

namespace {

/// A second provider whose answers the test scripts.
class ScriptedProvider final : public IAdProvider {
 public:
  explicit ScriptedProvider(std::string name) : name_(std::move(name)) {}
  void SetOnAdEvent(AdEventCallback cb) override { onAdEvent = std::move(cb); }
  bool IsBannerEnabled() const override { return enabled.count(AdType::Banner) != 0; }
  bool IsInterstitialEnabled() const override { return enabled.count(AdType::Interstitial) != 0; }
  bool IsRewardedVideoEnabled() const override { return enabled.count(AdType::RewardedVideo) != 0; }
  bool IsInitialized() const override { return inits > 0; }
  bool HasFallBackProvider() const override { return hasFallback; }
  void SetHasFallbackProvider(bool has) override { hasFallback = has; }
  bool IsAdAvailable(AdType t) const override { return ready.count(t) != 0; }
  void SetAdTypeEnabled(AdType t, bool on) override {
    if (on) enabled.insert(t);
    else enabled.erase(t);
  }
  void Init(bool) override { ++inits; }
  void LoadAd(AdType t) override { loads.push_back(t); }
  // Only records the request and keeps the callbacks. Nothing is answered until a test calls
  // lastSuccess or emits an event, so the manager stays in its showing state meanwhile.
  void ShowAd(AdType t, const std::string& placement, SuccessCallback s, FailureCallback f) override {
    shows.push_back({t, placement});
    lastSuccess = std::move(s);
    lastFailure = std::move(f);
  }
  std::string GetProviderName() const override { return name_; }
  void DisableBanners() override { ++disables; }
  void HideBanners() override { ++hides; }
  void DisableMRECs() override {}
  void HideMRECs() override {}
  void SetAttributionData(const UserAttributionData&) override { ++attribution; }

  // Without a revenue the impression data stays unset, which differs from a revenue of 0.0: the
  // paid-impression test relies on both.
  void Emit(AdType t, AdEvent e, std::optional<double> revenue = std::nullopt, std::string placement = "p") {
    AdEventInfo info(t, e);
    info.ProviderName = name_;
    info.PlacementName = std::move(placement);
    if (revenue) info.MaxImpressionData = platform::ImpressionData{"unit", "INTER", "NetA", "", *revenue};
    onAdEvent(info);
  }

  AdEventCallback onAdEvent;
  // A show does not remove anything from `ready`, so a test that wants an advert used up clears it
  // by hand.
  std::set<AdType> enabled, ready;
  bool hasFallback = false;
  // Init calls are counted, not just flagged, since a provider registered for several types is
  // initialised once per registration.
  int inits = 0, disables = 0, hides = 0, attribution = 0;
  std::vector<AdType> loads;
  std::vector<std::pair<AdType, std::string>> shows;
  SuccessCallback lastSuccess;
  FailureCallback lastFailure;

 private:
  std::string name_;
};

class AdManagerTest : public SdkTest {
 protected:
  AdManager* Make() {
    // Logging goes on before AdManager exists because some expected messages are written while it
    // is being created.
    Zandor::ZandorLogger::isLoggingEnabled = true;
    auto* go = engine::GameObject::Create("ads");
    jt = go->AddComponent<Zandor::JustTrackIntegration::ZandorJustTrackManager>();
    return go->AddComponent<AdManager>();
  }
  Zandor::JustTrackIntegration::ZandorJustTrackManager* jt = nullptr;
  ScriptedProvider main{"Main"}, fallback{"Backup"};
  // Empty until a failure callback runs, so tests can tell no failure from one with empty fields;
  // they reset it between requests.
  std::optional<AdError> failure;
  int successes = 0;
  FailureCallback OnFail() {
    return [this](const AdError& e) { failure = e; };
  }
};

struct ShowCase {
  const char* name;
  bool registerFallback, mainReady, fallbackReady;
  const char* shownBy;  // "" when nothing shows
  const char* error;
  const char* source;
};

TEST_F(AdManagerTest, ShowPicksMainThenFallbackAndReportsWhy) {
  // When neither provider is ready, the error names the fallback, the last one tried. With no
  // fallback registered, the reason comes from the main provider instead.
  const ShowCase cases[] = {
      {"main ready", true, true, true, "Main", "", ""},
      {"fallback ready", true, false, true, "Backup", "", ""},
      {"neither ready", true, false, false, "", "Ad is not available for fallback provider", "Backup"},
      {"no fallback at all", false, false, false, "", "Ad is not available for main provider", "Main"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedProvider m("Main"), f("Backup");
    auto* ads = Make();
    ads->AddAdProvider(AdType::Interstitial, &m, c.registerFallback ? &f : nullptr);
    if (c.mainReady) m.ready.insert(AdType::Interstitial);
    if (c.fallbackReady) f.ready.insert(AdType::Interstitial);
    failure.reset();
    ads->ShowAd(AdType::Interstitial, "place", nullptr, OnFail());
    const bool shown = *c.shownBy != 0;
    EXPECT_EQ(ads->IsShowingAd(), shown);
    EXPECT_EQ(m.shows.size(), std::string(c.shownBy) == "Main" ? 1u : 0u);
    EXPECT_EQ(f.shows.size(), std::string(c.shownBy) == "Backup" ? 1u : 0u);
    if (!shown) {
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->ErrorMessage, c.error);
      EXPECT_EQ(failure->AdSource, c.source);
      EXPECT_EQ(failure->PlacementName, "place");
      EXPECT_EQ(m.loads.size(), 1u);  // a failed show asks for a new advert
    }
  }
}

TEST_F(AdManagerTest, MissingProvidersFailWithoutLoading) {
  auto* ads = Make();
  ads->ShowAd(AdType::RewardedVideo, "p", nullptr, OnFail());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorMessage, "There is no provider for the requested ad type");
  EXPECT_EQ(failure->ToString(), ": There is no provider for the requested ad type");

  // The same main serves a type with and one without a fallback.
  ads->AddAdProvider(AdType::Interstitial, &main, &fallback);
  // The fallback given for interstitials is not borrowed for rewarded videos. The failure also
  // asks main for no advert, unlike the failed shows in the test above.
  ads->AddAdProvider(AdType::RewardedVideo, &main, nullptr);
  failure.reset();
  ads->ShowAd(AdType::RewardedVideo, "p", nullptr, OnFail());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorMessage, "There is no fallback provider for the requested ad type too");
  EXPECT_TRUE(main.loads.empty());
}

TEST_F(AdManagerTest, FailedShowOfMainRetriesWithFallbackUsingStoredCallbacks) {
  auto* ads = Make();
  ads->AddAdProvider(AdType::Interstitial, &main, &fallback);
  main.ready.insert(AdType::Interstitial);
  ads->ShowAd(
      AdType::Interstitial, "p", [this] { ++successes; }, OnFail());
  // A later request with null callbacks keeps the stored ones.
  ads->ShowAd(AdType::Interstitial, "p", nullptr, nullptr);
  main.ready.clear();
  fallback.ready.insert(AdType::Interstitial);
  // The first request stored the callbacks. This event makes the manager retry with the fallback
  // and hand them on; a later failure event with nothing ready is reported once through the stored
  // failure callback.
  main.Emit(AdType::Interstitial, AdEvent::FailedToShow);
  ASSERT_EQ(fallback.shows.size(), 1u);
  EXPECT_TRUE(ads->IsShowingAd());
  // Invokes whatever the manager handed to the fallback; the count of one shows that it leads to
  // the caller's original callback.
  fallback.lastSuccess();
  EXPECT_EQ(successes, 1);

  fallback.ready.clear();
  main.Emit(AdType::Interstitial, AdEvent::FailedToShow);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorMessage, "Ad is not available for fallback provider");
  EXPECT_EQ(failure->AdSource, "Backup");
  // The failure callback was used up.
  failure.reset();
  main.Emit(AdType::Interstitial, AdEvent::FailedToShow);
  EXPECT_FALSE(failure);
  EXPECT_FALSE(ads->IsShowingAd());
}

TEST_F(AdManagerTest, LoadsBothProvidersAndInitialisesEachRegistration) {
  auto* ads = Make();
  ads->AddAdProvider(AdType::Interstitial, &main, &fallback);
  ads->AddAdProvider(AdType::Banner, &main, nullptr);
  ads->Initialize(false);
  // Main is registered for two types, so it is initialised twice; a provider has to tolerate
  // repeated Init calls.
  EXPECT_EQ(main.inits, 2);
  EXPECT_EQ(fallback.inits, 1);
  ads->LoadAd(AdType::Interstitial);
  EXPECT_EQ(main.loads.size(), 1u);
  // With nothing ready at main, one request loads both providers. Once main has an advert, the
  // second request below adds no load to it.
  EXPECT_EQ(fallback.loads.size(), 1u);
  main.ready.insert(AdType::Interstitial);
  ads->LoadAd(AdType::Interstitial);
  EXPECT_EQ(main.loads.size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("There is an available ad from main provider! No need to load new one"));
  ads->HideBanners();
  EXPECT_EQ(main.hides, 1);
  EXPECT_EQ(fallback.hides, 0);
}

TEST_F(AdManagerTest, InitialisingWithoutProvidersEndsTheAppOpenWait) {
  auto* ads = Make();
  bool ended = false;
  // A null event means that the wait ended without an app-open advert.
  ads->OnAppOpenFinished = [&](const AdEventInfo* e) { ended = e == nullptr; };
  ads->Initialize(false);
  EXPECT_TRUE(ended);
}

TEST_F(AdManagerTest, FirstPaidImpressionIsStoredOncePerType) {
  auto* ads = Make();
  ads->AddAdProvider(AdType::Interstitial, &main);
  ads->AddAdProvider(AdType::AppOpen, &main);
  std::vector<bool> firsts;
  int firstEvents = 0;
  ads->OnPaid = [&](const AdEventInfo& e) { firsts.push_back(e.IsFirstAdImpression); };
  ads->OnFirstAdImpression = [&](const AdEventInfo&) { ++firstEvents; };
  const std::string key = "ZandorFirstAdImpressionRevenue_Interstitial";

  main.Emit(AdType::Interstitial, AdEvent::Paid, 0.0);
  EXPECT_FALSE(engine::Preferences::HasKey(key));
  main.Emit(AdType::Interstitial, AdEvent::Paid, 0.0125);
  main.Emit(AdType::Interstitial, AdEvent::Paid, 0.5);
  main.Emit(AdType::AppOpen, AdEvent::Paid, 0.2);
  main.Emit(AdType::Interstitial, AdEvent::Paid);  // no impression data: ignored
  // Traced in order: 0.0 is not a first impression, 0.0125 is, 0.5 comes too late, and 0.2 is the
  // first for AppOpen. The event without impression data raises no OnPaid, hence four entries for
  // five events.
  EXPECT_EQ(firsts, (std::vector<bool>{false, true, false, true}));
  // Only the interstitial counts here: the AppOpen event carries the first mark but raises no
  // OnFirstAdImpression and, as checked below, stores nothing.
  EXPECT_EQ(firstEvents, 1);
  // Seventeen significant digits, enough for the text to parse back to exactly the same double.
  EXPECT_EQ(engine::Preferences::GetString(key), "0.012500000000000001");
  EXPECT_FLOAT_EQ(AdManager::GetFirstAdRevenueForType(AdType::Interstitial), 0.0125f);
  EXPECT_FALSE(engine::Preferences::HasKey("ZandorFirstAdImpressionRevenue_AppOpen"));
}

TEST_F(AdManagerTest, CorruptStoredRevenueIsDeletedAtCreation) {
  engine::Preferences::SetString("ZandorFirstAdImpressionRevenue_Banner", "12,5abc");
  engine::Preferences::SetString("ZandorFirstAdImpressionRevenue_RewardedVideo", "0.25");
  // Before a manager exists, the static getter answers 0 for text that does not parse as a number
  // in full; creating the manager then deletes the entry.
  EXPECT_FLOAT_EQ(AdManager::GetFirstAdRevenueForType(AdType::Banner), 0.0f);
  Make();
  EXPECT_FALSE(engine::Preferences::HasKey("ZandorFirstAdImpressionRevenue_Banner"));
  EXPECT_TRUE(engine::Log::Contains(
      "Failed to parse and load first impression revenue for ZandorFirstAdImpressionRevenue_Banner - 12,5abc"));
  EXPECT_TRUE(engine::Log::Contains(
      "There is no saved impression revenue in local storage for ZandorFirstAdImpressionRevenue_Interstitial"));
  EXPECT_TRUE(engine::Log::Contains(
      "Loaded first ad impression revenue from local for  ZandorFirstAdImpressionRevenue_RewardedVideo - 0.25"));
  EXPECT_FLOAT_EQ(AdManager::GetFirstAdRevenueForType(AdType::RewardedVideo), 0.25f);
}

TEST_F(AdManagerTest, ResumingWhileShowingClearsTheMarkAndLoadsARewardedVideo) {
  auto* ads = Make();
  ads->AddAdProvider(AdType::RewardedVideo, &main);
  ads->AddAdProvider(AdType::Interstitial, &main);
  ads->SetIsShowingAd(true);
  engine().SetPaused(true);
  EXPECT_TRUE(ads->IsShowingAd());
  engine().SetPaused(false);
  EXPECT_FALSE(ads->IsShowingAd());
  // Both types share one provider, so the single recorded load shows that interstitials are not
  // requested again on resume.
  EXPECT_EQ(main.loads, std::vector<AdType>{AdType::RewardedVideo});
}

TEST_F(AdManagerTest, ProviderEventsBecomeAttributionEvents) {
  auto* ads = Make();
  ads->AddAdProvider(AdType::Banner, &main);
  ads->AddAdProvider(AdType::Interstitial, &main);
  int loads = 0;
  ads->OnLoad = [&](const AdEventInfo&) { ++loads; };
  main.Emit(AdType::Banner, AdEvent::Loaded);
  main.Emit(AdType::Interstitial, AdEvent::Loaded);
  main.Emit(AdType::Interstitial, AdEvent::FailedToLoad);
  main.Emit(AdType::Interstitial, AdEvent::Closed);
  main.Emit(AdType::Interstitial, AdEvent::FailedToShow);
  main.Emit(AdType::Interstitial, AdEvent::Rewarded);
  // The banner's load counts for OnLoad but leaves no attribution event, and neither does
  // Rewarded, so six events yield the four names below.
  EXPECT_EQ(loads, 2);
  std::vector<std::string> names;
  for (auto& e : Events())
    if (e["service"] == "attribution") names.push_back(e["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"s_ad_loaded", "s_ad_failedToLoad", "s_ad_closed", "s_ad_failedToShow"}));
  // Index 0 is the interstitial, since the banner load wrote nothing; at() throws if there is no
  // such event.
  auto loaded = Events("attribution", "s_ad_loaded").at(0)["parameters"];
  EXPECT_EQ(loaded["ad_type"], "Interstitial");
  EXPECT_EQ(loaded["provider_name"], "Main");
  EXPECT_EQ(loaded["placement_name"], "p");
}

}  // namespace
