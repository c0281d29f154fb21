#include "app/SdkDemo.h"

#include "app/SdkServicesDemo.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/core/ZandorSDK.h"

using namespace engine;
using Zandor::ZandorSDK;

namespace app {
namespace {

constexpr double kWaitSeconds = 30.0;

/// Waits (in real time, at most kWaitSeconds) until `ready` holds; false on time-out.
Routine WaitFor(bool (*ready)(), bool& ok) {
  const double deadline = Time::unscaledTime() + kWaitSeconds;
  co_await Until{[&] { return ready() || Time::unscaledTime() > deadline; }};
  ok = ready();
}

class SdkDemo final : public Behaviour {
 public:
  void Start() override { StartCoroutine(Run()); }

 private:
  Routine Run() {
    bool ok = false;
    co_await WaitFor(&ZandorSDK::Monetization::IsInterstitialAvailable, ok);
    if (!ok) {
      Log::Warning("sdk demo: no interstitial loaded within {} s", kWaitSeconds);
    } else {
      done_ = false;
      ZandorSDK::Monetization::ShowInterstitial(
          "demo_interstitial", [this] { Finish("interstitial closed"); },
          [this](const ZandorSDK::AdError& e) { Finish("interstitial failed: " + e.ToString()); },
          /*ignoreInterval=*/true);
      co_await Until{[this] { return done_; }};
    }
    co_await WaitFor(&ZandorSDK::Monetization::IsRewardedVideoAvailable, ok);
    if (!ok) {
      Log::Warning("sdk demo: no rewarded video loaded within {} s", kWaitSeconds);
      co_return;
    }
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

  bool done_ = true;
};

}  // namespace

void AddSdkDemo() {
  AddSdkServicesDemo();
  GameObject* demo = GameObject::Create("SdkDemo");
  demo->AddComponent<SdkDemo>();
  // The game's boot scene loads the field right away; the demo must outlive that load.
  DontDestroyOnLoad(demo);
}

}  // namespace app
