#pragma once
#include <string>
#include <vector>

#include "game/offers/AdManager.h"

namespace game::testing {

/// Stands in for the SDK behind the game's AdManager: the test decides whether a rewarded
/// advert is ready and how each shown advert ends.
struct FakeAds {
  bool rewardedReady = false;
  std::vector<std::string> rewardedShown;
  int interstitialsShown = 0;
  AdManager::SuccessCallback pendingSuccess;
  AdManager::FailureCallback pendingFailure;

  // A fixture's members go before its world does, and the world's last frames still ask about
  // adverts: from then on no advert is ready and none is shown.
  ~FakeAds() {
    AdManager::AdCalls none;
    none.IsRewardedVideoAvailable = [] { return false; };
    none.ShowRewardedVideo = [](const std::string&, AdManager::SuccessCallback, AdManager::FailureCallback) {};
    none.ShowInterstitial = [](const std::string&, AdManager::SuccessCallback, AdManager::FailureCallback, bool) {};
    AdManager::SetAdCalls(std::move(none));
  }
  FakeAds() = default;
  FakeAds(const FakeAds&) = delete;
  FakeAds& operator=(const FakeAds&) = delete;

  /// Installs this stand-in; it must outlive the engine's frames that use adverts.
  void Install() {
    AdManager::AdCalls c;
    c.IsRewardedVideoAvailable = [this] { return rewardedReady; };
    c.ShowRewardedVideo = [this](const std::string& id, AdManager::SuccessCallback ok,
                                 AdManager::FailureCallback fail) {
      rewardedShown.push_back(id);
      pendingSuccess = std::move(ok);
      pendingFailure = std::move(fail);
    };
    c.ShowInterstitial = [this](const std::string&, AdManager::SuccessCallback ok, AdManager::FailureCallback fail,
                                bool) {
      ++interstitialsShown;
      pendingSuccess = std::move(ok);
      pendingFailure = std::move(fail);
    };
    AdManager::SetAdCalls(std::move(c));
  }
  /// The advert on screen ends well (reward earned, or interstitial closed).
  void CompleteRewarded() { Finish(true); }
  void FailRewarded() { Finish(false); }

 private:
  void Finish(bool ok) {
    auto success = std::move(pendingSuccess);
    auto failure = std::move(pendingFailure);
    pendingSuccess = nullptr;
    pendingFailure = nullptr;
    if (ok && success) success();
    if (!ok && failure) failure("closed early");
  }
};

}  // namespace game::testing
