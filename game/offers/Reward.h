#pragma once
#include <functional>
#include <string>
#include <utility>

namespace game {

/// One rewarded-advert request: the placement it is shown for and what it pays.
struct Reward {
  Reward() = default;
  Reward(std::string id, std::function<void()> reward)
      : rewardId(std::move(id)), UniqueRewardAction(std::move(reward)) {}

  std::string rewardId;
  /// The reward itself; runs only when the advert paid out.
  std::function<void()> UniqueRewardAction;
  std::function<void()> AfterRewardGivenAction;
  std::function<void()> RewardedFailAction;

  /// Runs the reward, then the after-reward action, each when set.
  void ApplyReward() const {
    if (UniqueRewardAction) UniqueRewardAction();
    if (AfterRewardGivenAction) AfterRewardGivenAction();
  }
};

}  // namespace game
