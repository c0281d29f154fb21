#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/config/UserSegmentation.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/LevelDurationTracker.h"
#include "sdk/core/TrackingEvents.h"
#include "sdk/core/ZandorSingleton.h"

namespace platform {
struct AttributionEvent;
}

namespace Zandor::JustTrackIntegration {

/// Wraps the attribution SDK: starts it, fetches the test group and the attribution, and builds
/// and publishes every attribution event stamped with the session id. One per run; it survives
/// scene loads and a second copy destroys itself. Main thread only.
class ZandorJustTrackManager : public ZandorSingleton<ZandorJustTrackManager> {
 public:
  static constexpr const char* kProvider = "ZandorJustTrackManager";
  int ActiveTestGroupID = 1;

  void OnCreate() override;
  void OnPause(bool paused) override;

  /// Starts the attribution SDK when its token is set, and keeps the session id.
  void Initialize(const std::string& sessionID);
  /// Always answers once: the group, or 1 on failure or an answer without a value.
  void FetchTestGroupID(std::function<void(int)> completion);
  /// Always answers once: the data, or none on failure.
  void FetchUserAttributionData(
      std::function<void(const std::optional<Monetization::Ads::UserAttributionData>&)> completion);
  // Every Log call below publishes at once (the stand-in appends to events.jsonl); arguments
  // are copied, pointers may be null, nothing calls back.
  /// A named event with optional dimensions and duration.
  void LogEvent(const std::string& eventName, const std::map<std::string, std::string>* dimensions = nullptr,
                std::optional<double> durationMilliseconds = std::nullopt);
  void LogCustomProgressionEvent(const ZandorCustomProgressionEvent* event,
                                 std::optional<double> durationMilliseconds = std::nullopt);
  /// The level progression; a start begins timing the level and a complete reports its duration.
  void LogMainGameProgressionEvent(BasicGameProgressionAction action, const ZandorMainProgressionEvent& event);
  /// "s_ad_loaded", "s_ad_failedToShow", ... with the ad type, provider, placement and reason.
  void LogAdEvent(const Monetization::Ads::AdEventInfo& info, bool isSdkFailure);
  /// "ad_impression" with the revenue as round-trip text; "is_first" when given.
  void LogAdImpressionEvent(const Monetization::Ads::AdEventInfo& info,
                            std::optional<bool> isFirstImpression = std::nullopt);
  /// "cooldown_set" for a cooldown above 0; eCPM segment types also say whether the value
  /// waited for a first impression.
  void LogCooldownSetEvent(float cooldownValue, UserSegmentationType type, bool isPended);
  /// Nothing to ask on this platform; `callback` is not called.
  void RequestTrackingAuthorization(const std::function<void(int)>& /*callback*/) {}

  /// The attribution event name of an ad event ("" for events without one).
  static std::string AdEventName(Monetization::Ads::AdEvent event, bool isSdkFailure);
  LevelDurationTracker* levelDurationTracker() { return levelDurationTracker_.get(); }
  const std::string& sessionIDValue() const { return sessionIDValue_; }

 private:
  void Publish(platform::AttributionEvent& event);

  std::string sessionIDValue_;
  std::unique_ptr<LevelDurationTracker> levelDurationTracker_;
};

}  // namespace Zandor::JustTrackIntegration
