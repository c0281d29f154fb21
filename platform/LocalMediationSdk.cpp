/*
 * Simulates an ad-mediation SDK inside the process, answering requests through posted main-thread
 * callbacks whose delays, failures and fill rates come from the services configuration. A
 * full-screen advert goes from Load, which stores a drawn impression in ready_, to Show, which
 * moves it to shown_ and pauses the engine, and then to Finish, which resumes the engine and
 * reports the reward and the hiding. Banners and medium rectangles live in views_ instead and are
 * drawn once they are both loaded and visible. Fill checks and network draws share one seeded
 * generator, so adding or reordering a draw shifts the later results.
 */
#include "platform/LocalMediationSdk.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Connectivity.h"
#include "platform/Services.h"

namespace platform {
namespace {
const ServicesConfig& Cfg() { return Services::Config(); }
float Delay() { return Cfg().Delay("mediation"); }
}  // namespace

LocalMediationSdk::LocalMediationSdk() : rng_(Cfg().seed), view_(std::make_unique<AdOverlayView>()) {}
// Destruction drops a pending Finish along with alive_, so an engine still paused under an advert
// has to be released here.
LocalMediationSdk::~LocalMediationSdk() { ResumeApp(); }

void LocalMediationSdk::PauseApp() {
  // A second call must not move pausedAt_, or the time already spent paused would be missing from
  // advertPausedSeconds_.
  if (pausedEngine_) return;
  pausedEngine_ = engine::Engine::TryCurrent();
  if (!pausedEngine_) return;
  pausedAt_ = pausedEngine_->unscaledTime();
  pausedEngine_->SetPaused(true);
}

void LocalMediationSdk::ResumeApp() {
  // The stored pointer is cleared first and then only compared, since the engine it names may
  // already be gone.
  engine::Engine* eng = pausedEngine_;
  pausedEngine_ = nullptr;
  // A stand-in replaced after its engine ended has nothing left to resume.
  if (!eng || eng != engine::Engine::TryCurrent()) return;
  advertPausedSeconds_ += eng->unscaledTime() - pausedAt_;
  eng->SetPaused(false);
}

void LocalMediationSdk::Later(float seconds, std::function<void()> fn) {
  // The stand-in may be replaced while answers are on their way; those answers are dropped.
  std::weak_ptr<int> alive = alive_;
  // The callbacks passed in may capture a raw `this`; alive_ expires with the object, so the check
  // has to come before the call.
  engine::MainThread::PostAfter(seconds, [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

const MediationCallbacks* LocalMediationSdk::CallbacksOf(AdFormat format) const {
  auto it = callbacks_.find(format);
  return it == callbacks_.end() ? nullptr : &it->second;
}

void LocalMediationSdk::Initialize(std::function<void()> onInitialized) {
  // A call made while starting or already started is dropped, and its onInitialized never runs.
  if (initialized_ || initializing_ || Cfg().Silent("mediation.initialize")) return;
  if (!hasSdkKey_) engine::Log::Warning("mediation: initialising without an SDK key");
  initializing_ = true;
  Later(Delay(), [this, cb = std::move(onInitialized)] {
    initialized_ = true;
    initializing_ = false;
    if (cb) cb();
  });
}

ImpressionData LocalMediationSdk::Draw(AdFormat format, const std::string& unit) {
  ImpressionData d;
  d.adUnitIdentifier = unit;
  d.adFormat = AdFormatName(format);
  const auto& ecpm = Cfg().ecpm;
  if (ecpm.empty()) {
    d.networkName = "";
    d.revenue = 0.0;
    return d;
  }
  int pick = rng_.Range(0, static_cast<int>(ecpm.size()));
  auto it = ecpm.begin();
  std::advance(it, pick);
  d.networkName = it->first;
  // eCPM is the price of a thousand impressions, so an entry of 12.5 pays 0.0125 for this one.
  d.revenue = it->second / 1000.0;
  return d;
}

void LocalMediationSdk::Load(AdFormat format, const std::string& unit) {
  if (Cfg().Silent("mediation.load")) return;
  // One request per unit may be in flight; a further one is dropped without a callback. The silent
  // check comes earlier, so an unanswered request never leaves this flag set.
  if (loading_[unit]) return;
  loading_[unit] = true;
  const auto& b = Cfg().Ad(format);
  Later(b.loadLatency, [this, format, unit, fill = b.fillRate] {
    // Cleared before the callbacks run, so that a handler can request the same unit again at once.
    loading_[unit] = false;
    const MediationCallbacks* cb = CallbacksOf(format);
    MediationError err;
    // Connectivity is judged when the answer is due, not when the load was requested, and wins
    // over a configured failure, which wins over the fill draw. With a fill rate of 0.8, a draw of
    // 0.85 gives no fill and 0.3 fills; a rate of 1 always fills. Code 0 means success below.
    if (!Connectivity::IsInternetReachable()) err = {-1009, "No internet connection"};
    else if (Cfg().Fails("mediation.load")) err = {-5001, "Ad failed to load"};
    else if (rng_.value() >= fill && fill < 1.0f) err = {204, "No fill"};
    if (err.code != 0) {
      if (cb && cb->loadFailed) cb->loadFailed(unit, err);
      return;
    }
    ImpressionData d = Draw(format, unit);
    ready_[unit] = d;
    if (cb && cb->loaded) cb->loaded(unit, d);
  });
}

bool LocalMediationSdk::IsReady(AdFormat, const std::string& unit) const { return ready_.count(unit) != 0; }

void LocalMediationSdk::Show(AdFormat format, const std::string& unit) {
  auto it = ready_.find(unit);
  // A refused show leaves any ready impression in place, so the unit can be shown later without
  // another load.
  if (it == ready_.end() || shown_ || Cfg().Fails("mediation.show")) {
    MediationError err{-23, shown_ ? "Another ad is already showing" : "Ad is not ready"};
    ImpressionData d;
    if (it != ready_.end()) d = it->second;
    Later(Delay(), [this, format, unit, err, d] {
      if (auto* cb = CallbacksOf(format); cb && cb->displayFailed) cb->displayFailed(unit, err, d);
    });
    return;
  }
  ImpressionData d = it->second;
  ready_.erase(it);
  const float length = Cfg().Ad(format).length;
  // The token ties a closing timer to this one advert, even if the same unit is shown again.
  const uint64_t token = ++nextToken_;
  // Set before the view is called, because a view may ask ShownAdSecondsLeft while it draws, and
  // that returns 0 when nothing is shown.
  shown_ = ShownAd{format, unit, d, length, engine::Time::unscaledTime(), token};
  // A full-screen advert covers the app as another app would: the game is paused under it.
  PauseApp();
  view_->ShowFullScreen(format, d.networkName, length);
  Later(0.0f, [this, format, unit, d] {
    if (auto* cb = CallbacksOf(format); cb && cb->revenuePaid) cb->revenuePaid(unit, d);
  });
  if (!view_->interactive() && Cfg().closeAdsAfterLength) {
    // An advert that is not watched to its end is closed half-way, as an impatient player would.
    const bool early = format == AdFormat::Rewarded && !Cfg().rewardedWatchedToEnd;
    // A rewarded advert of 30 s closed early ends after 15 s and earns nothing.
    Later(early ? length * 0.5f : length, [this, token, early] { Finish(token, !early); });
  }
}

float LocalMediationSdk::ShownAdSecondsLeft() const {
  if (!shown_) return 0.0f;
  const double left = shown_->length - (engine::Time::unscaledTime() - shown_->shownAt);
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

void LocalMediationSdk::CloseShownAd() {
  if (!shown_) return;
  Finish(shown_->token, ShownAdSecondsLeft() <= 0.0f);
}

void LocalMediationSdk::Finish(uint64_t token, bool earned) {
  // Ignores a timer whose advert was already closed by CloseShownAd, so neither reward nor hiding
  // is reported twice.
  if (!shown_ || shown_->token != token) return;
  // Moved out and reset before the callbacks, so that a `hidden` handler can show the next advert
  // straight away.
  ShownAd ad = std::move(*shown_);
  shown_.reset();
  view_->HideFullScreen();
  // As on a phone, the app is back before the advert's answers reach it: its resume still sees
  // the advert on screen.
  ResumeApp();
  const MediationCallbacks* cb = CallbacksOf(ad.format);
  if (!cb) return;
  if (earned && ad.format == AdFormat::Rewarded && cb->rewardReceived) cb->rewardReceived(ad.unit, ad.impression);
  if (cb->hidden) cb->hidden(ad.unit, ad.impression);
}

void LocalMediationSdk::CreateView(AdFormat format, const std::string& unit, int position) {
  AdView& v = views_[unit];
  v = AdView{};
  v.format = format;
  v.position = position;
  const auto& b = Cfg().Ad(format);
  Later(b.loadLatency, [this, format, unit, fill = b.fillRate] {
    // Looked up again because the view may have been destroyed during the latency.
    auto it = views_.find(unit);
    if (it == views_.end()) return;
    const MediationCallbacks* cb = CallbacksOf(format);
    if (!Connectivity::IsInternetReachable() || Cfg().Fails("mediation.load") ||
        (fill < 1.0f && rng_.value() >= fill)) {
      if (cb && cb->loadFailed) cb->loadFailed(unit, {204, "No fill"});
      return;
    }
    it->second.loaded = true;
    it->second.impression = Draw(format, unit);
    if (cb && cb->loaded) cb->loaded(unit, it->second.impression);
    // A view made visible before its load finished was not drawn then; this call draws it.
    Present(unit);
  });
}

void LocalMediationSdk::Present(const std::string& unit) {
  auto it = views_.find(unit);
  // A banner view stays empty on screen until something has filled it.
  if (it == views_.end() || !it->second.loaded || !it->second.visible) return;
  AdView& v = it->second;
  view_->ShowPlaceholder(v.format, v.position, v.background);
  if (v.paid) return;
  // Marked before the callback, so that hiding and showing the view again, even from the handler,
  // pays only once.
  v.paid = true;
  if (auto* cb = CallbacksOf(v.format); cb && cb->revenuePaid) cb->revenuePaid(unit, v.impression);
}

void LocalMediationSdk::SetViewVisible(const std::string& unit, bool visible) {
  auto it = views_.find(unit);
  if (it == views_.end()) return;
  it->second.visible = visible;
  if (visible) Present(unit);
  else view_->HidePlaceholder(it->second.format);
}

void LocalMediationSdk::DestroyView(const std::string& unit) {
  auto it = views_.find(unit);
  if (it == views_.end()) return;
  view_->HidePlaceholder(it->second.format);
  views_.erase(it);
}

void LocalMediationSdk::SetBannerBackgroundColor(const std::string& unit, engine::Color color) {
  auto it = views_.find(unit);
  if (it == views_.end()) return;
  // Kept even while nothing is drawn; Present passes it on later.
  it->second.background = color;
  if (it->second.visible && it->second.loaded) view_->ShowPlaceholder(it->second.format, it->second.position, color);
}

void LocalMediationSdk::SetLocalExtraParameter(AdFormat, const std::string& unit, const std::string& key,
                                               const std::string& value) {
  extras_[unit][key] = value;
}

std::optional<std::string> LocalMediationSdk::ExtraParameter(const std::string& unit, const std::string& key) const {
  auto u = extras_.find(unit);
  if (u == extras_.end()) return std::nullopt;
  auto k = u->second.find(key);
  if (k == u->second.end()) return std::nullopt;
  return k->second;
}

bool LocalMediationSdk::IsViewVisible(const std::string& unit) const {
  auto it = views_.find(unit);
  return it != views_.end() && it->second.visible;
}

engine::Color LocalMediationSdk::BannerBackground(const std::string& unit) const {
  auto it = views_.find(unit);
  return it == views_.end() ? engine::Color::Clear() : it->second.background;
}

void LocalMediationSdk::ShowMediationDebugger() {
  engine::Log::Debug("mediation: the mediation debugger has nothing to show locally");
}

void LocalMediationSdk::ShowConsentFlowForExistingUser(std::function<void(std::optional<std::string>)> onDone) {
  if (Cfg().Silent("mediation.consent")) return;
  Later(Delay(), [cb = std::move(onDone)] {
    if (!cb) return;
    if (Cfg().Fails("mediation.consent")) cb(std::string("Consent flow is not available"));
    else cb(std::nullopt);
  });
}

void LocalMediationSdk::SetView(std::unique_ptr<AdOverlayView> view) {
  // view_ must never be null, as the other methods use it unchecked.
  view_ = view ? std::move(view) : std::make_unique<AdOverlayView>();
}

}  // namespace platform
