#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "platform/ServicesConfig.h"

namespace platform {

/// What the mediation SDK reports about one advert: where it came from and what it earned.
struct ImpressionData {
  std::string adUnitIdentifier;
  /// The format's name ("INTER", "REWARDED", ...).
  std::string adFormat;
  /// The network that filled the advert; may be empty.
  std::string networkName;
  std::string placement;
  /// Revenue of this impression in USD.
  double revenue = 0.0;
};

/// A failed load or show.
struct MediationError {
  int code = 0;
  std::string message;
};

/// Callbacks of one ad format. Every callback runs on the main thread; unset ones are skipped.
struct MediationCallbacks {
  std::function<void(const std::string& unit, const ImpressionData&)> loaded;
  std::function<void(const std::string& unit, const MediationError&)> loadFailed;
  std::function<void(const std::string& unit, const ImpressionData&)> revenuePaid;
  std::function<void(const std::string& unit, const ImpressionData&)> hidden;
  std::function<void(const std::string& unit, const MediationError&, const ImpressionData&)> displayFailed;
  std::function<void(const std::string& unit, const ImpressionData&)> rewardReceived;
};

/// The ad-mediation SDK: it holds the networks, loads, caches and shows adverts and reports
/// through callbacks. Every answer arrives asynchronously on the main thread. Main thread only.
class IMediationSdk {
 public:
  virtual ~IMediationSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  /// Starts the SDK; `onInitialized` runs once it is ready.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  /// Replaces the callbacks of `format`; adverts of a format without callbacks report nothing.
  virtual void Subscribe(AdFormat format, MediationCallbacks callbacks) = 0;

  /// Interstitial, rewarded and app-open units.
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
  virtual void Show(AdFormat format, const std::string& unit) = 0;

  /// Banners sit at the bottom centre; creating one loads it.
  virtual void CreateBanner(const std::string& unit) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, engine::Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;

  /// Medium rectangles sit at a position code of the mediation SDK; creating one loads it.
  virtual void CreateMRec(const std::string& unit, int position) = 0;
  virtual void ShowMRec(const std::string& unit) = 0;
  virtual void HideMRec(const std::string& unit) = 0;
  virtual void DestroyMRec(const std::string& unit) = 0;

  /// Passes a value (a bidding network's response or error) with the next request of `unit`.
  virtual void SetLocalExtraParameter(AdFormat format, const std::string& unit, const std::string& key,
                                      const std::string& value) = 0;
  virtual void ShowMediationDebugger() = 0;
  /// The consent flow for a user who already has the app; `onDone` gets the error text, if any.
  virtual void ShowConsentFlowForExistingUser(std::function<void(std::optional<std::string> error)> onDone) = 0;
};

}  // namespace platform
