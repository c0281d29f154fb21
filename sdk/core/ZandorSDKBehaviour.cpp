/*
 * Runs the SDK's start-up as a chain of callbacks, then fans ad and level events out to analytics,
 * attribution and the social network. OnCreate claims the single instance and Initialize wires up
 * the managers; once the test group is known, AfterTestGroup picks its settings. With remote
 * configuration off, ads start there. With it on, the fetch result leads through attribution data
 * and user segments to StartAdProviders. Callbacks that need the behaviour hold an engine::Ref and
 * test it first, because the object may be gone when they run. Subscribers attach to one shared
 * set of signals.
 */
#include "sdk/core/ZandorSDKBehaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "platform/Services.h"
#include "sdk/config/ZandorFirebaseManager.h"
#include "sdk/core/MaxAdProvider.h"
#include "sdk/core/NumberText.h"
#include "sdk/core/ZandorFacebookManager.h"
#include "sdk/core/ZandorJustTrackManager.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/services/SdkServices.h"

namespace Zandor {
namespace {
using namespace Monetization::Ads;
using FirebaseIntegration::ZandorFirebaseManager;
using JustTrackIntegration::ZandorJustTrackManager;
using Runtime::FacebookIntegeration::ZandorFacebookManager;

constexpr const char* kProvider = "ZandorSDK";
constexpr const char* kJustTrack = "JustTrack";

struct Events {
  engine::Signal<int> testGroupFound;
  engine::Signal<bool> firebaseInitialized;
  engine::Signal<const std::string&> installationToken;
  engine::Signal<const RemoteConfigParameters*> remoteConfigFetched;
  engine::Signal<> consentFinished;
  engine::Signal<const AdEventInfo&> adAvailable;
  engine::Signal<const AdEventInfo*> appOpenFinished;
  engine::Signal<const std::vector<UserSegmentationInfo>&> segmentsFound;
  engine::Signal<bool> cooldownCompleted;
};
// Built on first use, so code that subscribes during static initialisation finds a live set. The
// pointer lets a reset swap the whole set at once.
std::unique_ptr<Events>& EventsSlot() {
  static std::unique_ptr<Events> e = std::make_unique<Events>();
  return e;
}
Events& E() { return *EventsSlot(); }

// Replacing the Events object drops its subscribers along with it. A signal reference obtained
// before a reset dangles afterwards, so fetch it again through the accessor instead of keeping it.
const engine::StaticReset kReset([] {
  ZandorSDKBehaviour::Instance = nullptr;
  ZandorSDKBehaviour::sessionIdProvider.reset();
  ZandorSDKBehaviour::activeInterstitialVideoPlacementName.clear();
  ZandorSDKBehaviour::lastInterstitialShowTime = 0.0f;
  EventsSlot() = std::make_unique<Events>();
});

// The cast to unsigned char is required: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Deletes each occurrence of `what` and puts nothing in its place. The search restarts at the
// beginning after each erase, so a match formed by joining the two sides is removed too. `what`
// must not be empty, since an empty string is found at every pass.
std::string ReplaceAll(std::string s, const std::string& what) {
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
  return s;
}
bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }
}  // namespace

std::unique_ptr<ISessionIdProvider> ZandorSDKBehaviour::sessionIdProvider;
std::string ZandorSDKBehaviour::activeInterstitialVideoPlacementName;
float ZandorSDKBehaviour::lastInterstitialShowTime = 0.0f;

engine::Signal<int>& ZandorSDKBehaviour::OnTestGroupFound() { return E().testGroupFound; }
engine::Signal<bool>& ZandorSDKBehaviour::OnFirebaseInitialized() { return E().firebaseInitialized; }
engine::Signal<const std::string&>& ZandorSDKBehaviour::OnFirebaseInstallationTokenReceived() {
  return E().installationToken;
}
engine::Signal<const RemoteConfigParameters*>& ZandorSDKBehaviour::OnFirebaseRemoteConfigFetched() {
  return E().remoteConfigFetched;
}
engine::Signal<>& ZandorSDKBehaviour::OnConsentFinished() { return E().consentFinished; }
engine::Signal<const AdEventInfo&>& ZandorSDKBehaviour::OnAdAvailable() { return E().adAvailable; }
engine::Signal<const AdEventInfo*>& ZandorSDKBehaviour::OnAppOpenAdFinished() { return E().appOpenFinished; }
engine::Signal<const std::vector<UserSegmentationInfo>&>& ZandorSDKBehaviour::OnActiveUserSegmentsFound() {
  return E().segmentsFound;
}
engine::Signal<bool>& ZandorSDKBehaviour::OnCooldownProcessingCompleted() { return E().cooldownCompleted; }

// Unscaled time keeps this clock independent of the game's time scale, so slowing or freezing
// gameplay does not hold it back.
void ZandorSDKBehaviour::ResetInterstitialTime() {
  if (Instance) lastInterstitialShowTime = static_cast<float>(engine::Time::unscaledTime());
}

void ZandorSDKBehaviour::OnCreate() {
  // A duplicate returns before Initialize, so the services are not wired up a second time and the
  // first instance's state stays as it was.
  if (Instance && Instance != this) {
    engine::Log::Warning("ZandorSDK: Multiple instances detected, destroying self.");
    engine::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::KeepAcrossScenes(&gameObject());
  Initialize();
}

void ZandorSDKBehaviour::OnDestroyed() {
  // A duplicate that destroys itself also ends up here; the comparison keeps it from clearing the
  // pointer to the surviving instance.
  if (Instance == this) Instance = nullptr;
}

// Going to the background ends the new-user state; resuming changes nothing. The explicit Save
// matters because a mobile system may kill a paused process without further notice.
void ZandorSDKBehaviour::OnPause(bool paused) {
  if (!paused) return;
  engine::Preferences::SetInt("IsNewUser", 0);
  engine::Preferences::Save();
}

void ZandorSDKBehaviour::Initialize() {
  Settings& settings = Settings::Instance();
  // This value is provisional when the group is fetched: it holds until the answer replaces it.
  // With useEditorTestGroupSettingsOnBuild it is final.
  ActiveTestGroupID = settings.editorTestGroupID;
  ZandorLogger::isLoggingEnabled = settings.isDebuggingEnabled;

  // The session id must exist before the JustTrack manager is initialised further down, as it is
  // passed to that call.
  sessionIdProvider = std::make_unique<LocalSessionIdProvider>();
  const std::string sessionId = sessionIdProvider->GetSessionId();
  LogDebug(kProvider, "Session id generated: " + sessionId);

  auto* firebase = ZandorFirebaseManager::TryInstance();
  if (!firebase) firebase = gameObject().AddComponent<ZandorFirebaseManager>();
  // The handlers are set before InitializeFirebase, so a result delivered during that call still
  // finds them. The first two need no behaviour and look up E() at each raise, which makes them
  // follow a replaced event set.
  firebase->OnInitialized = [](bool ok) { E().firebaseInitialized.Raise(ok); };
  firebase->OnFirebaseInstallationTokenReceived = [](const std::string& token) { E().installationToken.Raise(token); };
  engine::Ref<ZandorSDKBehaviour> self = this;
  firebase->OnRemoteConfigFetched = [self](const RemoteConfigParameters* p) {
    if (self) self->OnRemoteConfigFetched(p);
  };
  firebase->InitializeFirebase(settings.isFirebaseRemoteConfigEnabled);

  if (!BannerWhiteSpaceHandler::Instance()) engine::Instantiate(SdkOverlayPrefabs::BannerWhiteSpace());

  adManager = gameObject().AddComponent<AdManager>();

  if (!ZandorFacebookManager::TryInstance()) gameObject().AddComponent<ZandorFacebookManager>();
  auto* jt = ZandorJustTrackManager::TryInstance();
  if (!jt) jt = gameObject().AddComponent<ZandorJustTrackManager>();
  jt->Initialize(sessionId);

  // The id comes through a callback, so justTrackUserId stays empty until it arrives; start-up
  // does not wait for it.
  platform::Services::Attribution().GetUserId([self](const std::string& id) {
    if (self) self->justTrackUserId = id;
  });

  // A manually chosen group skips the backend request and continues synchronously, so
  // AfterTestGroup has run by the time Initialize returns. Otherwise it runs from the fetch
  // callback.
  if (settings.useEditorTestGroupSettingsOnBuild) {
    LogDebug(kJustTrack, "Setting test group id manually to: " + std::to_string(ActiveTestGroupID));
    AfterTestGroup();
    return;
  }
  LogDebug(kJustTrack, "Fetching test group ID from JustTrack backend ...");
  jt->FetchTestGroupID([self](int group) {
    if (!self) return;
    self->ActiveTestGroupID = group;
    self->AfterTestGroup();
  });
}

void ZandorSDKBehaviour::AfterTestGroup() {
  Settings& settings = Settings::Instance();
  // Groups 2 and 3 have their own settings; any other id uses those of group 1. An id of 5, for
  // example, selects testGroup1Settings while ActiveTestGroupID remains 5 in events and
  // segmentation criteria.
  activeTestGroupSettings = ActiveTestGroupID == 3   ? &settings.testGroup3Settings
                            : ActiveTestGroupID == 2 ? &settings.testGroup2Settings
                                                     : &settings.testGroup1Settings;
  // Raised after the settings pointer is set, so a handler can already read
  // activeTestGroupSettings.
  E().testGroupFound.Raise(ActiveTestGroupID);
  LogDebug(kJustTrack, "Got the test group ID: " + std::to_string(ActiveTestGroupID));

  if (!ZandorSDKUIManager::Instance()) engine::Instantiate(SdkOverlayPrefabs::ZandorSDKUIManager());

  // With remote configuration on, the ad start is left to the segmentation chain, because applied
  // segments may still change settings that the provider reads when it starts.
  if (!settings.isFirebaseRemoteConfigEnabled) StartAdProviders();

  if (activeTestGroupSettings->isInternetConnectionCheckEnabled) {
    if (auto* c = InternetConnectionController::Instance()) c->CheckInternetOnInitialization();
    else LogError(kProvider, "InternetConnectionController is Null.");
  }
}

// Forwards experiment keys and raises the fetch signal whether or not remote configuration is
// enabled; only the steps after that depend on the setting. `parameters` may be null and is passed
// on as it is.
void ZandorSDKBehaviour::OnRemoteConfigFetched(const RemoteConfigParameters* parameters) {
  LogDebug(kProvider, "Firebase remote config experiment key processing");
  auto& service = platform::Services::Analytics();
  const std::string prefix = ZandorRemoteExperimentsKeyPrefix;
  for (const std::string& key : service.RemoteConfigKeys()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Key "ZandorExperiment_shop" with value "2" gives experiment_name "shop" and test_group_id
    // "2"; "my_ZandorExperiment_shop" is skipped.
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string name = ReplaceAll(key, prefix);
    const std::string value = service.RemoteConfigString(key);
    LogDebug(kProvider, "Firebase remote config experiment data found: " + name + " - " + value);
    std::map<std::string, std::string> dims{{"experiment_name", name}, {"test_group_id", value}};
    if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogEvent(ZandorRemoteExperimentJustTrackEventName, &dims);
  }
  E().remoteConfigFetched.Raise(parameters);
  // With the setting off, AfterTestGroup has the job of starting the ads; going on here would lead
  // to StartAdProviders again and add a second MaxAdProvider.
  if (!Settings::Instance().isFirebaseRemoteConfigEnabled) return;

  if (auto* fu = ForceUpdateController::Instance()) fu->EvaluateAndApplyUpdate();
  userSegmentationManager = std::make_unique<UserSegmentationManager>(parameters);
  engine::Ref<ZandorSDKBehaviour> self = this;
  auto* jt = ZandorJustTrackManager::TryInstance();
  // Without an attribution manager the chain continues with no data, so the ads still start.
  if (!jt) {
    OnAttributionData(std::nullopt);
    return;
  }
  jt->FetchUserAttributionData([self](const std::optional<UserAttributionData>& data) {
    if (self) self->OnAttributionData(data);
  });
}

void ZandorSDKBehaviour::OnAttributionData(const std::optional<UserAttributionData>& data) {
  // Missing data skips segmentation: cooldown listeners get false, OnActiveUserSegmentsFound is
  // not raised, and ads start with the settings as they are.
  if (!data) {
    E().cooldownCompleted.Raise(false);
    StartAdProviders();
    return;
  }
  if (auto* fb = ZandorFirebaseManager::TryInstance()) {
    fb->LogJustTrackAttributionEvent(&*data);
    fb->LogTestGroupIDEvent(ActiveTestGroupID);
    fb->SetCrashlyticsExternalUserId(data->UserID);
  }
  if (adManager) adManager->SetUserAttributionData(*data);
  UserSegmentationCriteria criteria;
  criteria.TestGroupID = ActiveTestGroupID;
  // Lower-cased so that the spelling of the network name does not affect matching. If there is no
  // name, the criterion keeps its default.
  if (data->NetworkName) criteria.NetworkName = Lower(*data->NetworkName);
  // The revenue of one impression times 1000 gives the eCPM: 0.004 becomes 4.
  criteria.BannerEcpm = AdManager::GetFirstAdRevenueForType(AdType::Banner) * REVENUE_TO_ECPM_MULTIPLIER;
  criteria.InterstitialEcpm = AdManager::GetFirstAdRevenueForType(AdType::Interstitial) * REVENUE_TO_ECPM_MULTIPLIER;
  criteria.RewardedVideoEcpm = AdManager::GetFirstAdRevenueForType(AdType::RewardedVideo) * REVENUE_TO_ECPM_MULTIPLIER;
  // OnRemoteConfigFetched normally builds the manager first. This fallback covers a direct call to
  // this step and works without remote parameters.
  if (!userSegmentationManager) userSegmentationManager = std::make_unique<UserSegmentationManager>(nullptr);
  engine::Ref<ZandorSDKBehaviour> self = this;
  userSegmentationManager->GetActiveSegments(
      criteria, [self](const ActiveSegments& a, const std::vector<UserSegmentationInfo>& p) {
        if (self) self->OnSegmentsFound(a, p);
      });
}

void ZandorSDKBehaviour::OnSegmentsFound(const ActiveSegments& active,
                                         const std::vector<UserSegmentationInfo>& pending) {
  const auto distinct = UserSegmentationManager::GetDistinctSegmentsById(active);
  // An active segment leaves the cooldown signal to OnConfigApplied, which raises true for a
  // dynamic cooldown. With no active segment, false is raised here.
  if (!distinct.empty()) {
    configProcessor = std::make_unique<ConfigProcessor>();
    engine::Ref<ZandorSDKBehaviour> self = this;
    for (auto& segment : distinct)
      configProcessor->ApplyConfigsForSegment(
          segment,
          [self](const ConfigAppliedEventArgs& a) {
            if (self) self->OnConfigApplied(a);
          },
          false);
  } else {
    E().cooldownCompleted.Raise(false);
    LogDebug(kProvider, "No valid segmentation based on criteria");
  }
  if (!pending.empty()) {
    LogDebug(kProvider, fmt::format("{} {}.", pending.size(), "Pending segments require ECPM"));
    pendingSegments = pending;
  }
  // Listeners hear of the segments before the provider starts, so settings they change in response
  // are in place when it reads its unit ids.
  E().segmentsFound.Raise(distinct);
  StartAdProviders();
}

void ZandorSDKBehaviour::OnConfigApplied(const ConfigAppliedEventArgs& args) {
  LogDebug(kProvider,
           "Applied config for:  " + args.SegmentationInfo.SegmentationId + " " + ConfigTypeName(args.ConfigType));
  // Other config types are only logged; just a dynamic cooldown goes on to the attribution event
  // and the completion signal.
  if (args.ConfigType != ConfigType::DynamicCooldown) return;
  if (auto* jt = ZandorJustTrackManager::TryInstance(); jt && activeTestGroupSettings)
    jt->LogCooldownSetEvent(activeTestGroupSettings->interstitialCooldown, args.SegmentationInfo.SegmentationType,
                            args.IsPended);
  E().cooldownCompleted.Raise(true);
}

void ZandorSDKBehaviour::StartAdProviders() {
  Settings& settings = Settings::Instance();
  // An empty Android MAX app id means no provider is added, and the enabled ad types are not
  // registered either.
  if (settings.maxSettings.AppIdAndroid.empty() || !adManager) return;
  // Covers a call made before AfterTestGroup has chosen the settings.
  if (!activeTestGroupSettings) activeTestGroupSettings = &settings.GetTestGroupSettings(ActiveTestGroupID);
  maxAdProvider = gameObject().AddComponent<MaxAdProvider>();
  const auto& g = *activeTestGroupSettings;
  const std::pair<AdType, bool> types[] = {{AdType::Banner, g.isBannerEnabled},
                                           {AdType::MREC, g.isMRECEnabled},
                                           {AdType::Interstitial, g.isInterstitialEnabled},
                                           {AdType::RewardedVideo, g.isRewardedVideoEnabled},
                                           {AdType::AppOpen, g.isAppOpenEnabled}};
  for (auto [type, on] : types)
    if (on) adManager->AddAdProvider(type, maxAdProvider, nullptr);
  engine::Ref<ZandorSDKBehaviour> self = this;
  // Types and handlers are set up before Initialize, the last step, so events raised while it runs
  // already have a receiver.
  adManager->OnPaid = [self](const AdEventInfo& e) {
    if (self) self->OnPaidImpression(e);
  };
  adManager->OnLoad = [](const AdEventInfo& e) { E().adAvailable.Raise(e); };
  adManager->OnAppOpenFinished = [](const AdEventInfo* e) { E().appOpenFinished.Raise(e); };
  adManager->OnFirstAdImpression = [self](const AdEventInfo& e) {
    if (self) self->OnFirstAdImpression(e);
  };
  adManager->Initialize(g.isAdQualitySDKEnabled);
}

void ZandorSDKBehaviour::OnPaidImpression(const AdEventInfo& info) {
  // Without MAX impression data none of the receivers below is told, which keeps their revenue
  // figures based on the same impressions.
  if (!info.MaxImpressionData) return;
  const auto& d = *info.MaxImpressionData;
  if (auto* fb = ZandorFirebaseManager::TryInstance()) fb->LogAdImpressionEventForMAX(d);
  platform::Services::RevenueBridge().ReportAdRevenue("JustTrack", justTrackUserId, d);
  if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogAdImpressionEvent(info, info.IsFirstAdImpression);
  if (auto* social = ZandorFacebookManager::TryInstance()) social->LogAdImpressionEvent(info);
}

void ZandorSDKBehaviour::OnFirstAdImpression(const AdEventInfo& info) {
  const std::string typeName = AdTypeName(info.adType);
  if (auto* fb = ZandorFirebaseManager::TryInstance(); fb && info.MaxImpressionData)
    fb->LogFirstAdImpressionEventForMAX(typeName, *info.MaxImpressionData);
  // The analytics event above is sent even when no segment is waiting.
  if (pendingSegments.empty()) {
    LogDebug(kProvider, "No pending segments found");
    return;
  }
  std::vector<std::string> applied;
  for (const auto& segment : pendingSegments) {
    // Only segments that refer to this ad type are considered; letter case is ignored. With a
    // revenue of 0.004 the eCPM is 4, so a segment with a range of 2 to 5 is applied, while one
    // with a range of 6 to 9 stays pending.
    if (!EqualsIgnoreCase(segment.AdTypeReference, typeName)) continue;
    LogDebug(kProvider, "Applying pending config:  " + segment.SegmentationId + " for " + segment.AdTypeReference);
    const float ecpm = AdManager::GetFirstAdRevenueForType(info.adType) * REVENUE_TO_ECPM_MULTIPLIER;
    if (!segment.IsValid() || !segment.IsEcpmInRange(ecpm)) {
      LogDebug(kProvider, "Skipped pending config because the ecpm is not in the range: " + segment.SegmentationId);
      continue;
    }
    if (!configProcessor) configProcessor = std::make_unique<ConfigProcessor>();
    engine::Ref<ZandorSDKBehaviour> self = this;
    configProcessor->ApplyConfigsForSegment(
        segment,
        [self](const ConfigAppliedEventArgs& a) {
          if (self) self->OnConfigApplied(a);
        },
        true);
    // Ids are collected and erased after the loop, because erasing from pendingSegments here would
    // invalidate the running iteration.
    applied.push_back(segment.SegmentationId);
  }
  std::erase_if(pendingSegments, [&](const UserSegmentationInfo& s) {
    return std::find(applied.begin(), applied.end(), s.SegmentationId) != applied.end();
  });
}

void ZandorSDKBehaviour::TrackLevelProgression(BasicGameProgressionAction action, int levelID,
                                               const std::string& levelName, const std::string& currentProgress) {
  const std::string actionName = BasicGameProgressionActionName(action);
  // The event uses the lower-cased action name, while Facebook and the user-acquisition event get
  // it unchanged. Empty level names and progress values are left off the event.
  ZandorMainProgressionEvent event(Lower(actionName), "level_" + NumberText::D4(levelID));
  if (!levelName.empty()) event.SetLevel(levelName);
  if (!currentProgress.empty()) event.SetPlayerProgress(currentProgress);
  if (auto* jt = ZandorJustTrackManager::TryInstance()) jt->LogMainGameProgressionEvent(action, event);
  if (auto* fb = ZandorFirebaseManager::TryInstance()) {
    fb->LogLevelProgressionEvent(action, NumberText::D4(levelID));
    // Only a completed level sends this extra event. Its name holds the plain number, so level 7
    // gives "Level_7_" followed by the action name.
    if (action == BasicGameProgressionAction::Complete)
      fb->LogLevelCompleteEventForUA(fmt::format("Level_{}_{}", levelID, actionName));
  }
  if (auto* social = ZandorFacebookManager::TryInstance()) social->LogLevelProgressionEvent(actionName, levelID);
  // The settings pointer is null until the test group is known; level events before then skip the
  // connection check.
  if (activeTestGroupSettings && activeTestGroupSettings->shouldCheckInternetOnLevelEvents)
    if (auto* c = InternetConnectionController::Instance()) c->CheckInternetConnection();
  // Requests both ad types at level start, so they have the length of the level to load.
  if (action == BasicGameProgressionAction::Start && adManager) {
    adManager->LoadAd(AdType::Interstitial);
    adManager->LoadAd(AdType::RewardedVideo);
  }
}

void ZandorSDKBehaviour::ShowAppOpenAd(const std::string& placement, SuccessCallback onSuccess,
                                       FailureCallback onFailure) {
  // Before the ad manager exists the request is dropped and neither callback is run.
  if (adManager) adManager->ShowAd(AdType::AppOpen, placement, std::move(onSuccess), std::move(onFailure));
}

}  // namespace Zandor
