#include "game/offers/AdManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

AdManager* AdManager::Instance = nullptr;
static engine::StaticReset resetAdManager([] { AdManager::Instance = nullptr; });

void AdManager::Awake() { ClaimFirstInstance(Instance, this); }
void AdManager::OnDestroy() { ReleaseInstance(Instance, this); }

bool AdManager::ShowRewardedVideo(Reward reward) {
  if (!IsRewardedAvailable()) return false;
  currentReward = std::move(reward);
  pending_ = true;
  return true;
}

void AdManager::CompleteRewarded() {
  if (!pending_) return;
  pending_ = false;
  ++rewardedShown;
  currentReward.ApplyReward();
}

}  // namespace game
