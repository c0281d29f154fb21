/*
 * Routes each ad request to the main provider registered for its type and turns to the fallback
 * when the main one has nothing ready. Providers answer later through HandleMainAdEvent and
 * HandleFallbackAdEvent, which update isShowingAd_, pass events to the outgoing callbacks and to
 * attribution, and start the next load. Providers have to be added before Initialize, since that
 * call walks the registered ones. The first paid revenue of a type is kept in the preferences,
 * where the mere presence of the key means that the first impression has already happened.
 */
#include "sdk/core/AdManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

#include "engine/io/PreferenceStore.h"
#include "platform/Services.h"
#include "sdk/core/NumberText.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace Zandor::Monetization::Ads {
namespace {
void Debug(const std::string& m) { LogDebug(AdManager::kProvider, m); }

// Invariant-culture parse of the whole text; none for anything else.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  // The two pointers close in on the trimmed text, so " +1.5 " is reduced to "1.5" before it is
  // converted.
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(*b))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(e[-1]))) --e;
  if (b < e && *b == '+') ++b;
  // Without this exit, empty or blank text would pass as 0: strtod would consume nothing and the
  // end check below would still hold.
  if (b == e) return std::nullopt;
  // strtod is locale-bound; the engine never changes the C locale from "C", so "." is the point.
  std::string s(b, e);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // A partial read is refused: for "1.5abc" strtod stops at the "a", so the result is none rather
  // than 1.5.
  if (end != s.c_str() + s.size()) return std::nullopt;
  return static_cast<T>(v);
}

}  // namespace

// The names are part of the stored preference keys, for example
// "ZandorFirstAdImpressionRevenue_Interstitial". Changing one would cut the type off from its
// saved revenue and make its next paid impression count as the first again.
const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::None: return "None";
    case AdType::Banner: return "Banner";
    case AdType::MREC: return "MREC";
    case AdType::Interstitial: return "Interstitial";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::AppOpen: return "AppOpen";
    case AdType::RewardedInterstitial: return "RewardedInterstitial";
    case AdType::Native: return "Native";
    case AdType::CollapsibleBanner: return "CollapsibleBanner";
  }
  return "None";
}

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::FailedToLoad: return "FailedToLoad";
    case AdEvent::FailedToShow: return "FailedToShow";
    case AdEvent::Closed: return "Closed";
    case AdEvent::Rewarded: return "Rewarded";
    case AdEvent::Paid: return "Paid";
    case AdEvent::Clicked: return "Clicked";
    case AdEvent::Finished: return "Finished";
    case AdEvent::RequestedToShow: return "RequestedToShow";
  }
  // Reached only by a value outside the enum, which is then reported as "Loaded".
  return "Loaded";
}

// Checks the stored texts but keeps no number from them; GetFirstAdRevenueForType reads the
// preference again on each call.
void AdManager::OnCreate() {
  for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo}) {
    const std::string key = FirstRevenueKey(type);
    if (!engine::Preferences::HasKey(key)) {
      Debug("There is no saved impression revenue in local storage for " + key);
      continue;
    }
    const std::string value = engine::Preferences::GetString(key);
    if (!ParseNumber<double>(value)) {
      LogError(kProvider, "Failed to parse and load first impression revenue for " + key + " - " + value);
      // The broken entry has to go, because IsFirstImpression looks only at whether the key
      // exists. Left in place, it would keep a real first impression from being recorded.
      engine::Preferences::DeleteKey(key);
      engine::Preferences::Save();
      Debug("First impression data has been reset for " + key);
      continue;
    }
    Debug("Loaded first ad impression revenue from local for  " + key + " - " + value);
  }
}

// Gives null for an unregistered type. Stored pointers are never null, since AddAdProvider turns
// null away, so loops over the map can use them directly.
IAdProvider* AdManager::Main(AdType type) const {
  auto it = mainAdProviders.find(type);
  return it == mainAdProviders.end() ? nullptr : it->second;
}
IAdProvider* AdManager::Fallback(AdType type) const {
  auto it = fallbackAdProviders.find(type);
  return it == fallbackAdProviders.end() ? nullptr : it->second;
}

// Enables the type before Init can run, so the provider knows by then what to serve. The handlers
// capture this manager, which therefore has to stay alive as long as a provider can send events.
void AdManager::AddAdProvider(AdType type, IAdProvider* provider, IAdProvider* fallback) {
  if (!provider) return;
  mainAdProviders[type] = provider;
  provider->SetAdTypeEnabled(type, true);
  provider->SetOnAdEvent([this](const AdEventInfo& e) { HandleMainAdEvent(e); });
  if (!fallback) return;
  // This mark belongs to the whole provider, not to one type. A provider with a fallback for
  // interstitials only also answers true for rewarded videos, so callers still have to test
  // Fallback(type) for null.
  provider->SetHasFallbackProvider(true);
  fallbackAdProviders[type] = fallback;
  fallback->SetAdTypeEnabled(type, true);
  fallback->SetOnAdEvent([this](const AdEventInfo& e) { HandleFallbackAdEvent(e); });
}

void AdManager::Initialize(bool isAdQualitySDKEnabled) {
  if (mainAdProviders.empty()) {
    // With no provider there is nobody to send the app-open Finished event, so the wait is ended
    // here with null.
    if (OnAppOpenFinished) OnAppOpenFinished(nullptr);
    return;
  }
  for (auto& [type, provider] : mainAdProviders) {
    provider->Init(isAdQualitySDKEnabled);
    if (IAdProvider* fb = Fallback(type)) fb->Init(isAdQualitySDKEnabled);
  }
}

bool AdManager::IsAdAvailable(AdType type) const {
  IAdProvider* main = Main(type);
  if (!main) return false;
  if (main->IsAdAvailable(type)) return true;
  if (IAdProvider* fb = Fallback(type)) return fb->IsAdAvailable(type);
  return false;
}

void AdManager::LoadAd(AdType type) {
  IAdProvider* main = Main(type);
  if (!main) return;
  if (main->IsAdAvailable(type)) {
    Debug("There is an available ad from main provider! No need to load new one");
    return;
  }
  // Both providers are asked in the same call; the fallback does not wait for the main one to
  // fail, so it may already be ready when a show needs it.
  main->LoadAd(type);
  IAdProvider* fb = Fallback(type);
  if (main->HasFallBackProvider() && fb) {
    if (fb->IsAdAvailable(type)) Debug("There is an available ad from fallback provider! No need to load new one");
    else fb->LoadAd(type);
  }
}

// The flag is cleared before the callback runs, so a callback that starts another show does not
// have its new flag wiped afterwards.
void AdManager::Fail(const FailureCallback& onFailure, const AdError& error) {
  isShowingAd_ = false;
  if (onFailure) onFailure(error);
}

void AdManager::ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
                       FailureCallback onFailure) {
  // Kept as well as passed on, because a failed show is reported by a later event and
  // HandleFailedToShow then needs the callbacks for the fallback.
  if (onSuccess) successCallback = onSuccess;
  if (onFailure) failureCallback = onFailure;
  IAdProvider* main = Main(type);
  if (!main) {
    Fail(onFailure, AdError("There is no provider for the requested ad type", "", placementName));
    return;
  }
  if (main->IsAdAvailable(type)) {
    // Set before the call, so that an event sent from inside ShowAd can clear the flag and have
    // the last word.
    isShowingAd_ = true;
    main->ShowAd(type, placementName, onSuccess, onFailure);
    return;
  }
  std::optional<AdError> error;
  if (main->HasFallBackProvider()) {
    IAdProvider* fb = Fallback(type);
    if (!fb) {
      Fail(onFailure, AdError("There is no fallback provider for the requested ad type too", "", placementName));
      return;
    }
    if (fb->IsAdAvailable(type)) {
      isShowingAd_ = true;
      fb->ShowAd(type, placementName, onSuccess, onFailure);
      return;
    }
    // The error names the provider that was asked last: the fallback where one is configured,
    // otherwise the main one.
    error.emplace("Ad is not available for fallback provider", fb->GetProviderName(), placementName);
  } else {
    error.emplace("Ad is not available for main provider", main->GetProviderName(), placementName);
  }
  Fail(onFailure, *error);
  // Nothing was ready, so a load is started for the next request; the current one has already been
  // answered with a failure.
  LoadAd(type);
}

// Goes straight to the main provider, without an availability check, a fallback or callbacks, and
// leaves isShowingAd_ alone because a banner does not take over the screen.
void AdManager::ShowBanners() {
  if (IAdProvider* p = Main(AdType::Banner)) p->ShowAd(AdType::Banner, "", nullptr, nullptr);
}
void AdManager::ShowMRECs() {
  if (IAdProvider* p = Main(AdType::MREC)) p->ShowAd(AdType::MREC, "", nullptr, nullptr);
}

// Calls the same method on the main provider and, where configured, on its fallback. It declares
// locals and returns from the enclosing function, so it can serve only as a whole void function
// body.
#define ZANDOR_BOTH(type, call)   \
  IAdProvider* main = Main(type); \
  if (!main) return;              \
  main->call();                   \
  if (IAdProvider* fb = Fallback(type); fb && main->HasFallBackProvider()) fb->call();

void AdManager::HideBanners() { ZANDOR_BOTH(AdType::Banner, HideBanners) }
void AdManager::DisableBanners() { ZANDOR_BOTH(AdType::Banner, DisableBanners) }
void AdManager::HideMRECs() { ZANDOR_BOTH(AdType::MREC, HideMRECs) }
void AdManager::DisbleMRECs() { ZANDOR_BOTH(AdType::MREC, DisableMRECs) }
#undef ZANDOR_BOTH

void AdManager::SetUserAttributionData(const UserAttributionData& data) {
  for (auto& [type, provider] : mainAdProviders) {
    provider->SetAttributionData(data);
    if (IAdProvider* fb = Fallback(type)) fb->SetAttributionData(data);
  }
}

float AdManager::GetFirstAdRevenueForType(AdType type) {
  const std::string key = FirstRevenueKey(type);
  if (!engine::Preferences::HasKey(key)) return 0.0f;
  return ParseNumber<float>(engine::Preferences::GetString(key)).value_or(0.0f);
}

void AdManager::SendAdEvent(const AdEventInfo& info, bool sdkFailure) const {
  // Without an attribution manager instance the event is dropped.
  if (auto* jt = JustTrackIntegration::ZandorJustTrackManager::TryInstance()) jt->LogAdEvent(info, sdkFailure);
}

void AdManager::HandleMainAdEvent(const AdEventInfo& info) {
  switch (info.adEvent) {
    case AdEvent::Loaded:
      if (info.adType == AdType::None || info.adType == AdType::AppOpen) return;
      if (OnLoad) OnLoad(info);
      // A loaded banner reaches OnLoad but is not sent to attribution.
      if (info.adType != AdType::Banner) SendAdEvent(info);
      return;
    case AdEvent::FailedToLoad: SendAdEvent(info); return;
    case AdEvent::FailedToShow: HandleFailedToShow(info); return;
    case AdEvent::Closed:
      isShowingAd_ = false;
      // Only these two full-screen types are reported, reloaded and restart the interstitial
      // clock; closing another type just clears the flag.
      if (info.adType == AdType::Interstitial || info.adType == AdType::RewardedVideo) {
        SendAdEvent(info);
        LoadAd(info.adType);
        ZandorSDKBehaviour::ResetInterstitialTime();
      }
      return;
    case AdEvent::Paid: HandlePaid(info); return;
    case AdEvent::Finished:
      if (info.adType == AdType::AppOpen && OnAppOpenFinished) OnAppOpenFinished(&info);
      return;
    default: return;  // the request event is sent by the facade
  }
}

void AdManager::HandleFallbackAdEvent(const AdEventInfo& info) {
  switch (info.adEvent) {
    case AdEvent::Loaded:
    case AdEvent::FailedToLoad:
    case AdEvent::Closed:
    case AdEvent::Paid: HandleMainAdEvent(info); return;
    // Handled apart from the main path, because HandleFailedToShow would offer the same request to
    // the fallback again.
    case AdEvent::FailedToShow: isShowingAd_ = false; return;
    default: return;
  }
}

// Tries the fallback when the main provider could not show. If the fallback is ready, it takes
// over with the kept callbacks and nothing is reloaded; otherwise the failure is reported and a
// load follows.
void AdManager::HandleFailedToShow(const AdEventInfo& info) {
  isShowingAd_ = false;
  if (info.adType == AdType::AppOpen) return;
  IAdProvider* main = Main(info.adType);
  if (main && main->HasFallBackProvider()) {
    IAdProvider* fb = Fallback(info.adType);
    if (fb && fb->IsAdAvailable(info.adType)) {
      isShowingAd_ = true;
      fb->ShowAd(info.adType, info.PlacementName, successCallback, failureCallback);
      return;
    }
    if (failureCallback) {
      // Taken out of the member before it runs, so it runs once and a ShowAd made inside it can
      // store a new callback that is not cleared afterwards.
      auto cb = std::move(failureCallback);
      failureCallback = nullptr;
      cb(AdError("Ad is not available for fallback provider", fb ? fb->GetProviderName() : "", info.PlacementName));
    }
  } else {
    // A provider without a fallback calls the caller's failure callback itself, so only
    // attribution is left to tell.
    SendAdEvent(info);
  }
  LoadAd(info.adType);
}

// Revenue of 0 does not count. With payments of 0, 0.02 and 0.05, the second is the first
// impression and the third finds the key present.
bool AdManager::IsFirstImpression(const AdEventInfo& info) const {
  return info.MaxImpressionData && info.MaxImpressionData->revenue > 0 &&
         !engine::Preferences::HasKey(FirstRevenueKey(info.adType));
}

void AdManager::HandlePaid(const AdEventInfo& info) {
  if (!info.MaxImpressionData) return;
  AdEventInfo e = info;
  // Decided before the key is written and before OnPaid, so the listener sees the right mark.
  e.IsFirstAdImpression = IsFirstImpression(info);
  if (OnPaid) OnPaid(e);
  // Tested again after OnPaid, so a key stored meanwhile is not overwritten. App-open revenue
  // reaches OnPaid but is never stored.
  if (e.adType == AdType::AppOpen || !IsFirstImpression(e)) return;
  const std::string key = FirstRevenueKey(e.adType);
  const std::string value = NumberText::G17(e.MaxImpressionData->revenue);
  engine::Preferences::SetString(key, value);
  // Saved before OnFirstAdImpression, so a listener that calls GetFirstAdRevenueForType already
  // gets this value.
  engine::Preferences::Save();
  if (OnFirstAdImpression) OnFirstAdImpression(e);
  Debug("Saved first ad impression revenue to local for " + key + " - " + value);
}

void AdManager::OnPause(bool paused) {
  // Acts only on resume with the flag still set, meaning that no close or failure event has
  // cleared it. Left set, it would go on reporting an advert on screen.
  if (paused || !isShowingAd_) return;
  isShowingAd_ = false;
  Debug("Rewarded video ad closed unexpectedly, reseting IsShowingAd flag");
  LoadAd(AdType::RewardedVideo);
}

void ZandorGoogleConsentManager::ShowConsentForm(std::function<void()> onCompleted) {
  constexpr const char* kConsent = "ZandorGoogleConsentManager";
  LogDebug(kConsent, "Loading and displaying consent form");
  // The callback is captured by value because the consent answer may arrive after this function
  // has returned.
  platform::Services::Mediation().ShowConsentFlowForExistingUser([onCompleted](std::optional<std::string> error) {
    if (error) LogError(kConsent, "Failed to update consent:  " + *error);
    else LogDebug(kConsent, "Consent info updated successfully");
    if (onCompleted) onCompleted();
  });
}

}  // namespace Zandor::Monetization::Ads
