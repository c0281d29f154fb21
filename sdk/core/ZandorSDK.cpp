/*
 * Gives a game static calls that forward to the SDK's long-lived objects, holding no state of its
 * own apart from one saved level number. Each call looks its target up afresh and falls back to a
 * neutral result or does nothing when the target is absent, so call order is forgiving. The real
 * logic sits in the ad path: a show request is reported, checked for an advert on screen, paced if
 * it is an interstitial, checked for availability, then handed to the ad manager. Pacing,
 * availability and the grace-period switch all work on the test group record that the behaviour
 * points to.
 */
#include "sdk/core/ZandorSDK.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "sdk/config/ZandorFirebaseManager.h"
#include "sdk/core/ZandorFacebookManager.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"
#include "sdk/services/SdkServices.h"

namespace Zandor {
namespace {
using namespace ::Zandor::Monetization::Ads;
using FirebaseIntegration::ZandorFirebaseManager;
using JustTrackIntegration::ZandorJustTrackManager;
using Runtime::FacebookIntegeration::ZandorFacebookManager;
constexpr const char* kProvider = "ZandorSDK";
// Saved on the device between runs: under a changed key the stored level would read back as 0.
constexpr const char* kLastLevelKey = "LastLevelStartIndexReceived";

// Null until the behaviour exists, so callers test the result each time and do not cache it.
ZandorSDKBehaviour* B() { return ZandorSDKBehaviour::Instance; }
AdManager* Ads() { return B() ? B()->adManager : nullptr; }
// Unscaled time keeps the ad pacing running while the game slows or stops its time scale.
float Now() { return static_cast<float>(engine::Time::unscaledTime()); }

// A true result also proves that the behaviour, its ad manager and its active record are non-null;
// ShowInterstitial, ShowRewardedVideo and ShowMRECs dereference them on the strength of it. It
// reads the record pointer directly and does not choose one, so every type counts as off until a
// record has been chosen.
bool TypeOn(AdType type) {
  auto* b = B();
  if (!b || !b->activeTestGroupSettings || !b->adManager) return false;
  const auto& g = *b->activeTestGroupSettings;
  // The last branch is a catch-all: a type not named above it follows the banner switch, so a new
  // AdType needs its own case here.
  const bool on = type == AdType::Interstitial    ? g.isInterstitialEnabled
                  : type == AdType::RewardedVideo ? g.isRewardedVideoEnabled
                  : type == AdType::AppOpen       ? g.isAppOpenEnabled
                  : type == AdType::MREC          ? g.isMRECEnabled
                                                  : g.isBannerEnabled;
  return on && b->adManager->IsAdAvailable(type);
}

// The level is saved before the behaviour is looked up, so a start is remembered even when there
// is no SDK to report it. Fail and Complete leave the saved level alone.
void Progression(BasicGameProgressionAction action, int levelID, const std::string& name, const std::string& progress) {
  if (action == BasicGameProgressionAction::Start) ZandorSDK::SetLastLevelStartIndexReceived(levelID);
  if (auto* b = B()) b->TrackLevelProgression(action, levelID, name, progress);
}

// The event is sent before the address is checked, so it counts the tap and not a page that
// opened.
void OpenPage(const std::string& url, const char* eventName) {
  ZandorSDK::Tracking::TrackEvent(eventName);
  if (!ZandorSDK::Compliance::IsValidURL(url)) {
    LogError(kProvider, "Invalid URL provided");
    return;
  }
  engine::Application::OpenURL(url);
}
}  // namespace

int ZandorSDK::ActiveTestGroupIndex() { return B() ? B()->ActiveTestGroupID : 0; }

// The choice is stored in the behaviour's shared field, so TypeOn sees it from then on. The field
// is filled here only while null: once set, a change of ActiveTestGroupID alone does not make this
// method pick another record.
ZandorJusttrackTestGroupSettings* ZandorSDK::ActiveTestGroupSettings() {
  auto* b = B();
  if (!b) return nullptr;
  if (!b->activeTestGroupSettings)
    b->activeTestGroupSettings = &Settings::Instance().GetTestGroupSettings(b->ActiveTestGroupID);
  return b->activeTestGroupSettings;
}

int ZandorSDK::LastLevelStartIndexReceived() { return engine::Preferences::GetInt(kLastLevelKey, 0); }
void ZandorSDK::SetLastLevelStartIndexReceived(int level) {
  engine::Preferences::SetInt(kLastLevelKey, level);
  engine::Preferences::Save();
}
void ZandorSDK::Log(const std::string& provider, const std::string& message, AdLogType type) {
  ZandorLogger::Log(provider, message, type);
}

// --- Tracking ---------------------------------------------------------------------------------

void ZandorSDK::Tracking::TrackLevelStart(int id, const std::string& n, const std::string& p) {
  Progression(BasicGameProgressionAction::Start, id, n, p);
}
void ZandorSDK::Tracking::TrackLevelFail(int id, const std::string& n, const std::string& p) {
  Progression(BasicGameProgressionAction::Fail, id, n, p);
}
void ZandorSDK::Tracking::TrackLevelComplete(int id, const std::string& n, const std::string& p) {
  Progression(BasicGameProgressionAction::Complete, id, n, p);
}
void ZandorSDK::Tracking::TrackCustomProgression(const ZandorCustomProgressionEvent& event,
                                                 std::optional<double> duration) {
  if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogCustomProgressionEvent(&event, duration);
}
void ZandorSDK::Tracking::TrackEvent(const std::string& eventName) {
  if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogEvent(eventName);
}
void ZandorSDK::Tracking::TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& dimensions,
                                     std::optional<double> duration) {
  if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogEvent(eventName, &dimensions, duration);
}
// An accepted event goes on through the overload with dimensions, so both forms are published the
// same way.
void ZandorSDK::Tracking::TrackEvent(const ZandorCustomInGameEvent* event, std::optional<double> duration) {
  if (!event || event->EventName.empty()) return;
  TrackEvent(event->EventName, event->GetDimensions(), duration);
}
void ZandorSDK::Tracking::LogLevelProgressionAppEventToFacebook(const std::string& progress, int level) {
  if (auto* fb = ZandorFacebookManager::TryInstance()) fb->LogLevelProgressionEvent(progress, level);
}

// --- Monetization -----------------------------------------------------------------------------

engine::Signal<int>& ZandorSDK::Monetization::OnTestGroupFound() { return ZandorSDKBehaviour::OnTestGroupFound(); }
engine::Signal<bool>& ZandorSDK::Monetization::OnFirebaseInitialized() {
  return ZandorSDKBehaviour::OnFirebaseInitialized();
}
engine::Signal<const std::string&>& ZandorSDK::Monetization::OnFirebaseInstallationTokenReceived() {
  return ZandorSDKBehaviour::OnFirebaseInstallationTokenReceived();
}
engine::Signal<const RemoteConfigParameters*>& ZandorSDK::Monetization::OnFirebaseRemoteConfigFetched() {
  return ZandorSDKBehaviour::OnFirebaseRemoteConfigFetched();
}
engine::Signal<bool>& ZandorSDK::Monetization::OnCooldownProcessingCompleted() {
  return ZandorSDKBehaviour::OnCooldownProcessingCompleted();
}
engine::Signal<const std::vector<UserSegmentationInfo>&>& ZandorSDK::Monetization::OnActiveUserSegmentsFound() {
  return ZandorSDKBehaviour::OnActiveUserSegmentsFound();
}
engine::Signal<const std::string&>& ZandorSDK::Monetization::OnFirebaseTokenReceived() {
  return ZandorFirebaseManager::OnFirebaseTokenReceived();
}
engine::Signal<const platform::MessagingMessage&>& ZandorSDK::Monetization::OnFirebaseMessageReceived() {
  return ZandorFirebaseManager::OnFirebaseMessageReceived();
}

bool ZandorSDK::Monetization::IsInterstitialAvailable() { return TypeOn(AdType::Interstitial); }
bool ZandorSDK::Monetization::IsRewardedVideoAvailable() { return TypeOn(AdType::RewardedVideo); }
bool ZandorSDK::Monetization::IsAppOpenAvailable() { return TypeOn(AdType::AppOpen); }

// The checks run from cheapest refusal to actual show, and each refusal returns, so one call gives
// at most one outcome. The request is logged before any of them, so refused requests are counted
// too.
void ZandorSDK::Monetization::ShowInterstitial(const std::string& placementName, SuccessCallback onSuccess,
                                               FailureCallback onFailure, bool ignoreInterval) {
  LogAdRequestEvent(AdType::Interstitial, placementName);
  auto* b = B();
  if (!b) return;
  if (b->adManager && b->adManager->IsShowingAd()) {
    AdError error("There is an ad on the screen", "", placementName);
    if (onFailure) onFailure(error);
    LogAdShowFailedEvent(AdType::Interstitial, placementName, error);
    return;
  }
  // Set only after the on-screen check, so a refused second request does not overwrite the
  // placement of the advert being shown.
  ZandorSDKBehaviour::activeInterstitialVideoPlacementName = placementName;
  // Both clocks must have run out. With a last close at 100 s, a grace period of 60 and a cooldown
  // of 30, a request at 140 is refused and one at 161 passes; with the grace period off, 131 is
  // enough. IsGracePeriodExpired also chooses the active record if there is none yet, which the
  // availability check below depends on; `ignoreInterval` skips that step.
  if (!ignoreInterval && !(IsGracePeriodExpired() && IsInterstitialCooldownReady())) {
    AdError error("Cooldown is not ready yet", "", placementName);
    LogAdShowFailedEvent(AdType::Interstitial, placementName, error);
    if (onFailure) onFailure(error);
    return;
  }
  if (!IsInterstitialAvailable()) {
    AdError error("Ad is not available", "", placementName);
    if (onFailure) onFailure(error);
    LogAdShowFailedEvent(AdType::Interstitial, placementName, error);
    // Asks for a load so that a later request can find an advert; this request has already failed
    // and is not retried.
    if (b->adManager) b->adManager->LoadAd(AdType::Interstitial);
    return;
  }
  // The grace period ends with the first successful show, so a failed one leaves it in force. The
  // flag is cleared in the shared record, after which only the interstitial cooldown paces. The
  // wrapper looks the behaviour up again because it runs later, and it tests `inner` because the
  // game may pass an empty callback.
  if (b->activeTestGroupSettings->isGracePeriodEnabled) {
    onSuccess = [inner = std::move(onSuccess)] {
      LogDebug(kProvider, "Interstitial Show Success: disable grace period for session");
      if (auto* bb = B(); bb && bb->activeTestGroupSettings) bb->activeTestGroupSettings->isGracePeriodEnabled = false;
      if (inner) inner();
    };
  }
  // Both callbacks are moved away here and must not be used after this line.
  b->adManager->ShowAd(AdType::Interstitial, placementName, std::move(onSuccess), std::move(onFailure));
}

// Rewarded videos skip the grace period and cooldown, since the player asks for them. The
// placement is stored only when a show is about to start, whereas ShowInterstitial stores it
// before its pacing checks.
void ZandorSDK::Monetization::ShowRewardedVideo(const std::string& placementName, SuccessCallback onSuccess,
                                                FailureCallback onFailure) {
  LogAdRequestEvent(AdType::RewardedVideo, placementName);
  auto* b = B();
  if (!b) return;
  if (b->adManager && b->adManager->IsShowingAd()) {
    LogDebug(kProvider, "There is an ad on the screen");
    LogAdShowFailedEvent(AdType::RewardedVideo, placementName,
                         AdError("There is an ad on the screen", "", placementName));
    return;
  }
  if (IsRewardedVideoAvailable()) {
    b->activeRewardedVideoPlacementName = placementName;
    b->adManager->ShowAd(AdType::RewardedVideo, placementName, std::move(onSuccess), std::move(onFailure));
    return;
  }
  AdError error("Ad is not available", "", placementName);
  if (onFailure) onFailure(error);
  LogAdShowFailedEvent(AdType::RewardedVideo, placementName, error);
  if (b->adManager) b->adManager->LoadAd(AdType::RewardedVideo);
}

// Without a record the answer is false, which holds adverts back. The comparison is strict: with a
// last close at 100 and a period of 60, the time 160 is still too early.
bool ZandorSDK::Monetization::IsGracePeriodExpired() {
  auto* g = ActiveTestGroupSettings();
  if (!g) return false;
  if (!g->isGracePeriodEnabled) return true;
  return Now() > ZandorSDKBehaviour::lastInterstitialShowTime + g->gracePeriodCooldown;
}

bool ZandorSDK::Monetization::IsInterstitialCooldownReady() {
  auto* g = ActiveTestGroupSettings();
  if (!g) return false;
  return Now() > ZandorSDKBehaviour::lastInterstitialShowTime + g->interstitialCooldown;
}

void ZandorSDK::Monetization::ResetInterstitialTime() { ZandorSDKBehaviour::ResetInterstitialTime(); }
void ZandorSDK::Monetization::ShowBanners() {
  if (auto* a = Ads()) a->ShowBanners();
}
void ZandorSDK::Monetization::HideBanners() {
  if (auto* a = Ads()) a->HideBanners();
}
void ZandorSDK::Monetization::DisableBanners() {
  if (auto* a = Ads()) a->DisableBanners();
}
// TypeOn has proved the ad manager exists, so Ads() needs no test here. The early return also
// leaves the signal unraised, so the background is not switched for a rectangle that was not
// shown.
void ZandorSDK::Monetization::ShowMRECs(bool shouldShowMRECBackgroundUI) {
  if (!TypeOn(AdType::MREC)) return;
  Ads()->ShowMRECs();
  MRECAdsController::OnSetMrecUIActive().Raise(shouldShowMRECBackgroundUI);
}
void ZandorSDK::Monetization::HideMRECs() {
  if (auto* a = Ads()) a->HideMRECs();
}
void ZandorSDK::Monetization::DisableMRECs() {
  if (auto* a = Ads()) a->DisbleMRECs();
}

void ZandorSDK::Monetization::LogAdRequestEvent(AdType adType, const std::string& placementName) {
  auto* jt = ZandorJustTrackManager::TryInstance();
  if (!jt) return;
  AdEventInfo info(adType, AdEvent::RequestedToShow);
  info.PlacementName = placementName;
  jt->LogAdEvent(info, false);
}

// Passing true marks the failure as the SDK's own, which gives the event its separate "sdk" name.
void ZandorSDK::Monetization::LogAdShowFailedEvent(AdType adType, const std::string& placementName,
                                                   const AdError& error) {
  auto* jt = ZandorJustTrackManager::TryInstance();
  if (!jt) return;
  AdEventInfo info(adType, AdEvent::FailedToShow);
  info.PlacementName = placementName;
  info.adError = error;
  jt->LogAdEvent(info, true);
}

void ZandorSDK::Monetization::RequestCMP(std::function<void()> onCompleted) {
  ZandorGoogleConsentManager::ShowConsentForm(std::move(onCompleted));
}

std::optional<std::string> ZandorSDK::Monetization::GetFirebaseInstallationToken() {
  auto* fb = ZandorFirebaseManager::TryInstance();
  return fb ? fb->GetFirebaseInstallationToken() : std::nullopt;
}

// --- services ---------------------------------------------------------------------------------

engine::Signal<bool>& ZandorSDK::InternetConnectionChecker::OnInternetConnectionStatusChanged() {
  return InternetConnectionController::OnInternetConnectionStatusChanged();
}
// Answers true when there is no controller, so a game is not treated as offline merely because
// nothing has checked yet.
bool ZandorSDK::InternetConnectionChecker::IsInternetConnected() {
  auto* c = InternetConnectionController::Instance();
  return c ? c->IsInternetConnected() : true;
}
void ZandorSDK::InternetConnectionChecker::CheckInternetConnection() {
  if (auto* c = InternetConnectionController::Instance()) c->CheckInternetConnection();
}

void ZandorSDK::Feedback::DisplayFeedbackPanel(const std::string& levelNumber) {
  if (!Settings::Instance().isParlixFeedbackEnabled || !IsCooldownReady()) return;
  if (auto* f = FeedbackReportController::Instance()) f->OpenFeedbackPanel(levelNumber);
}
// False covers three cases: feedback switched off, no controller, or a cooldown still running.
bool ZandorSDK::Feedback::IsCooldownReady() {
  if (!Settings::Instance().isParlixFeedbackEnabled) return false;
  auto* f = FeedbackReportController::Instance();
  return f && f->IsCooldownReady();
}

// A check of form only, with no lookup. The scheme is compared without regard to case, and
// something must follow its eight characters.
bool ZandorSDK::Compliance::IsValidURL(const std::string& url) {
  const std::string scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  // Blanks and control characters are refused anywhere in the text, not just at the ends. The
  // casts matter because passing a negative char to these functions is undefined.
  for (char c : url)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return false;
  const std::string rest = url.substr(scheme.size());
  // The host ends at the first '/', '?' or '#', or at the end of the text, and keeps any port. For
  // "a.b/c@d" it is "a.b", so an '@' in the path is accepted; before the path it is refused,
  // because the text in front of it would be user information and not the host.
  const std::string host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.front() != '.' && host.find('@') == std::string::npos;
}
void ZandorSDK::Compliance::OpenPrivacyPolicyURL() {
  OpenPage(Settings::Instance().privacyPolicyURL, "PrivacyPolicyLink_Clicked");
}
void ZandorSDK::Compliance::OpenTermsOfServiceURL() {
  OpenPage(Settings::Instance().termsOfServiceURL, "TOSLink_Clicked");
}

// The provider is a static of the behaviour, so it is tested itself and no instance is needed.
std::optional<std::string> ZandorSDK::Session::GetSessionId() {
  if (!ZandorSDKBehaviour::sessionIdProvider) {
    LogDebug(kProvider, "Session Id provider not initialized yet");
    return std::nullopt;
  }
  return ZandorSDKBehaviour::sessionIdProvider->GetSessionId();
}

engine::Signal<>& ZandorSDK::GameUpdatesChecker::OnUpdateAvailable() {
  return ForceUpdateController::OnUpdateAvailable();
}
engine::Signal<bool>& ZandorSDK::GameUpdatesChecker::OnForceUpdatePanelActive() {
  return ForceUpdateController::OnForceUpdatePanelActive();
}
// Without a controller the request is dropped and not queued, so a caller that asks too early has
// to ask again.
void ZandorSDK::GameUpdatesChecker::CheckForGameUpdate() {
  if (auto* f = ForceUpdateController::Instance()) f->EvaluateAndApplyUpdate();
}

}  // namespace Zandor
