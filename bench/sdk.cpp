/*
 * Times two paths of the SDK: reporting one paid ad impression, and starting up until the ad
 * provider is initialised. Both use a fixture that makes an engine on its own data folder and
 * installs the settings and the services' configuration before a scene is loaded. StartSdk then
 * loads an empty scene and runs frames. The SDK is reached through a static instance pointer, so
 * the impression benchmark runs StartSdk before it reads that pointer.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "platform/EventLog.h"
#include "platform/Services.h"
#include "sdk/core/MaxAdProvider.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace {
using namespace Zandor;

/// A fresh engine with the SDK created and every stand-in answering at once.
struct SdkRun {
  std::filesystem::path dir;
  // The engine is given a pointer to this clock, so the clock is declared first and destroyed
  // after it.
  engine::FakeClock clock;
  std::unique_ptr<engine::Engine> engine;

  SdkRun() {
    // The process id keeps programs running side by side apart. Runs within one process share the
    // path, hence the removal both here and in the destructor.
    dir = std::filesystem::temp_directory_path() / ("zandor-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::EngineDef def;
    def.dataFolder = dir;
    def.clock = &clock;
    engine::Log::SetEcho(false);
    engine = std::make_unique<engine::Engine>(def);
    Settings s;
    s.justTrackAndroidToken = "bench-token";
    s.facebookAppID = "social-app";
    s.facebookClientToken = "bench-client-token";
    s.editorTestGroupID = 1;
    s.maxSettings.AppIdAndroid = "mediation-app";
    s.maxSettings.bannerPlacementIdAndroid = "banner-unit";
    s.maxSettings.interstitialPlacementIdAndroid = "inter-unit";
    s.maxSettings.rewardedVideoPlacementIdAndroid = "rewarded-unit";
    Settings::SetInstance(s);
    platform::ServicesConfig c;
    c.SetAllDelays(0.0f);
    c.ecpm = {{"NetA", 10.0}};
    platform::Services::SetConfig(c);
    engine::SceneManager::Register("Empty", [] {});
  }
  ~SdkRun() {
    // The engine goes before its folder, so that nothing it still writes while closing is left
    // behind.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  /// Frames from the SDK's creation until its ad providers report initialised.
  int StartSdk() {
    engine->LoadFirstScene("Empty");
    int frames = 0;
    // The instance and its provider may both still be null in the first frames, so each is tested
    // before use.
    auto started = [] {
      auto* b = ZandorSDKBehaviour::Instance;
      return b && b->maxAdProvider && b->maxAdProvider->IsInitialized();
    };
    // A start that never finishes ends after 100 frames instead of hanging; a result of 100 can
    // therefore mean that it failed.
    while (!started() && frames < 100) {
      engine->Frame(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }
};

void BM_ImpressionFanOut(benchmark::State& state) {
  SdkRun run;
  run.StartSdk();
  auto* sdk = ZandorSDKBehaviour::Instance;
  Monetization::Ads::AdEventInfo info(Monetization::Ads::AdType::RewardedVideo, Monetization::Ads::AdEvent::Paid);
  info.ProviderName = "MAX";
  info.PlacementName = "double_income";
  info.MaxImpressionData = platform::ImpressionData{"rewarded-unit", "REWARDED", "NetA", "double_income", 0.0125};
  info.IsFirstAdImpression = false;
  for (auto _ : state) sdk->OnPaidImpression(info);
  // After the loop, so this flush is not timed.
  platform::EventLog::FlushCurrent();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImpressionFanOut)->Unit(benchmark::kMicrosecond);

void BM_StartupFrames(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<SdkRun>();
    state.ResumeTiming();
    // Overwritten each time: the counter shows the last run's frames, not a mean.
    frames = run->StartSdk();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames_to_providers_started"] = frames;
}
BENCHMARK(BM_StartupFrames)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
