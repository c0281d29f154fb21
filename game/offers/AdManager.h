#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/offers/Reward.h"

namespace game {

/// The game's one door to adverts. So far only what the board asks of it: whether a rewarded
/// advert is ready, showing one (the reward runs when it pays out) and whether a full-screen
/// advert is on screen.
class AdManager final : public engine::Behaviour {
 public:
  static AdManager* Instance;

  bool isFullScreenAdShowing = false;
  /// Raised whenever the rewarded advert's readiness may have changed.
  engine::Signal<> OnRewardedLoadEvent;
  Reward currentReward;
  /// Whether a rewarded advert is ready (until the advert service is wired in, set by its owner).
  bool rewardedReady = false;
  /// Rewarded adverts watched to the end so far.
  int rewardedShown = 0;

  bool IsRewardedAvailable() const { return rewardedReady; }
  bool IsFullScreenAdShowing() const { return isFullScreenAdShowing; }
  /// Requests the advert; false when none is ready. The reward is applied once it pays out.
  bool ShowRewardedVideo(Reward reward);
  /// The pending advert was watched to the end: pays the current reward once.
  void CompleteRewarded();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool pending_ = false;
};

}  // namespace game
