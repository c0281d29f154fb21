/*
 * Starts the social SDK when the component is created and sends app events through it. Both event
 * methods ask the service for its state on each call and silently drop the event while it is not
 * initialised. Nothing is queued, so events logged before initialisation completes are lost.
 */
#include "sdk/core/ZandorFacebookManager.h"

#include <fmt/format.h>

#include "platform/Services.h"
#include "sdk/core/NumberText.h"
#include "sdk/core/Settings.h"

namespace Zandor::Runtime::FacebookIntegeration {

void ZandorFacebookManager::OnCreate() {
  if (detail::ClaimInstance(instance_, this)) engine::KeepAcrossScenes(&gameObject());
  const Settings& s = Settings::Instance();
  if (s.facebookAppID.empty() || s.facebookClientToken.empty()) {
    LogWarn(kProvider, "FacebookSdk is not valid - FB App ID or FB Client token is null or empty");
    return;
  }
  auto& sdk = platform::Services::Social();
  // When the SDK is already running, only the activation is repeated.
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The callback captures nothing from this component and looks the service up again, so it can
  // run after the component is destroyed.
  sdk.Initialize(s.facebookAppID, s.facebookClientToken, [](bool ok) {
    if (ok) platform::Services::Social().ActivateApp();
    else LogError(kProvider, "Facebook SDK initialization failed.");
  });
}

bool ZandorFacebookManager::IsFbInitialized() const { return platform::Services::Social().IsInitialized(); }

void ZandorFacebookManager::LogLevelProgressionEvent(const std::string& progress, int level) {
  if (!IsFbInitialized()) return;
  platform::Services::Social().LogAppEvent(fmt::format("Level_{}_{}", level, progress), std::nullopt, {});
}

void ZandorFacebookManager::LogAdImpressionEvent(const Monetization::Ads::AdEventInfo& info) {
  if (!IsFbInitialized()) return;
  platform::EventParams p{{"ad_type", std::string(Monetization::Ads::AdTypeName(info.adType))}};
  if (info.MaxImpressionData && !info.MaxImpressionData->networkName.empty())
    p.push_back({"ad_network", info.MaxImpressionData->networkName});
  // Zero or negative revenue is left out rather than sent as "0".
  if (info.MaxImpressionData && info.MaxImpressionData->revenue > 0)
    p.push_back({"revenue", NumberText::G17(info.MaxImpressionData->revenue)});
  platform::Services::Social().LogAppEvent("ad_impression", std::nullopt, p);
}

}  // namespace Zandor::Runtime::FacebookIntegeration
