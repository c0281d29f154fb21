#pragma once
#include <string>

#include "engine/core/Object.h"
#include "sdk/core/AdTypes.h"
#include "sdk/core/ZandorSingleton.h"

namespace Zandor::Runtime::FacebookIntegeration {

/// Wraps the social-network SDK: activates the app and sends the level and ad-impression app
/// events. One per run, survives scene loads; a second copy destroys itself but still starts the
/// SDK. Main thread only.
class ZandorFacebookManager : public engine::Behaviour {
 public:
  static constexpr const char* kProvider = "ZandorFacebookManager";
  static ZandorFacebookManager* TryInstance() { return instance_.get(); }

  void OnCreate() override;
  /// "Level_<level>_<progress>" when the SDK is initialised.
  void LogLevelProgressionEvent(const std::string& progress, int level);
  /// "ad_impression" with the ad type, network and revenue, when the SDK is initialised.
  void LogAdImpressionEvent(const Monetization::Ads::AdEventInfo& info);
  /// Both the application id and the client token are set and the SDK was activated.
  bool IsFbInitialized() const;

 private:
  static inline engine::Ref<ZandorFacebookManager> instance_;
};

}  // namespace Zandor::Runtime::FacebookIntegeration
