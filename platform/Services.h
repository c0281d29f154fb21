#pragma once
#include <filesystem>
#include <memory>

#include "platform/AdOverlayView.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/BiddingNetwork.h"
#include "platform/Mediation.h"
#include "platform/RevenueBridge.h"
#include "platform/ServicesConfig.h"
#include "platform/SocialNetwork.h"

namespace platform {

class LocalMediationSdk;

/// The platform services of the current engine. Each is the local stand-in configured by the
/// services file unless a test installed its own. Reset with every new engine. Main thread only.
struct Services {
  /// The configuration; read from the resource "services" on first use.
  static const ServicesConfig& Config();
  /// The configuration, to change how the stand-ins answer from now on (tests, debug keys).
  static ServicesConfig& EditConfig();
  /// Replaces the configuration and rebuilds every local stand-in (pending answers are dropped).
  static void SetConfig(ServicesConfig config);

  /// Reads a services file (the executable's --services PATH) and uses it; false (the current
  /// configuration kept) when it cannot be read or parsed, the reason in `error` when given,
  /// else in the log.
  static bool UseConfigFile(const std::filesystem::path& path, std::string* error = nullptr);

  static IMediationSdk& Mediation();
  static IBiddingNetwork& Bidding();
  static IAttributionSdk& Attribution();
  static IAnalyticsService& Analytics();
  static ISocialSdk& Social();
  static IRevenueBridge& RevenueBridge();
  /// The mediation stand-in, or null when a test installed another mediation SDK.
  static LocalMediationSdk* LocalMediation();

  /// From now on, for the rest of this engine, the mediation stand-in (this one and every one
  /// rebuilt by SetConfig) draws its adverts with the engine's UI and waits for the player to
  /// close them (ScreenAdOverlayView). For runs with a window; headless runs never call it, so
  /// their adverts close by themselves after their length.
  static void ShowAdvertsOnScreen();

  /// Installs a replacement (tests script a service this way); null goes back to the stand-in.
  static void SetMediation(std::unique_ptr<IMediationSdk> sdk);
  static void SetAttribution(std::unique_ptr<IAttributionSdk> sdk);
  static void SetAnalytics(std::unique_ptr<IAnalyticsService> service);
};

}  // namespace platform
