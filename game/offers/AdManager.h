#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/io/RunFigures.h"
#include "game/offers/Reward.h"

namespace game {

/// The one place where game code asks for adverts, through the SDK's facade only. Rewarded
/// requests pay only when the SDK reports the reward earned; interstitials are paced by counted
/// play time (a longer wait before the first one the player ever sees) and kept away from
/// popups, the level-up screen and dragging. The first instance is `Instance` and survives
/// scene loads. Main thread only.
class AdManager final : public engine::Behaviour {
 public:
  static AdManager* Instance;
  /// Rewarded adverts watched to the end in this world (for the run summary).
  static const engine::RunFigure rewardsPaid;
  using SuccessCallback = std::function<void()>;
  using FailureCallback = std::function<void(const std::string& error)>;
  /// The facade calls the manager makes. By default they go to the SDK's monetization facade;
  /// tests and tools may install stand-ins (process-wide, back to the facade for each engine).
  struct AdCalls {
    std::function<bool()> IsRewardedVideoAvailable;
    std::function<void(const std::string& placement, SuccessCallback, FailureCallback)> ShowRewardedVideo;
    std::function<void(const std::string& placement, SuccessCallback, FailureCallback, bool ignoreInterval)>
        ShowInterstitial;
  };
  static void SetAdCalls(AdCalls calls);

  static constexpr float POSTPONE_INTER_SECONDS = 5;
  static constexpr const char* firstInterstitialKey = "FirstInterstitialShown";
  static constexpr const char* interstitialPlacement = "GameTime";

  /// Seconds between interstitials after the first one (remote "Interstitial_Frequency").
  float intersititalShowFrequency = 60;
  /// Seconds of play before the first interstitial ever (remote "InitialInterstitialTime").
  float initialInterstitialTime = 150;
  /// Seconds counted since the last interstitial.
  float interstitialTimer = 0;
  /// An interstitial is on screen.
  bool isFullScreenAdShowing = false;
  /// The request of the last rewarded call.
  Reward currentReward;
  /// Raised 1 s after start and every 30 s, so that advert buttons refresh their ready look.
  engine::Signal<> OnRewardedLoadEvent;

  /// Shows a rewarded advert for `reward`; false (logged) when none is ready. Only success pays,
  /// and only the latest request.
  bool ShowRewardedVideo(Reward reward);
  bool IsRewardedAvailable() const;
  bool IsFullScreenAdShowing() const { return isFullScreenAdShowing; }
  bool firstInterstitialShown() const;
  /// The wait in force: the first-ever wait until an interstitial has closed, then the frequency.
  float Threshold() const;
  bool CanShowInterstitial() const;
  void ShowInterstitial();
  /// Stretches a due interstitial so that at least POSTPONE_INTER_SECONDS pass after a popup.
  void PostponeInterstitialIfNecessary();

  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void OnInterstitialClosed();
  engine::RoutineHandle broadcast_;
};

}  // namespace game
