#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "platform/EventLog.h"
#include "platform/LocalMediationSdk.h"
#include "platform/Services.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorSDKBehaviour.h"
#include "tests/support/TestWorld.h"

namespace sdktest {

/// Settings of a small game: every ad type has a unit, logging on, remote configuration off.
inline Zandor::Settings BaseSettings() {
  Zandor::Settings s;
  s.justTrackAndroidToken = "secret-attribution-token-123";
  s.facebookAppID = "fb-app";
  s.facebookClientToken = "secret-social-token-456";
  s.editorTestGroupID = 1;
  s.isDebuggingEnabled = true;
  s.maxSettings.AppIdAndroid = "mediation-app";
  s.maxSettings.bannerPlacementIdAndroid = "banner-unit";
  s.maxSettings.mRECAdPlacementIdAndroid = "mrec-unit";
  s.maxSettings.interstitialPlacementIdAndroid = "inter-unit";
  s.maxSettings.interstitialHighPricePlacementIdAndroid = "inter-high-unit";
  s.maxSettings.rewardedVideoPlacementIdAndroid = "rewarded-unit";
  s.maxSettings.appOpenPlacementIdAndroid = "appopen-unit";
  return s;
}

/// Stand-ins that answer after a short, fixed delay and always fill.
inline platform::ServicesConfig FastServices() {
  platform::ServicesConfig c;
  c.SetAllDelays(0.05f);
  for (auto f : {platform::AdFormat::Banner, platform::AdFormat::MREC, platform::AdFormat::Interstitial,
                 platform::AdFormat::Rewarded, platform::AdFormat::AppOpen})
    c.ads[f] = {1.0f, 0.1f, 2.0f};
  c.ecpm = {{"NetA", 10.0}};
  c.remoteConfig = {{"UserSegmentationConfig", R"({"segments":[]})"}};
  return c;
}

/// A world in which the SDK starts itself when Start() loads the first scene.
class SdkTest : public engine::testing::TestWorld {
 protected:
  Zandor::Settings settings = BaseSettings();
  platform::ServicesConfig services = FastServices();

  /// Installs the settings and services, loads an empty first scene and runs `frames` frames.
  void Start(int frames = 60) {
    Zandor::Settings::SetInstance(settings);
    platform::Services::SetConfig(services);
    engine::SceneManager::Register("Empty", [] {});
    engine().LoadFirstScene("Empty");
    Step(frames);
  }
  Zandor::ZandorSDKBehaviour* sdk() { return Zandor::ZandorSDKBehaviour::Instance; }
  platform::LocalMediationSdk& mediation() { return *platform::Services::LocalMediation(); }

  /// Every line of events.jsonl so far.
  std::vector<nlohmann::json> Events() {
    platform::EventLog::FlushCurrent();
    std::vector<nlohmann::json> out;
    std::ifstream in(platform::EventLog::CurrentPath());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  /// Events of `service` named `name`.
  std::vector<nlohmann::json> Events(const std::string& service, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& e : Events())
      if (e["service"] == service && e["name"] == name) out.push_back(e);
    return out;
  }
  std::string RawEvents() {
    platform::EventLog::FlushCurrent();
    std::ifstream in(platform::EventLog::CurrentPath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace sdktest
