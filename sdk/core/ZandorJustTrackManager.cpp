/*
 * Builds attribution events from level, ad and custom tracking data and hands them to the
 * attribution service. Each logging method fills an event and ends in Publish, which adds the
 * session id. Initialize should run first, because it supplies that id and creates the level
 * timer; events sent earlier go out without either. The timer is shared: start and complete events
 * drive it, and application pauses suspend it. The two fetch methods stand apart and answer
 * through callbacks.
 */
#include "sdk/core/ZandorJustTrackManager.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/core/GameObject.h"
#include "platform/Services.h"
#include "sdk/core/NumberText.h"
#include "sdk/core/Settings.h"

namespace Zandor::JustTrackIntegration {
namespace {
using Monetization::Ads::AdEvent;
using Monetization::Ads::AdEventInfo;
using Monetization::Ads::AdTypeName;

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void ZandorJustTrackManager::OnCreate() {
  ZandorSingleton::OnCreate();
  // Only the registered instance is kept across scene loads; a duplicate fails this test.
  if (TryInstance() == this) engine::KeepAcrossScenes(&gameObject());
}

void ZandorJustTrackManager::OnPause(bool paused) {
  // The tracker exists only after Initialize has run with a token, so earlier pauses have nothing
  // to act on.
  if (!levelDurationTracker_) return;
  if (paused) levelDurationTracker_->PauseTracking();
  else levelDurationTracker_->ResumeTracking();
}

void ZandorJustTrackManager::Initialize(const std::string& sessionID) {
  const std::string& token = Settings::Instance().justTrackAndroidToken;
  if (!token.empty()) {
    // A second call with a token replaces the tracker, and a level being timed at that moment
    // loses its measurement.
    levelDurationTracker_ = std::make_unique<LevelDurationTracker>();
    auto* go = engine::GameObject::Create("JustTrack");
    engine::KeepAcrossScenes(go);
    platform::Services::Attribution().CreateBehaviour(token);
  } else {
    LogWarn(kProvider, "JustTrack token is invalid. SDK will not be initialized.");
  }
  // Checked independently of the token: a session id is stored even when the service was not
  // started. An empty id is logged and leaves the previous one in place.
  if (sessionID.empty()) {
    LogError(kProvider, "SessionID is Null or Empty");
  } else {
    sessionIDValue_ = sessionID;
  }
}

void ZandorJustTrackManager::FetchTestGroupID(std::function<void(int)> completion) {
  // The answer may arrive after this component is gone, so the reference is tested before use. The
  // completion runs either way.
  engine::Ref<ZandorJustTrackManager> self = this;
  platform::Services::Attribution().GetTestGroupId([self, completion](const platform::TestGroupAnswer& a) {
    // Group 1 is the fallback for a failure and also for a successful answer that carries no
    // value, so the completion receives a number in both cases.
    int group = 1;
    if (a.failed) {
      if (!a.failure.empty()) LogError(kProvider, "Failed to fetch test group index: " + a.failure);
    } else if (a.value) {
      group = *a.value;
    }
    // Set before the completion runs, so code called from it already sees the new group.
    if (self) self->ActiveTestGroupID = group;
    if (completion) completion(group);
  });
}

void ZandorJustTrackManager::FetchUserAttributionData(
    std::function<void(const std::optional<Monetization::Ads::UserAttributionData>&)> completion) {
  LogDebug(kProvider, "Fetching JT user attribution data...");
  // Only the completion is captured, so the answer does not depend on this component still
  // existing.
  platform::Services::Attribution().GetAttribution([completion](const platform::AttributionAnswer& a) {
    if (a.failed) {
      LogError(kProvider, "Failed to fetche JT user attribution data: " + a.failure);
      // An empty optional tells the caller that the fetch failed, as opposed to data whose fields
      // happen to be empty.
      if (completion) completion(std::nullopt);
      return;
    }
    LogDebug(kProvider, "Fetched JT user attrobition data");
    Monetization::Ads::UserAttributionData d;
    d.UserID = a.userId;
    d.NetworkName = a.partnerName;
    d.ChannelName = a.channelName;
    d.CampaignName = a.campaignName;
    d.SourceBundleID = a.sourceBundleId;
    d.CreatedAt = a.createdAtUnixSeconds;
    // Empty fields are left out of the log only; the completion still gets the whole record.
    auto logIf = [](const char* label, const std::string& v) {
      if (!v.empty()) LogDebug(kProvider, label + v);
    };
    logIf("JustTrack UA user ID: ", d.UserID);
    logIf("JustTrack UA network name: ", d.NetworkName.value_or(""));
    logIf("JustTrack UA channel name: ", d.ChannelName.value_or(""));
    logIf("JustTrack UA campaign name: ", d.CampaignName.value_or(""));
    logIf("JustTrack UA source bundle name: ", d.SourceBundleID);
    if (completion) completion(d);
  });
}

// Adds the id to the caller's own event, after its other dimensions. While no session id is known
// the dimension is omitted.
void ZandorJustTrackManager::Publish(platform::AttributionEvent& event) {
  if (!sessionIDValue_.empty()) event.AddDimension("session_id", sessionIDValue_);
  platform::Services::Attribution().Publish(event);
}

void ZandorJustTrackManager::LogEvent(const std::string& eventName,
                                      const std::map<std::string, std::string>* dimensions,
                                      std::optional<double> durationMilliseconds) {
  platform::AttributionEvent e;
  e.name = eventName;
  if (dimensions)
    for (auto& [k, v] : *dimensions) e.AddDimension(k, v);
  // The unit is set only together with a value, so an event without a duration carries neither.
  if (durationMilliseconds) {
    e.value = *durationMilliseconds;
    e.unit = "milliseconds";
  }
  Publish(e);
}

void ZandorJustTrackManager::LogCustomProgressionEvent(const ZandorCustomProgressionEvent* event,
                                                       std::optional<double> durationMilliseconds) {
  if (!event) return;
  platform::AttributionEvent e;
  e.kind = platform::AttributionEvent::Kind::Progression;
  e.action = event->JtAction;
  e.progression1 = event->JtProgression1;
  e.progression2 = event->JtProgression2;
  e.progression3 = event->JtProgression3;
  if (durationMilliseconds) {
    e.value = *durationMilliseconds;
    e.unit = "milliseconds";
  }
  for (auto& [k, v] : event->GetDimensions()) e.AddDimension(k, v);
  Publish(e);
}

// The enum argument is ignored; the action text inside the event decides. It is compared and
// published in lower case, so "Complete" goes out as "complete".
void ZandorJustTrackManager::LogMainGameProgressionEvent(BasicGameProgressionAction,
                                                         const ZandorMainProgressionEvent& event) {
  const std::string action = Lower(event.JtAction);
  platform::AttributionEvent e;
  e.kind = platform::AttributionEvent::Kind::Progression;
  e.action = action;
  if (action == "complete") {
    // Without the attribution token there is no tracker; the event still goes out, without a duration.
    if (levelDurationTracker_) {
      // Timing is stopped before the duration is read, so the value belongs to a finished
      // measurement.
      levelDurationTracker_->StopTracking();
      e.value = levelDurationTracker_->GetActiveDurationMilliseconds();
      e.unit = "milliseconds";
    }
  } else if (action == "start") {
    if (levelDurationTracker_) levelDurationTracker_->StartTracking();
  } else if (action != "fail") {
    // Any other action is dropped here and nothing is published. A "fail" passes through without
    // touching the timer and carries no duration.
    return;
  }
  e.progression1 = "main";
  e.progression2 = event.JtProgression2;
  for (auto& [k, v] : event.GetDimensions()) e.AddDimension(k, v);
  Publish(e);
}

// The SDK failure flag changes the name for FailedToShow only. Events with no name of their own
// give an empty string.
std::string ZandorJustTrackManager::AdEventName(AdEvent event, bool isSdkFailure) {
  switch (event) {
    case AdEvent::Loaded: return "s_ad_loaded";
    case AdEvent::FailedToLoad: return "s_ad_failedToLoad";
    case AdEvent::FailedToShow: return isSdkFailure ? "s_ad_sdk_failedToShow" : "s_ad_failedToShow";
    case AdEvent::Closed: return "s_ad_closed";
    case AdEvent::RequestedToShow: return "s_ad_request";
    default: return "";
  }
}

void ZandorJustTrackManager::LogAdEvent(const AdEventInfo& info, bool isSdkFailure) {
  platform::AttributionEvent e;
  e.name = AdEventName(info.adEvent, isSdkFailure);
  e.AddDimension("ad_type", AdTypeName(info.adType));
  e.AddDimension("provider_name", info.ProviderName);
  e.AddDimension("placement_name", info.PlacementName);
  if (info.MaxImpressionData) e.AddDimension("ad_network", info.MaxImpressionData->networkName);
  if (info.adError) e.AddDimension("fail_reason", info.adError->ErrorMessage);
  // The log line is put together before Publish runs, so it does not show the session id.
  std::string line = "Published Event: " + e.name;
  if (e.dimensions.empty()) {
    line += " with no parameters.";
  } else {
    line += " with params: ";
    bool first = true;
    for (auto& [k, v] : e.dimensions) {
      if (!first) line += ", ";
      first = false;
      line += k + ": " + v;
    }
    line += ".";
  }
  LogDebug(kProvider, line);
  Publish(e);
}

void ZandorJustTrackManager::LogAdImpressionEvent(const AdEventInfo& info, std::optional<bool> isFirstImpression) {
  platform::AttributionEvent e;
  e.name = "ad_impression";
  e.AddDimension("ad_type", AdTypeName(info.adType));
  // Missing impression data counts as zero revenue and is sent as "0". A revenue of 0.1 is sent as
  // "0.10000000000000001", since G17 writes 17 significant digits.
  const double revenue = info.MaxImpressionData ? info.MaxImpressionData->revenue : 0.0;
  e.AddDimension("revenue", NumberText::G17(revenue));
  std::string network = info.MaxImpressionData ? info.MaxImpressionData->networkName : "";
  // "unknown" stands both for missing impression data and for an empty network name.
  e.AddDimension("network", network.empty() ? "unknown" : network);
  // Three states: true, false, or no dimension at all when the caller does not say.
  if (isFirstImpression) e.AddDimension("is_first", *isFirstImpression ? "true" : "false");
  Publish(e);
}

void ZandorJustTrackManager::LogCooldownSetEvent(float cooldownValue, UserSegmentationType type, bool isPended) {
  // A cooldown of zero or less is not reported.
  if (cooldownValue <= 0) return;
  platform::AttributionEvent e;
  e.name = "cooldown_set";
  e.AddDimension("cooldown_value", fmt::format("{}", cooldownValue));
  e.AddDimension("config_type", UserSegmentationTypeName(type));
  // Waiting for a first impression is reported only for the two eCPM-based types; other types go
  // out without the dimension, whatever isPended holds.
  if (type == UserSegmentationType::NetworkWithEcpm || type == UserSegmentationType::Ecpm)
    e.AddDimension("waited_for_first_impression", isPended ? "true" : "false");
  Publish(e);
}

}  // namespace Zandor::JustTrackIntegration
