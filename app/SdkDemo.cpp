/*
 * Plays one interstitial and then one rewarded video through the SDK and logs what happens around
 * them. SdkDemo subscribes to the segment decision when it is created, then runs a single routine
 * that waits for an advert to load, shows it and waits for its callback. The callbacks and the
 * routine meet in `done_`, which is cleared before a show and set by Finish. AddSdkDemo also
 * starts the separate demo of the SDK's panels.
 */
#include "app/SdkDemo.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/SdkServicesDemo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/core/ZandorSDKBehaviour.h"

using namespace engine;
using Zandor::ZandorSDK;

namespace app {
namespace {

// Applies to each advert separately, so the two waits for loading can take up to 60 seconds
// together.
constexpr double kWaitSeconds = 30.0;

/// Waits (in real time, at most kWaitSeconds) until `ready` holds; false on time-out.
Routine WaitFor(bool (*ready)(), bool& ok) {
  // The result goes out through a reference that is written after a suspension, so the caller's
  // variable must live until then; Run keeps its own in the coroutine frame. Unscaled time lets
  // the limit expire even when game time is slowed or stopped.
  const double deadline = Time::unscaledTime() + kWaitSeconds;
  co_await Until{[&] { return ready() || Time::unscaledTime() > deadline; }};
  // Asks once more instead of testing the clock, so an advert that turns up right at the deadline
  // still counts.
  ok = ready();
}

// Gives "a, b" for two names and "none" for an empty list, so a log line doesn't end in a blank.
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

/// What the remote policy left in the active test-group record, in one line.
void LogPolicy(const char* when) {
  const Zandor::ZandorJusttrackTestGroupSettings* r = ZandorSDK::ActiveTestGroupSettings();
  // Without an active record there is nothing to report, and no line is logged.
  if (!r) return;
  std::vector<std::string> types;
  const std::pair<const char*, bool> switches[] = {{"Banner", r->isBannerEnabled},
                                                   {"MREC", r->isMRECEnabled},
                                                   {"Interstitial", r->isInterstitialEnabled},
                                                   {"RewardedVideo", r->isRewardedVideoEnabled},
                                                   {"AppOpen", r->isAppOpenEnabled}};
  for (auto [name, on] : switches)
    if (on) types.push_back(name);
  Log::Info("sdk demo: {}: test group {}, interstitial cooldown {} s, grace period {}, ad types {}", when,
            ZandorSDK::ActiveTestGroupIndex(), r->interstitialCooldown,
            r->isGracePeriodEnabled ? fmt::format("on for {} s", r->gracePeriodCooldown) : std::string("off"),
            Join(types));
}

// Copies the ids out of the live SDK object. Without that object the list is empty, which Join
// shows as "none".
std::vector<std::string> PendingSegments() {
  std::vector<std::string> ids;
  if (auto* sdk = Zandor::ZandorSDKBehaviour::Instance)
    for (const auto& s : sdk->pendingSegments) ids.push_back(s.SegmentationId);
  return ids;
}

class SdkDemo final : public Behaviour {
 public:
  void OnCreate() override {
    // Subscribed at creation: the segment decision may come before the first frame.
    segments_ = ZandorSDK::Monetization::OnActiveUserSegmentsFound().Connect(
        [](const std::vector<Zandor::UserSegmentationInfo>& applied) {
          std::vector<std::string> ids;
          for (const auto& s : applied) ids.push_back(s.SegmentationId);
          Log::Info("sdk demo: segments applied: {}; waiting for a first impression: {}", Join(ids),
                    Join(PendingSegments()));
          LogPolicy("after start-up");
        });
  }
  void OnStart() override { StartRoutine(Run()); }

 private:
  // A missing interstitial is logged and the routine goes on to the rewarded video; a missing
  // rewarded video ends it.
  Routine Run() {
    bool ok = false;
    co_await WaitFor(&ZandorSDK::Monetization::IsInterstitialAvailable, ok);
    if (!ok) {
      Log::Warning("sdk demo: no interstitial loaded within {} s", kWaitSeconds);
    } else {
      // Cleared before the show call, since a callback could run inside that call; clearing it
      // afterwards would erase the result and leave the wait below hanging.
      done_ = false;
      ZandorSDK::Monetization::ShowInterstitial(
          "demo_interstitial", [this] { Finish("interstitial closed"); },
          [this](const ZandorSDK::AdError& e) { Finish("interstitial failed: " + e.ToString()); },
          /*ignoreInterval=*/true);
      // Has no time limit, so it depends on one of the two callbacks. Both the closing and the
      // failing path call Finish for that reason.
      co_await Until{[this] { return done_; }};
    }
    // The first paid interstitial may have brought in a segment that waited for its eCPM.
    Log::Info("sdk demo: waiting for a first impression: {}", Join(PendingSegments()));
    LogPolicy("after the interstitial");
    co_await WaitFor(&ZandorSDK::Monetization::IsRewardedVideoAvailable, ok);
    if (!ok) {
      Log::Warning("sdk demo: no rewarded video loaded within {} s", kWaitSeconds);
      co_return;
    }
    // Cleared again, because the interstitial left it true and the wait would otherwise end at
    // once.
    done_ = false;
    ZandorSDK::Monetization::ShowRewardedVideo(
        "demo_rewarded", [this] { Finish("rewarded video watched to the end"); },
        [this](const ZandorSDK::AdError& e) { Finish("rewarded video failed: " + e.ToString()); });
    co_await Until{[this] { return done_; }};
  }

  void Finish(const std::string& how) {
    Log::Info("sdk demo: {}", how);
    done_ = true;
  }

  // False only between a show call and its end.
  bool done_ = true;
  // Holds the connection made in OnCreate for as long as this object lives.
  Subscription segments_;
};

}  // namespace

void AddSdkDemo() {
  AddSdkServicesDemo();
  GameObject* demo = GameObject::Create("SdkDemo");
  demo->AddComponent<SdkDemo>();
  // The game's boot scene loads the field right away; the demo must outlive that load.
  KeepAcrossScenes(demo);
}

}  // namespace app
