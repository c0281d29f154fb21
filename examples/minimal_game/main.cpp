// The smallest game on the publisher SDK: it starts the SDK (with the local stand-ins of the
// ad, attribution and analytics services), tracks one level, shows an interstitial when the
// SDK's pacing allows it and a rewarded video, then completes the level.
//
//   minimal_game [--content DIR] [--data DIR]
//
// DIR of --content holds "ZandorSDK/Settings.json" (the SDK settings asset) and "services.json"
// (how the local stand-ins answer); --data is the persistent data folder, where the stand-ins
// write every event that would leave the device to events.jsonl.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdk/core/ZandorSDK.h"

using Zandor::ZandorSDK;
using Monetization = ZandorSDK::Monetization;

namespace {

enum class Step { WaitForInterstitial, ShowingInterstitial, WaitForRewarded, ShowingRewarded, Done };
constexpr double kTimeoutSeconds = 60.0;

}  // namespace

int main(int argc, char** argv) {
  engine::EngineDef def;
  def.identifier = "com.example.minimal";
  def.productName = "minimal-game";
  def.contentOverride = "content";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--content") == 0) def.contentOverride = argv[i + 1];
    else if (std::strcmp(argv[i], "--data") == 0) def.dataFolder = argv[i + 1];
  }
  engine::Engine engine(def);

  // The SDK reports which remote segments applied before it starts its ad providers.
  auto segments =
      Monetization::OnActiveUserSegmentsFound().Connect([](const std::vector<Zandor::UserSegmentationInfo>& applied) {
        for (const auto& s : applied) std::printf("minimal game: segment %s applied\n", s.SegmentationId.c_str());
      });

  // The SDK creates itself once the first scene has loaded; the game never initialises it.
  engine::SceneManager::Register("Main", [] {});
  engine.LoadFirstScene("Main");
  ZandorSDK::Tracking::TrackLevelStart(1, "First level");

  Step step = Step::WaitForInterstitial;
  bool ok = true;
  auto finished = [&step, &ok](Step next, const char* what, bool success) {
    std::printf("minimal game: %s\n", what);
    ok = ok && success;
    step = next;
  };
  engine.RunRealtime(60.0f, [&] {
    if (engine::Time::unscaledTime() > kTimeoutSeconds) {
      std::printf("minimal game: timed out\n");
      ok = false;
      return false;
    }
    switch (step) {
      case Step::WaitForInterstitial:
        // Ask only when the pacing allows it; otherwise the request fails with "Cooldown is not ready yet".
        if (Monetization::IsInterstitialAvailable() && Monetization::IsInterstitialCooldownReady() &&
            Monetization::IsGracePeriodExpired()) {
          step = Step::ShowingInterstitial;
          Monetization::ShowInterstitial(
              "level_end", [&] { finished(Step::WaitForRewarded, "interstitial closed", true); },
              [&](const ZandorSDK::AdError& e) { finished(Step::WaitForRewarded, e.ToString().c_str(), false); });
        }
        return true;
      case Step::WaitForRewarded:
        if (Monetization::IsRewardedVideoAvailable()) {
          step = Step::ShowingRewarded;
          Monetization::ShowRewardedVideo(
              "double_coins", [&] { finished(Step::Done, "reward earned", true); },
              [&](const ZandorSDK::AdError& e) { finished(Step::Done, e.ToString().c_str(), false); });
        }
        return true;
      case Step::ShowingInterstitial:
      case Step::ShowingRewarded: return true;  // the callbacks move on
      case Step::Done: return false;
    }
    return false;
  });

  ZandorSDK::Tracking::TrackLevelComplete(1, "First level");
  std::printf("minimal game: interstitial cooldown from the remote policy: %.0f s\n",
              ZandorSDK::ActiveTestGroupSettings() ? ZandorSDK::ActiveTestGroupSettings()->interstitialCooldown : 0.0f);
  engine.Quit();
  if (!ok) return 1;
  std::printf("minimal game: done\n");
  return 0;
}
