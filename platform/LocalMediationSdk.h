#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "platform/AdOverlayView.h"
#include "platform/Mediation.h"

namespace engine {
class Engine;
}

namespace platform {

/// The local stand-in of the mediation SDK: fills, latencies, advert lengths and eCPMs come from
/// the services configuration; a shown advert runs for its length on its overlay view and closes
/// by itself unless the view is interactive. While a full-screen advert is shown the app is
/// paused (Engine::SetPaused), as on a phone. Main thread only.
class LocalMediationSdk final : public IMediationSdk {
 public:
  LocalMediationSdk();
  ~LocalMediationSdk() override;

  void SetSdkKey(const std::string& key) override { hasSdkKey_ = !key.empty(); }
  void Initialize(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  void Subscribe(AdFormat format, MediationCallbacks callbacks) override { callbacks_[format] = std::move(callbacks); }
  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(AdFormat format, const std::string& unit) const override;
  void Show(AdFormat format, const std::string& unit) override;
  void CreateBanner(const std::string& unit) override { CreateView(AdFormat::Banner, unit, -1); }
  void SetBannerBackgroundColor(const std::string& unit, engine::Color color) override;
  void ShowBanner(const std::string& unit) override { SetViewVisible(unit, true); }
  void HideBanner(const std::string& unit) override { SetViewVisible(unit, false); }
  void DestroyBanner(const std::string& unit) override { DestroyView(unit); }
  void CreateMRec(const std::string& unit, int position) override { CreateView(AdFormat::MREC, unit, position); }
  void ShowMRec(const std::string& unit) override { SetViewVisible(unit, true); }
  void HideMRec(const std::string& unit) override { SetViewVisible(unit, false); }
  void DestroyMRec(const std::string& unit) override { DestroyView(unit); }
  void SetLocalExtraParameter(AdFormat format, const std::string& unit, const std::string& key,
                              const std::string& value) override;
  void ShowMediationDebugger() override;
  void ShowConsentFlowForExistingUser(std::function<void(std::optional<std::string>)> onDone) override;

  /// The view that draws adverts and placeholders; null restores the null view. Owned here.
  void SetView(std::unique_ptr<AdOverlayView> view);
  AdOverlayView& view() { return *view_; }

  /// A full-screen advert on screen.
  struct ShownAd {
    AdFormat format;
    std::string unit;
    ImpressionData impression;
    float length;
    double shownAt;  // unscaled seconds
    uint64_t token;
  };
  const std::optional<ShownAd>& shownAd() const { return shown_; }
  /// Seconds until the shown advert may be closed (0 when none is shown).
  float ShownAdSecondsLeft() const;
  /// The player pressed close: a rewarded advert closed before its end earns nothing.
  void CloseShownAd();
  /// The local extra parameter last set on `unit`, if any (tests).
  std::optional<std::string> ExtraParameter(const std::string& unit, const std::string& key) const;
  /// Real seconds the app has spent paused under full-screen adverts of this stand-in.
  double advertPausedSeconds() const { return advertPausedSeconds_; }
  /// Whether the banner or medium rectangle `unit` exists and is visible.
  bool IsViewVisible(const std::string& unit) const;
  engine::Color BannerBackground(const std::string& unit) const;

 private:
  struct AdView {
    AdFormat format;
    int position;
    bool loaded = false;
    bool visible = false;
    bool paid = false;
    engine::Color background = engine::Color::Clear();
    ImpressionData impression;
  };
  void Later(float seconds, std::function<void()> fn);
  const MediationCallbacks* CallbacksOf(AdFormat format) const;
  ImpressionData Draw(AdFormat format, const std::string& unit);
  void CreateView(AdFormat format, const std::string& unit, int position);
  void SetViewVisible(const std::string& unit, bool visible);
  void DestroyView(const std::string& unit);
  /// Draws a loaded, visible banner or medium rectangle and pays its first impression.
  void Present(const std::string& unit);
  void Finish(uint64_t token, bool earned);
  /// Holds the engine paused while a full-screen advert is up (Engine::SetPaused), and lets go.
  void PauseApp();
  void ResumeApp();

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::RandomGenerator rng_;
  bool hasSdkKey_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<AdFormat, MediationCallbacks> callbacks_;
  std::map<std::string, ImpressionData> ready_;
  std::map<std::string, bool> loading_;
  std::map<std::string, AdView> views_;
  std::map<std::string, std::map<std::string, std::string>> extras_;
  std::optional<ShownAd> shown_;
  uint64_t nextToken_ = 0;
  engine::Engine* pausedEngine_ = nullptr;
  double pausedAt_ = 0.0;
  double advertPausedSeconds_ = 0.0;
  std::unique_ptr<AdOverlayView> view_;
};

}  // namespace platform
