#pragma once
#include <functional>
#include <string>

namespace game {

/// One rewarded-advert request: the placement and what it pays when the advert pays out.
struct Reward {
  std::string rewardId;
  std::function<void()> UniqueRewardAction;
  std::function<void()> AfterRewardGivenAction;
  std::function<void()> RewardedFailAction;

  void ApplyReward() const {
    if (UniqueRewardAction) UniqueRewardAction();
    if (AfterRewardGivenAction) AfterRewardGivenAction();
  }
};

}  // namespace game
