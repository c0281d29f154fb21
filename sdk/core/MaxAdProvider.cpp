/*
 * Runs adverts of five formats through the mediation SDK and turns its callbacks into AdEventInfo
 * events and into the caller's success or failure callback. Init reads the settings, subscribes to
 * the SDK and starts it; when the SDK reports back, OnSdkInitialized starts the loading. If
 * app-open adverts are enabled, they go first and the other formats wait until that load has ended
 * or been skipped. Load methods may ask Amazon for a bid before the mediation load, and per-format
 * flags keep requests from overlapping. Callbacks, placement names and flags are members shared
 * between the show methods and the listeners made in Subscribe.
 */
#include "sdk/core/MaxAdProvider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/io/PreferenceStore.h"
#include "platform/Services.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"
#include "sdk/services/SdkServices.h"

namespace Zandor::Monetization::Ads {
namespace {
using platform::AdFormat;
using platform::ImpressionData;
using platform::MediationError;
void Debug(const std::string& m) { LogDebug(MaxAdProvider::ProviderName, m); }
void Error(const std::string& m) { LogError(MaxAdProvider::ProviderName, m); }
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
// Gives error events a readable text when the SDK reports an error with an empty message.
std::string Reason(const MediationError& e) { return e.message.empty() ? "Failed with unknown reason" : e.message; }
}  // namespace

platform::IMediationSdk& MaxAdProvider::Sdk() const { return platform::Services::Mediation(); }

void MaxAdProvider::OnCreate() {
  // A missing key reads as 1, so a fresh install counts as the first session. LoadAppOpen and
  // TryShowAppOpen depend on this flag, so it has to be read before the SDK finishes initializing.
  isFirstSession = engine::Preferences::GetInt(FirstSessionKey, 1) == 1;
  Debug(std::string("FirstSession flag loaded from local: ") + TrueFalse(isFirstSession));
}

void MaxAdProvider::SetFirstSession(bool value) {
  // Writes to the preferences only when the value changes, so the callers can clear the flag
  // repeatedly without extra saves.
  if (isFirstSession == value) return;
  isFirstSession = value;
  engine::Preferences::SetInt(FirstSessionKey, value ? 1 : 0);
  engine::Preferences::Save();
  Debug(std::string("FirstSession flag saved to local: ") + TrueFalse(value));
}

AdEventInfo MaxAdProvider::Event(AdType type, AdEvent event, std::string placement) const {
  AdEventInfo e(type, event);
  e.ProviderName = ProviderName;
  e.PlacementName = std::move(placement);
  return e;
}

void MaxAdProvider::Raise(AdEventInfo info) const {
  // Events are not queued: one raised while no callback is set is lost. The callback therefore has
  // to be in place before Init to hear the first events.
  if (OnAdEvent) OnAdEvent(info);
}

void MaxAdProvider::SetAdTypeEnabled(AdType type, bool enabled) {
  switch (type) {
    case AdType::Banner: isBannerEnabled = enabled; break;
    case AdType::MREC: isMRECEnabled = enabled; break;
    case AdType::Interstitial: isInterstitialEnabled = enabled; break;
    case AdType::RewardedVideo: isRewardedVideoEnabled = enabled; break;
    case AdType::AppOpen: isAppOpenEnabled = enabled; break;
    default: break;
  }
}

bool MaxAdProvider::IsAdAvailable(AdType type) const {
  // Until the mediation SDK is up, every format counts as unavailable, whatever its flag says.
  if (!Sdk().IsInitialized()) return false;
  switch (type) {
    // For a banner the enabled flag alone decides; whether one has loaded is not checked.
    case AdType::Banner: return isBannerEnabled;
    case AdType::MREC: return isMRECEnabled && isMRECAdLoaded;
    case AdType::Interstitial:
      // Either unit is enough. The high price unit is asked only when two placements are in use,
      // which matches the choice ShowInterstitial makes between them.
      return isInterstitialEnabled &&
             ((isTwoAdsPlacementEnabled && Sdk().IsReady(AdFormat::Interstitial, interstitialHighPricePlacementID)) ||
              Sdk().IsReady(AdFormat::Interstitial, interstitialPlacementID));
    case AdType::RewardedVideo:
      return isRewardedVideoEnabled && Sdk().IsReady(AdFormat::Rewarded, rewardedVideoPlacementID);
    case AdType::AppOpen:
      // An app-open advert also has to be younger than its timeout. If it loaded at second 1000
      // and the timeout is T, it is available up to but not including second 1000 + T.
      return isAppOpenEnabled && !isShowingAppOpenAd && Sdk().IsReady(AdFormat::AppOpen, appOpenPlacementID) &&
             engine::Clock::UnixSeconds() < appOpenAdExpirationTime;
    default: return false;
  }
}

bool MaxAdProvider::AmazonUsed() const { return amazonUsed_; }

// The bool argument is ignored. The order matters: settings and placement ids first, then the
// listeners, then the SDK start, because the listeners and loads use the ids and the completion
// callback starts loading at once.
void MaxAdProvider::Init(bool) {
  Settings& settings = Settings::Instance();
  // The application id doubles as the SDK key, so it stays out of the log.
  Debug("Initializing ...");
  // The request mark is not cleared again in this code, so a second call returns here even after
  // the first has completed. That keeps the listeners from being subscribed twice.
  if (initializationRequested) {
    Debug("There is an ongoing initialization request");
    return;
  }
  initializationRequested = true;

  zandorSDKBehaviourInstance = ZandorSDKBehaviour::Instance;
  // A missing behaviour or test group is logged but does not stop initialization; the provider
  // goes on without reading the two-placement choice.
  if (!zandorSDKBehaviourInstance) {
    Error("ZandorSDKBehaviour Instance is null");
  } else if (!zandorSDKBehaviourInstance->activeTestGroupSettings) {
    Error("ActiveTestGroupSettings inside ZandorSDKBehaviour Instance is null");
  } else {
    activeTestGroupSettings = zandorSDKBehaviourInstance->activeTestGroupSettings;
    // Two placements need both the test group's consent and a configured high price id, so the
    // code that tests this flag may use that id without checking it again.
    isTwoAdsPlacementEnabled = activeTestGroupSettings->isTwoAdsPlacementEnabled &&
                               !settings.maxSettings.GetInterstitialHighPricePlacementID().empty();
  }

  // Decided once and kept, so later changes to the Amazon settings do not affect a running
  // provider. The load methods read the result through AmazonUsed.
  amazonUsed_ = settings.isAmazonEnabled && !settings.amazonSettings.AppIdAndroid.empty();
  if (amazonUsed_) {
    Debug("Initializing Amazon adapter ...");
    auto& bidding = platform::Services::Bidding();
    bidding.Initialize(settings.amazonSettings.AppIdAndroid);
    bidding.SetTestingEnabled(isAmazonTestingEnabled);
    bidding.SetLoggingEnabled(isAmazonLoggingEnabled);
    amazonBannerPlacementID = settings.amazonSettings.GetBannerPlacementID();
    amazonVideoInterstitialPlacementID = settings.amazonSettings.GetInterstitialPlacementID();
    amazonRewardedVideoPlacementID = settings.amazonSettings.GetRewardedVideoPlacementID();
    Debug("Amazon adapter initialized");
  } else {
    Debug("Amazon adapter is disabled");
  }

  const auto& max = settings.maxSettings;
  bannerPlacementID = max.GetBannerPlacementID();
  mRECPlacementID = max.GetMRECPlacementID();
  interstitialPlacementID = max.GetInterstitialPlacementID();
  interstitialHighPricePlacementID = isTwoAdsPlacementEnabled ? max.GetInterstitialHighPricePlacementID() : "";
  rewardedVideoPlacementID = max.GetRewardedVideoPlacementID();
  appOpenPlacementID = max.GetAppOpenPlacementID();

  // Subscribing before the SDK starts makes sure that no event of the first loads is missed.
  Subscribe();
  Sdk().SetSdkKey(max.GetAppID());
  // Initialization finishes later, when this object may already be gone, so the callback holds a
  // Ref and tests it before use.
  engine::Ref<MaxAdProvider> self = this;
  Sdk().Initialize([self] {
    if (self) self->OnSdkInitialized();
  });
}

// Registers one set of listeners per format. Each listener updates the loading or reward state
// first where the format has any, and then raises the matching event, so that handlers which ask
// for a new load find current flags.
void MaxAdProvider::Subscribe() {
  engine::Ref<MaxAdProvider> self = this;
  // Wraps a listener so that it runs only while the provider still exists, and hands it the
  // provider as first argument. The listeners capture nothing themselves; they must reach members
  // through p.
  auto guard = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (MaxAdProvider* p = self.get()) fn(*p, args...);
    };
  };
  platform::MediationCallbacks banner;
  banner.loaded = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    Debug("Banner ad loaded");
    // A loaded banner turns the white space on; a failed load, HideBanners and DisableBanners turn
    // it off.
    BannerWhiteSpaceHandler::SetWhiteSpaceActive(true);
    auto e = p.Event(AdType::Banner, AdEvent::Loaded);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  banner.loadFailed = guard([](MaxAdProvider& p, const std::string&, const MediationError&) {
    Debug("Failed to load banner ad");
    BannerWhiteSpaceHandler::SetWhiteSpaceActive(false);
    p.Raise(p.Event(AdType::Banner, AdEvent::FailedToLoad));
  });
  banner.revenuePaid = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    Debug("New impression data received");
    // Banners and medium rectangles have no requested placement name, so their paid events carry
    // the ad unit id instead. Interstitials and rewarded videos report the last requested name.
    auto e = p.Event(AdType::Banner, AdEvent::Paid, unit);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  Sdk().Subscribe(AdFormat::Banner, banner);

  platform::MediationCallbacks mrec;
  mrec.loaded = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    // IsAdAvailable reads this flag for medium rectangles, where it asks the SDK itself for the
    // full-screen formats.
    p.isMRECAdLoaded = true;
    Debug("MREC ad loaded");
    auto e = p.Event(AdType::MREC, AdEvent::Loaded);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  mrec.loadFailed = guard([](MaxAdProvider& p, const std::string&, const MediationError&) {
    p.isMRECAdLoaded = false;
    Debug("Failed to load MREC ad");
    p.Raise(p.Event(AdType::MREC, AdEvent::FailedToLoad));
  });
  mrec.revenuePaid = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    Debug("New impression data received");
    auto e = p.Event(AdType::MREC, AdEvent::Paid, unit);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  Sdk().Subscribe(AdFormat::MREC, mrec);

  platform::MediationCallbacks inter;
  inter.loaded = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    p.SetInterstitialLoading(unit, false);
    Debug("Interstitial ad loaded for placement  " + unit + " " + p.PlacementLabel(unit));
    auto e = p.Event(AdType::Interstitial, AdEvent::Loaded);
    e.MaxImpressionData = d;
    p.Raise(e);
    // One successful load ends the run of failures for both interstitial units, as they share the
    // counter. The next failure is reported again and waits the shortest delay.
    p.retryAttempt = 0;
  });
  inter.loadFailed = guard([](MaxAdProvider& p, const std::string& unit, const MediationError& err) {
    Debug("Failed to load interstitial ad for placement  " + unit + " " + p.PlacementLabel(unit));
    // The mark has to be cleared before the retry is due, otherwise LoadInterstitial would take
    // the unit as still loading and skip it.
    p.SetInterstitialLoading(unit, false);
    // Only the first failure of a run raises an event; ScheduleInterstitialRetry raises the
    // counter, so the following failures retry without telling the listener until a load succeeds.
    if (p.retryAttempt == 0) {
      auto e = p.Event(AdType::Interstitial, AdEvent::FailedToLoad);
      e.adError.emplace(err.message, ProviderName, p.lastRequestedInterstitialPlacementName);
      p.Raise(e);
    }
    p.ScheduleInterstitialRetry();
  });
  inter.hidden = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    // The callback is taken out of the member before it is called. It therefore runs at most once,
    // and a new ShowAd started from inside it can store its own callback without losing it.
    if (auto cb = std::exchange(p.onSuccessCallback, nullptr)) cb();
    p.SetInterstitialLoading(unit, false);
    auto e = p.Event(AdType::Interstitial, AdEvent::Closed, p.lastRequestedInterstitialPlacementName);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  inter.displayFailed =
      guard([](MaxAdProvider& p, const std::string&, const MediationError& err, const ImpressionData& d) {
        AdError error(err.message, ProviderName, p.lastRequestedInterstitialPlacementName);
        // With a fallback provider the caller's failure callback is held back here, while the
        // FailedToShow event goes out in both cases.
        if (!p.hasFallBackProvider)
          if (auto cb = std::exchange(p.onFailureCallback, nullptr)) cb(error);
        auto e = p.Event(AdType::Interstitial, AdEvent::FailedToShow, p.lastRequestedInterstitialPlacementName);
        e.adError = error;
        e.MaxImpressionData = d;
        p.Raise(e);
      });
  inter.revenuePaid = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    Debug("New impression data received");
    auto e = p.Event(AdType::Interstitial, AdEvent::Paid, p.lastRequestedInterstitialPlacementName);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  Sdk().Subscribe(AdFormat::Interstitial, inter);

  platform::MediationCallbacks rewarded;
  rewarded.loaded = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    p.shouldLoadNewRewardedVideoAd = false;
    Debug("Rewarded video ad loaded");
    auto e = p.Event(AdType::RewardedVideo, AdEvent::Loaded);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  rewarded.loadFailed = guard([](MaxAdProvider& p, const std::string&, const MediationError& err) {
    // Reopens the gate in LoadRewarded. Unlike interstitials, nothing is scheduled here, so a new
    // attempt starts only with the next load call.
    p.shouldLoadNewRewardedVideoAd = true;
    Debug("Failed to load rewarded video ad.: " + Reason(err));
    auto e = p.Event(AdType::RewardedVideo, AdEvent::FailedToLoad, p.lastRequestedRewardedVideoPlacementName);
    e.adError.emplace(Reason(err), ProviderName, p.lastRequestedRewardedVideoPlacementName);
    p.Raise(e);
  });
  rewarded.rewardReceived =
      guard([](MaxAdProvider& p, const std::string&, const ImpressionData&) { p.hasEarnedReward = true; });
  rewarded.hidden = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    p.shouldLoadNewRewardedVideoAd = true;
    auto e = p.Event(AdType::RewardedVideo, AdEvent::Closed, p.lastRequestedRewardedVideoPlacementName);
    e.MaxImpressionData = d;
    // Closing without the reward counts as a failure, and the error goes both to the caller and
    // into the Closed event. The caller's callback runs before that event is raised.
    if (p.hasEarnedReward) {
      Debug("Rewarded video closed with reward");
      if (auto cb = std::exchange(p.onSuccessCallback, nullptr)) cb();
    } else {
      Error("Rewarded video closed without reward");
      AdError error("Rewarded Video has been closed without reward", ProviderName,
                    p.lastRequestedRewardedVideoPlacementName);
      e.adError = error;
      if (auto cb = std::exchange(p.onFailureCallback, nullptr)) cb(error);
    }
    // Cleared after use so that one reward cannot pay for a second advert; ShowRewarded and the
    // displayFailed listener clear it too.
    p.hasEarnedReward = false;
    p.Raise(e);
  });
  rewarded.displayFailed =
      guard([](MaxAdProvider& p, const std::string&, const MediationError& err, const ImpressionData& d) {
        p.hasEarnedReward = false;
        p.shouldLoadNewRewardedVideoAd = true;
        Debug("Failed to show rewarded video ad: " + Reason(err));
        AdError error(Reason(err), ProviderName, p.lastRequestedRewardedVideoPlacementName);
        if (!p.hasFallBackProvider)
          if (auto cb = std::exchange(p.onFailureCallback, nullptr)) cb(error);
        auto e = p.Event(AdType::RewardedVideo, AdEvent::FailedToShow, p.lastRequestedRewardedVideoPlacementName);
        e.adError = error;
        e.MaxImpressionData = d;
        p.Raise(e);
      });
  rewarded.revenuePaid = guard([](MaxAdProvider& p, const std::string&, const ImpressionData& d) {
    Debug("New impression data received");
    auto e = p.Event(AdType::RewardedVideo, AdEvent::Paid, p.lastRequestedRewardedVideoPlacementName);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  Sdk().Subscribe(AdFormat::Rewarded, rewarded);

  // App-open listeners are registered only if the format is enabled at this point, so
  // SetAdTypeEnabled has to be called for it before Init.
  if (!isAppOpenEnabled) return;
  platform::MediationCallbacks appOpen;
  appOpen.loaded = guard([](MaxAdProvider& p, const std::string&, const ImpressionData&) {
    // The other formats were held back while the app-open advert loaded. They start now, on
    // success as on failure, so an app-open failure does not block them.
    p.LoadAllAds();
    // The advert's lifetime counts from the moment it loaded; IsAdAvailable compares the clock
    // with this value.
    p.appOpenAdExpirationTime = engine::Clock::UnixSeconds() + APPOPEN_TIMEOUT_SECONDS;
    Debug("App open ad loaded");
    p.Raise(p.Event(AdType::AppOpen, AdEvent::Loaded));
    p.TryShowAppOpen();
  });
  appOpen.loadFailed = guard([](MaxAdProvider& p, const std::string& unit, const MediationError& err) {
    p.LoadAllAds();
    Debug("Failed to load app open ad: " + Reason(err));
    auto e = p.Event(AdType::AppOpen, AdEvent::FailedToLoad, unit);
    e.adError.emplace(Reason(err), ProviderName, unit);
    p.Raise(e);
    // Finished tells the listener that the app-open step is over, whatever its outcome. It follows
    // FailedToLoad, Closed and FailedToShow, and is raised on its own when the step is skipped.
    p.Raise(p.Event(AdType::AppOpen, AdEvent::Finished, unit));
  });
  appOpen.hidden = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    if (p.isFirstSession) p.SetFirstSession(false);
    // Once an advert has been closed, TryShowAppOpen refuses another. A failed display leaves this
    // mark false, so a later attempt is still possible.
    p.hasAppOpenAdShown = true;
    p.isShowingAppOpenAd = false;
    Debug("app open ad closed");
    auto e = p.Event(AdType::AppOpen, AdEvent::Closed, unit);
    e.MaxImpressionData = d;
    p.Raise(e);
    p.Raise(p.Event(AdType::AppOpen, AdEvent::Finished, unit));
  });
  appOpen.displayFailed =
      guard([](MaxAdProvider& p, const std::string& unit, const MediationError& err, const ImpressionData& d) {
        if (p.isFirstSession) p.SetFirstSession(false);
        p.hasAppOpenAdShown = false;
        p.isShowingAppOpenAd = false;
        Debug("Failed to show app open ad: " + Reason(err));
        auto e = p.Event(AdType::AppOpen, AdEvent::FailedToShow, unit);
        e.adError.emplace(Reason(err), ProviderName, unit);
        e.MaxImpressionData = d;
        p.Raise(e);
        p.Raise(p.Event(AdType::AppOpen, AdEvent::Finished, unit));
      });
  appOpen.revenuePaid = guard([](MaxAdProvider& p, const std::string& unit, const ImpressionData& d) {
    Debug("New impression data received");
    auto e = p.Event(AdType::AppOpen, AdEvent::Paid, unit);
    e.MaxImpressionData = d;
    p.Raise(e);
  });
  Sdk().Subscribe(AdFormat::AppOpen, appOpen);
}

void MaxAdProvider::OnSdkInitialized() {
  Debug("Initialized");
  // Has to be set before LoadAppOpen is called below, because that method returns at once while it
  // is false.
  isInitialized = true;
  platform::Services::Attribution().IntegrateWithMediation();
  // With the mediation debugger on, no advert is loaded from here and no Finished event is raised.
  if (isMediationDebuggerEnabled) {
    Sdk().ShowMediationDebugger();
  } else if (isAppOpenEnabled) {
    LoadAppOpen();
  } else {
    // Without app-open adverts the step is reported as finished straight away, so a listener
    // waiting for it can continue, and the other formats load at once.
    Raise(Event(AdType::AppOpen, AdEvent::Finished, appOpenPlacementID));
    LoadAllAds();
  }
}

void MaxAdProvider::LoadAllAds() {
  if (isInterstitialEnabled) LoadInterstitial();
  if (isRewardedVideoEnabled) LoadRewarded();
  if (isBannerEnabled) LoadBanner();
  if (isMRECEnabled) LoadMREC();
}

void MaxAdProvider::LoadAd(AdType type) {
  switch (type) {
    case AdType::Banner: LoadBanner(); break;
    case AdType::MREC: LoadMREC(); break;
    case AdType::Interstitial: LoadInterstitial(); break;
    case AdType::RewardedVideo: LoadRewarded(); break;
    case AdType::AppOpen: LoadAppOpen(); break;
    default: break;
  }
}

void MaxAdProvider::ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
                           FailureCallback onFailure) {
  // One success and one failure slot serve all formats. The callbacks stay here until the hidden
  // or displayFailed listener of an interstitial or rewarded video takes them out.
  if (onSuccess) onSuccessCallback = std::move(onSuccess);
  if (onFailure) onFailureCallback = std::move(onFailure);
  switch (type) {
    case AdType::Banner: ShowBanner(); break;
    case AdType::MREC:
      if (isMRECEnabled) Sdk().ShowMRec(mRECPlacementID);
      break;
    case AdType::Interstitial: ShowInterstitial(placementName); break;
    case AdType::RewardedVideo: ShowRewarded(placementName); break;
    case AdType::AppOpen: TryShowAppOpen(); break;
    default: break;
  }
}

// --- interstitials ---------------------------------------------------------------------------

const char* MaxAdProvider::PlacementLabel(const std::string& unit) const {
  // With no high price id configured the first test fails, and every unit is labelled as normal
  // price. SetInterstitialLoading sorts units by the same rule.
  return !interstitialHighPricePlacementID.empty() && unit == interstitialHighPricePlacementID ? HighPlacementValue
                                                                                               : NormalPlacementValue;
}

void MaxAdProvider::SetInterstitialLoading(const std::string& unit, bool loading) {
  if (!interstitialHighPricePlacementID.empty() && unit == interstitialHighPricePlacementID)
    isHighPriceInterstitialAdLoadingInProgress = loading;
  else isNormalPriceInterstitialAdLoadingInProgress = loading;
}

// Treats the two units separately: each is requested only if it is neither loading nor ready.
// Repeated calls are therefore harmless, and one unit can be refilled while the other still holds
// an advert.
void MaxAdProvider::LoadInterstitial() {
  if (!isInterstitialEnabled) return;
  if (isTwoAdsPlacementEnabled && !isHighPriceInterstitialAdLoadingInProgress &&
      !Sdk().IsReady(AdFormat::Interstitial, interstitialHighPricePlacementID))
    RequestInterstitialUnit(interstitialHighPricePlacementID);
  if (!interstitialPlacementID.empty() && !isNormalPriceInterstitialAdLoadingInProgress &&
      !Sdk().IsReady(AdFormat::Interstitial, interstitialPlacementID))
    RequestInterstitialUnit(interstitialPlacementID);
}

void MaxAdProvider::RequestInterstitialUnit(const std::string& unit) {
  // Only the first interstitial request goes through Amazon. With two placements LoadInterstitial
  // asks for the high price unit first, so if that unit needs loading it gets the bid and the
  // normal one goes straight to mediation.
  if (AmazonUsed() && isFirstAmazonVideoInterstitialRequest && !Sdk().IsReady(AdFormat::Interstitial, unit)) {
    isFirstAmazonVideoInterstitialRequest = false;
    Debug("Sending a Video interstitial request to Amazon ...");
    amazonVideoInterstitialRequest = platform::Services::Bidding().CreateVideoRequest(
        AmazonVideoWidth, AmazonVideoHeight, amazonVideoInterstitialPlacementID);
    engine::Ref<MaxAdProvider> self = this;
    // Both outcomes end in the mediation load, with either the response or the failure message
    // attached to the unit beforehand. An Amazon failure thus delays the advert but does not
    // cancel it. The unit is captured by value because the answer can arrive after this method has
    // returned.
    amazonVideoInterstitialRequest->SetListeners(
        [self, unit](const std::string& response) {
          if (!self) return;
          self->Sdk().SetLocalExtraParameter(AdFormat::Interstitial, unit, AmazonSuccessExtraParameterKey, response);
          self->MediationLoadInterstitial(unit);
        },
        [self, unit](const std::string& message) {
          if (!self) return;
          Debug("Amazon Video interstitial request failed: " + message);
          self->Sdk().SetLocalExtraParameter(AdFormat::Interstitial, unit, AmazonFailureExtraParameterKey, message);
          self->MediationLoadInterstitial(unit);
        });
    // The loading mark goes up now so that no second request for the unit starts meanwhile.
    SetInterstitialLoading(unit, true);
    amazonVideoInterstitialRequest->Load();
    return;
  }
  MediationLoadInterstitial(unit);
}

void MaxAdProvider::MediationLoadInterstitial(const std::string& unit) {
  if (Sdk().IsReady(AdFormat::Interstitial, unit)) return;
  // Set here as well, because requests that skip Amazon arrive without the mark. The loaded and
  // loadFailed listeners take it down.
  SetInterstitialLoading(unit, true);
  Debug("Loading interstitial ad for placement  = " + unit + " " + PlacementLabel(unit));
  Sdk().Load(AdFormat::Interstitial, unit);
}

void MaxAdProvider::ScheduleInterstitialRetry() {
  ++retryAttempt;
  // The wait doubles with each failure in a row: the counter is raised first, so the first wait is
  // 2^1 = 2 seconds, the second 4, the third 8, until RetryCap limits the exponent.
  const double delay = std::pow(2.0, std::min(RetryCap, retryAttempt));
  Error(fmt::format("Invoking Interstitial After  {}  Seconds", delay));
  // Only the newest timer may act. If both units fail one after the other, the first sets a 2
  // second timer and the second a 4 second one; the first then finds a different generation and
  // does nothing. One timer is enough, since LoadInterstitial covers both units.
  const uint64_t generation = ++retryGeneration_;  // any earlier pending retry is void from here on
  engine::Ref<MaxAdProvider> self = this;
  engine::MainThread::PostAfter(static_cast<float>(delay), [self, generation] {
    if (self && self->retryGeneration_ == generation) self->LoadInterstitial();
  });
}

void MaxAdProvider::ShowInterstitial(const std::string& placement) {
  if (!isInterstitialEnabled) return;
  // Stored before the SDK is asked to show, since the later hidden, displayFailed and paid
  // listeners report this name.
  lastRequestedInterstitialPlacementName = placement;
  const std::string unit =
      isTwoAdsPlacementEnabled && Sdk().IsReady(AdFormat::Interstitial, interstitialHighPricePlacementID)
          ? interstitialHighPricePlacementID
          : interstitialPlacementID;
  Debug("Showing interstitial ad for placement  " + unit);
  // This event carries the chosen ad unit id, not the caller's placement name.
  Raise(Event(AdType::Interstitial, AdEvent::RequestedToShow, unit));
  Sdk().Show(AdFormat::Interstitial, unit);
}

// --- rewarded videos -------------------------------------------------------------------------

void MaxAdProvider::LoadRewarded() {
  if (!isRewardedVideoEnabled) return;
  // The flag is false while a video is loading and also once it has loaded, so this returns in
  // both cases. A show, a close or a failure sets it again.
  if (!shouldLoadNewRewardedVideoAd) {
    Debug("There is an ongoing load request for rewarded videos");
    return;
  }
  // Cleared before the Amazon request, so the time spent waiting for the bid also counts as
  // loading.
  shouldLoadNewRewardedVideoAd = false;
  if (AmazonUsed() && !amazonRewardedVideoPlacementID.empty() && isFirstAmazonRewardedVideoRequest) {
    // Only the first rewarded load asks Amazon; later ones go directly to mediation. Both answers
    // below lead to the mediation load, so a failed bid does not leave the flag cleared with no
    // load under way.
    isFirstAmazonRewardedVideoRequest = false;
    Debug("Sending a rewarded video request to Amazon ...");
    amazonRewardedVideoRequest = platform::Services::Bidding().CreateVideoRequest(AmazonVideoWidth, AmazonVideoHeight,
                                                                                  amazonRewardedVideoPlacementID);
    engine::Ref<MaxAdProvider> self = this;
    amazonRewardedVideoRequest->SetListeners(
        [self](const std::string& response) {
          if (!self) return;
          Debug("Amazon rewarded video request succeeded");
          self->Sdk().SetLocalExtraParameter(AdFormat::Rewarded, self->rewardedVideoPlacementID,
                                             AmazonSuccessExtraParameterKey, response);
          self->Sdk().Load(AdFormat::Rewarded, self->rewardedVideoPlacementID);
        },
        [self](const std::string& message) {
          if (!self) return;
          Debug(" Amazon rewarded video request failed: " + message);
          self->Sdk().SetLocalExtraParameter(AdFormat::Rewarded, self->rewardedVideoPlacementID,
                                             AmazonFailureExtraParameterKey, message);
          self->Sdk().Load(AdFormat::Rewarded, self->rewardedVideoPlacementID);
        });
    amazonRewardedVideoRequest->Load();
    return;
  }
  Debug("Loading rewarded video ad...");
  Sdk().Load(AdFormat::Rewarded, rewardedVideoPlacementID);
}

void MaxAdProvider::ShowRewarded(const std::string& placement) {
  if (!isRewardedVideoEnabled) return;
  // Discards a reward left from an earlier video, so that only one earned during this show counts.
  hasEarnedReward = false;
  lastRequestedRewardedVideoPlacementName = placement;
  // The loaded video is about to be used up, so a new load is allowed from here on.
  shouldLoadNewRewardedVideoAd = true;
  Debug("Showing rewarded video ad...");
  Raise(Event(AdType::RewardedVideo, AdEvent::RequestedToShow, placement));
  Sdk().Show(AdFormat::Rewarded, rewardedVideoPlacementID);
}

// --- banners and medium rectangles -----------------------------------------------------------

void MaxAdProvider::LoadBanner() {
  if (!isBannerEnabled) return;
  engine::Ref<MaxAdProvider> self = this;
  // Shared by the direct path and both Amazon answers. It creates the banner and shows it at once,
  // so loading a banner also puts it on screen; ShowBanner is needed only after hiding it.
  auto mediationBanner = [self] {
    if (!self) return;
    Debug("Loading banner ad...");
    auto& sdk = self->Sdk();
    sdk.CreateBanner(self->bannerPlacementID);
    sdk.SetBannerBackgroundColor(self->bannerPlacementID, engine::Color(1, 1, 1, 1));
    sdk.ShowBanner(self->bannerPlacementID);
  };
  if (AmazonUsed() && !amazonBannerPlacementID.empty()) {
    // Unlike the video formats, each banner load asks Amazon again, so the previous request is
    // released before its replacement is stored.
    if (amazonBannerRequest) amazonBannerRequest->Release();
    amazonBannerRequest = platform::Services::Bidding().CreateBannerRequest(AmazonBannerWidth, AmazonBannerHeight,
                                                                            amazonBannerPlacementID);
    Debug(" Sending a banner request to Amazon ...");
    amazonBannerRequest->SetListeners(
        [self, mediationBanner](const std::string& response) {
          if (!self) return;
          Debug(" Amazon banner request succeeded");
          self->Sdk().SetLocalExtraParameter(AdFormat::Banner, self->bannerPlacementID, AmazonSuccessExtraParameterKey,
                                             response);
          mediationBanner();
        },
        [self, mediationBanner](const std::string& message) {
          if (!self) return;
          Debug(" Amazon banner request failed: " + message);
          self->Sdk().SetLocalExtraParameter(AdFormat::Banner, self->bannerPlacementID, AmazonFailureExtraParameterKey,
                                             message);
          mediationBanner();
        });
    amazonBannerRequest->Load();
    return;
  }
  mediationBanner();
}

void MaxAdProvider::ShowBanner() {
  if (!isBannerEnabled) return;
  Debug("Showing banner ad...");
  Sdk().ShowBanner(bannerPlacementID);
}

void MaxAdProvider::HideBanners() {
  Debug("Hiding banner ad ...");
  if (!isBannerEnabled) return;
  Sdk().HideBanner(bannerPlacementID);
  BannerWhiteSpaceHandler::SetWhiteSpaceActive(false);
  Debug("Banner ad is hidden now");
}

void MaxAdProvider::DisableBanners() {
  Debug("Disabling banner ad ...");
  // Does nothing once the format is switched off, so DisableBanners has to be called before
  // SetAdTypeEnabled turns banners off. The flag itself stays set, and a later LoadBanner can
  // create the banner again.
  if (!isBannerEnabled) return;
  Sdk().HideBanner(bannerPlacementID);
  Sdk().DestroyBanner(bannerPlacementID);
  BannerWhiteSpaceHandler::SetWhiteSpaceActive(false);
  Debug("Banner ad disabled");
}

void MaxAdProvider::LoadMREC() {
  if (!isMRECEnabled) return;
  Debug("Loading MREC ad...");
  // The position is read from the settings at creation. Unlike a banner, the medium rectangle is
  // not shown here; ShowAd does that.
  Sdk().CreateMRec(mRECPlacementID, Settings::Instance().mRECPosition);
}

void MaxAdProvider::HideMRECs() {
  Debug("Hiding MREC ad ...");
  if (!isMRECEnabled) return;
  Sdk().HideMRec(mRECPlacementID);
  Debug("MREC ad is hidden now");
}

void MaxAdProvider::DisableMRECs() {
  Debug("Disabling MREC ad ...");
  if (!isMRECEnabled) return;
  Sdk().HideMRec(mRECPlacementID);
  Sdk().DestroyMRec(mRECPlacementID);
  Debug("MREC ad disabled");
}

// --- app-open adverts ------------------------------------------------------------------------

void MaxAdProvider::LoadAppOpen() {
  if (!isInitialized || !isAppOpenEnabled) return;
  // The first session skips the app-open advert: the step is reported as finished, the other
  // formats start, and the flag is cleared and saved so that the next run loads one.
  if (isFirstSession) {
    Debug("App open ad finish callback triggered on first session earlier for faster level loading");
    Raise(Event(AdType::AppOpen, AdEvent::Finished, appOpenPlacementID));
    LoadAllAds();
    SetFirstSession(false);
    return;
  }
  Debug("Loading app open ad...");
  Sdk().Load(AdFormat::AppOpen, appOpenPlacementID);
}

void MaxAdProvider::TryShowAppOpen() {
  // Refuses while an advert is on screen or after one has been closed. Readiness and expiry are
  // not tested here; IsAdAvailable does that.
  if (!isAppOpenEnabled || isShowingAppOpenAd || hasAppOpenAdShown) return;
  if (isFirstSession) {
    SetFirstSession(false);
    Debug("Not showing app opn ad on first session");
    return;
  }
  // Set before the SDK call so that a second attempt is refused meanwhile. The hidden and
  // displayFailed listeners clear it.
  isShowingAppOpenAd = true;
  Debug("Showing app open ad...");
  Sdk().Show(AdFormat::AppOpen, appOpenPlacementID);
}

}  // namespace Zandor::Monetization::Ads
