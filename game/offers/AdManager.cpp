/*
 * Sends advert requests through one replaceable table of calls and brings the answers back to the
 * current Instance. OnLateFrame drives interstitials: it counts unscaled time, asks
 * CanShowInterstitial and starts the advert, and OnInterstitialClosed ends the cycle after success
 * and failure alike. Rewarded videos take a separate path, where the request waits in
 * currentReward until the success callback applies it. The callbacks look Instance up when they
 * run instead of holding a pointer, so a late answer finds the current manager or null.
 */
#include "game/offers/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/RunFigures.h"
#include "game/board/TurretMover.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/Singleton.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "sdk/core/ZandorSDK.h"

namespace game {

AdManager* AdManager::Instance = nullptr;

namespace {
using Monetization = Zandor::ZandorSDK::Monetization;

// Errors arrive as AdError and leave as plain text, which keeps SDK types out of AdCalls. `fail`
// is tested because calling an empty std::function throws.
AdManager::AdCalls FacadeCalls() {
  AdManager::AdCalls c;
  c.IsRewardedVideoAvailable = [] { return Monetization::IsRewardedVideoAvailable(); };
  c.ShowRewardedVideo = [](const std::string& placement, AdManager::SuccessCallback ok,
                           AdManager::FailureCallback fail) {
    Monetization::ShowRewardedVideo(placement, std::move(ok), [fail](const Zandor::ZandorSDK::AdError& e) {
      if (fail) fail(e.ErrorMessage);
    });
  };
  c.ShowInterstitial = [](const std::string& placement, AdManager::SuccessCallback ok, AdManager::FailureCallback fail,
                          bool ignoreInterval) {
    Monetization::ShowInterstitial(
        placement, std::move(ok),
        [fail](const Zandor::ZandorSDK::AdError& e) {
          if (fail) fail(e.ErrorMessage);
        },
        ignoreInterval);
  };
  return c;
}

// Built on first use, so callers do not depend on static initialisation order. The mutable
// reference lets SetAdCalls and the reset swap the whole table.
AdManager::AdCalls& Calls() {
  static AdManager::AdCalls calls = FacadeCalls();
  return calls;
}
}  // namespace

const engine::RunFigure AdManager::rewardsPaid{"advertsWatched"};

// The instance and the advert calls a test may have replaced.
static engine::StaticReset resetAdManager([] {
  AdManager::Instance = nullptr;
  Calls() = FacadeCalls();
});

void AdManager::SetAdCalls(AdCalls calls) { Calls() = std::move(calls); }

void AdManager::OnCreate() { ClaimFirstInstance(Instance, this); }

void AdManager::OnStart() {
  if (Instance != this) return;
  intersititalShowFrequency = RemoteConfigManager::GetFloat("Interstitial_Frequency", 60);
  initialInterstitialTime = RemoteConfigManager::GetFloat("InitialInterstitialTime", 150);
  broadcast_ = StartRoutine(Utility::InvokeRepeatingUnscaled([this] { OnRewardedLoadEvent.Raise(); }, 1, 30));
}

void AdManager::OnDestroyed() { ReleaseInstance(Instance, this); }

bool AdManager::IsRewardedAvailable() const { return Calls().IsRewardedVideoAvailable(); }

bool AdManager::ShowRewardedVideo(Reward reward) {
  currentReward = std::move(reward);
  if (!Calls().IsRewardedVideoAvailable()) {
    engine::Log::Debug("[AdManager] No rewarded video is available for {}", currentReward.rewardId);
    return false;
  }
  // Success pays whatever request is current by then: a later request replaces an earlier one.
  Calls().ShowRewardedVideo(
      currentReward.rewardId,
      [] {
        engine::RunFigures::Add(rewardsPaid);
        if (Instance) Instance->currentReward.ApplyReward();
      },
      [](const std::string&) {});
  return true;
}

bool AdManager::firstInterstitialShown() const { return engine::Preferences::GetInt(firstInterstitialKey, 0) == 1; }

float AdManager::Threshold() const {
  return firstInterstitialShown() ? intersititalShowFrequency : initialInterstitialTime;
}

bool AdManager::CanShowInterstitial() const {
  // The comparison is strict: with a wait of 60, a timer at exactly 60 still holds the advert
  // back.
  if (!(Threshold() - interstitialTimer < 0)) return false;
  if (isFullScreenAdShowing) return false;
  if (UIManager::Instance && (UIManager::Instance->isPopUpOpen || UIManager::Instance->isSkillOpen)) return false;
  return !TurretMover::isMoving;
}

// The timer keeps counting while a popup or a drag blocks the advert, so an interstitial can be
// overdue the moment the block ends.
void AdManager::OnLateFrame() {
  if (Instance != this) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // A frame of a second or more means the app was away; that time is not play.
  if (!isFullScreenAdShowing && dt < 1.0f) interstitialTimer += dt;
  if (CanShowInterstitial()) ShowInterstitial();
}

void AdManager::ShowInterstitial() {
  if (!CanShowInterstitial()) return;
  // Timer and flag change before the call because a callback may run inside it. Set afterwards,
  // the flag would stay on once the callback had cleared it, stopping the timer and blocking later
  // interstitials.
  interstitialTimer = 0;
  isFullScreenAdShowing = true;
  engine::Log::Debug("[AdManager] Showing interstitial ad");
  Calls().ShowInterstitial(
      interstitialPlacement,
      [] {
        if (Instance) Instance->OnInterstitialClosed();
      },
      [](const std::string& error) {
        engine::Log::Debug("[AdManager] Interstitial ad failed to show: {}", error);
        if (Instance) Instance->OnInterstitialClosed();
      },
      true);
}

void AdManager::OnInterstitialClosed() {
  // From here on Threshold returns the regular frequency, in later runs too, since the key is
  // saved.
  engine::Preferences::SetInt(firstInterstitialKey, 1);
  engine::Preferences::Save();
  isFullScreenAdShowing = false;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->InterstitialEvent("progress");
  if (GameManager::Instance) GameManager::Instance->IncrementTotalFullscreenAdsWatched();
  interstitialTimer = 0;
}

void AdManager::PostponeInterstitialIfNecessary() {
  const float threshold = Threshold();
  // This only ever lowers the timer. With a threshold of 60, a timer at 58 or at 90 goes back to
  // 55, while one at 50 stays as it is.
  if (threshold - interstitialTimer < POSTPONE_INTER_SECONDS) interstitialTimer = threshold - POSTPONE_INTER_SECONDS;
}

}  // namespace game
