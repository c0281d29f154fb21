#include "platform/Services.h"

#include <fmt/format.h>

#include <optional>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "platform/Connectivity.h"
#include "platform/LocalMediationSdk.h"
#include "platform/ScreenAdOverlayView.h"

namespace platform {
namespace {

// Looks the config up anew each time, so a change through EditConfig also reaches answers that are
// still pending.
const ServicesConfig& Cfg() { return Services::Config(); }

/// Answers of a stand-in arrive later on the main thread, and never after it was replaced.
class LocalService {
 protected:
  // The delay is read when the call is made, but `fn` reads the config when it runs. An edit in
  // between can still turn an answer into a failure, yet no longer moves it or silences it.
  void Later(const char* service, std::function<void()> fn) {
    std::weak_ptr<int> alive = alive_;
    engine::MainThread::PostAfter(Cfg().Delay(service), [alive, fn = std::move(fn)] {
      // Several tasks capture a raw `this`, so this test has to come before `fn` runs.
      if (!alive.expired()) fn();
    });
  }

 private:
  // The lasting strong reference. It goes away with the service, and that is what makes the weak
  // copies in waiting tasks expire.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class LocalBidRequest final : public IBidRequest, public std::enable_shared_from_this<LocalBidRequest> {
 public:
  explicit LocalBidRequest(std::string slot) : slot_(std::move(slot)) {}
  void SetListeners(std::function<void(const std::string&)> ok, std::function<void(const std::string&)> fail) override {
    ok_ = std::move(ok);
    fail_ = std::move(fail);
  }
  // The request must be owned by a shared_ptr, or shared_from_this throws. The task holds a weak
  // reference, so dropping the request cancels its answer. Listeners are looked up when the answer
  // is due, so ones set after Load still count, and a missing connection is reported ahead of a
  // configured failure.
  void Load() override {
    if (Cfg().Silent("bidding.load")) return;
    std::weak_ptr<LocalBidRequest> self = shared_from_this();
    engine::MainThread::PostAfter(Cfg().Delay("bidding"), [self] {
      auto r = self.lock();
      if (!r || r->released_) return;
      if (!Connectivity::IsInternetReachable()) {
        if (r->fail_) r->fail_("No internet connection");
      } else if (Cfg().Fails("bidding.load")) {
        if (r->fail_) r->fail_("No bid");
      } else if (r->ok_) {
        // For a slot named "home" the bid is the text "bid:home".
        r->ok_("bid:" + r->slot_);
      }
    });
  }
  // Final: nothing clears the flag, so a pending answer and those of later Loads are dropped even
  // while the request is still held.
  void Release() override { released_ = true; }

 private:
  std::string slot_;
  std::function<void(const std::string&)> ok_, fail_;
  bool released_ = false;
};

class LocalBiddingNetwork final : public IBiddingNetwork {
 public:
  void Initialize(const std::string& appId) override { initialized_ = !appId.empty(); }
  void SetTestingEnabled(bool) override {}
  void SetLoggingEnabled(bool) override {}
  // The size is ignored, and banner and video requests behave alike. Creating them as shared_ptr
  // is what allows Load to call shared_from_this.
  std::shared_ptr<IBidRequest> CreateBannerRequest(int, int, const std::string& slot) override {
    return std::make_shared<LocalBidRequest>(slot);
  }
  std::shared_ptr<IBidRequest> CreateVideoRequest(int, int, const std::string& slot) override {
    return std::make_shared<LocalBidRequest>(slot);
  }

 private:
  bool initialized_ = false;
};

class LocalAttributionSdk final : public IAttributionSdk, LocalService {
 public:
  void CreateBehaviour(const std::string& token) override { started_ = !token.empty(); }
  bool Started() const override { return started_; }
  // This callback has no separate failure flag; a configured failure arrives as an empty string.
  void GetUserId(std::function<void(const std::string&)> cb) override {
    if (Cfg().Silent("attribution.userId")) return;
    Later("attribution", [cb = std::move(cb)] {
      if (cb) cb(Cfg().Fails("attribution.userId") ? std::string() : Cfg().attribution.userId);
    });
  }
  void GetTestGroupId(std::function<void(const TestGroupAnswer&)> cb) override {
    if (Cfg().Silent("attribution.testGroup")) return;
    Later("attribution", [cb = std::move(cb)] {
      TestGroupAnswer a;
      if (Cfg().Fails("attribution.testGroup")) {
        a.failed = true;
        a.failure = "Test group service is unavailable";
      } else {
        a.value = Cfg().attribution.testGroup;
      }
      if (cb) cb(a);
    });
  }
  void GetAttribution(std::function<void(const AttributionAnswer&)> cb) override {
    if (Cfg().Silent("attribution.attribution")) return;
    Later("attribution", [cb = std::move(cb)] {
      AttributionAnswer a;
      const auto& c = Cfg().attribution;
      if (Cfg().Fails("attribution.attribution")) {
        a.failed = true;
        a.failure = "Attribution is not available";
      } else {
        a.userId = c.userId;
        // An empty setting becomes "no value": the default config answers with the partner
        // "Organic" but without a channel or campaign. The source bundle id skips this step and is
        // passed on even when empty.
        auto opt = [](const std::string& s) { return s.empty() ? std::nullopt : std::optional<std::string>(s); };
        a.partnerName = opt(c.network);
        a.channelName = opt(c.channel);
        a.campaignName = opt(c.campaign);
        a.sourceBundleId = c.sourceBundleId;
        a.createdAtUnixSeconds = engine::Clock::UnixSeconds();
      }
      if (cb) cb(a);
    });
  }
  void Publish(const AttributionEvent& e) override {
    EventParams p;
    const bool progression = e.kind == AttributionEvent::Kind::Progression;
    if (progression) {
      p.push_back({"action", e.action});
      // The action is already in the list, so p.size() is 1 at the first level: the levels
      // "world2" and "boss" get the keys progression1 and progression2. Dimensions have to be
      // added after this loop, or they would shift the numbers.
      for (auto* level : {&e.progression1, &e.progression2, &e.progression3})
        if (!level->empty()) p.push_back({"progression" + std::to_string(p.size()), *level});
    }
    for (auto& [k, v] : e.dimensions) p.push_back({k, v});
    if (e.value) {
      p.push_back({"value", *e.value});
      p.push_back({"unit", e.unit});
    }
    // Progression events share one log name; e.name is used for the other kinds.
    EventLog::Append("attribution", progression ? "progression" : e.name, p);
  }
  void IntegrateWithMediation() override { integrated_ = true; }

 private:
  bool started_ = false;
  bool integrated_ = false;
};

class LocalAnalyticsService final : public IAnalyticsService, LocalService {
 public:
  void CheckAndFixDependencies(std::function<void(const std::string&)> cb) override {
    if (Cfg().Silent("analytics.checkDependencies")) return;
    Later("analytics", [cb = std::move(cb)] {
      if (cb) cb(Cfg().Fails("analytics.checkDependencies") ? "UnavailableOther" : "Available");
    });
  }
  void SetAnalyticsCollectionEnabled(bool on) override { collecting_ = on; }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    EventLog::Append("analytics", "set_user_property", {{"name", name}, {"value", value}});
  }
  void SetSessionTimeoutSeconds(double) override {}
  // With collection off, which is the starting state, an event is dropped rather than queued.
  void LogEvent(const std::string& name, const EventParams& params) override {
    if (!collecting_) return;
    // Offline, events wait on the device and leave, in order, once the connection is back.
    if (!Connectivity::IsInternetReachable()) {
      queued_.push_back({name, params});
      WatchConnection();
      return;
    }
    // The connection can return before the next timed check, so older events must be flushed here
    // to stay ahead of this one.
    SendQueued();
    EventLog::Append("analytics", name, params);
  }
  void SubscribeMessaging(std::function<void(const std::optional<std::string>&)> onToken,
                          std::function<void(const std::optional<MessagingMessage>&)> onMessage) override {
    onMessage_ = std::move(onMessage);
    if (Cfg().Silent("analytics.messagingToken")) return;
    Later("analytics", [onToken = std::move(onToken)] {
      if (!onToken) return;
      if (Cfg().Fails("analytics.messagingToken")) onToken(std::nullopt);
      else onToken(std::string("local-messaging-token"));
    });
  }
  void RequestInstallationToken(std::function<void(const ServiceResult&, const std::string&)> cb) override {
    if (Cfg().Silent("analytics.installationToken")) return;
    Later("analytics", [cb = std::move(cb)] {
      if (!cb) return;
      if (Cfg().Fails("analytics.installationToken")) cb({false, "Installations service is unavailable"}, "");
      else cb({}, fmt::format("local-installation-{:08x}", engine::RandomGenerator(Cfg().seed).NextU32()));
    });
  }
  void SetCrashReporterUserId(const std::string& id) override {
    EventLog::Append("crash_reporter", "set_user_id", {{"user_id", id}});
  }
  // The new map replaces the earlier defaults as a whole, and only when the answer is due. Until
  // then, and after a failure, the old defaults stay readable.
  void SetRemoteConfigDefaults(const std::map<std::string, std::string>& defaults,
                               std::function<void(const ServiceResult&)> cb) override {
    if (Cfg().Silent("analytics.setDefaults")) return;
    Later("analytics", [this, defaults, cb = std::move(cb)] {
      if (Cfg().Fails("analytics.setDefaults")) {
        if (cb) cb({false, "Defaults could not be stored"});
        return;
      }
      defaults_ = defaults;
      if (cb) cb({});
    });
  }
  // Fills only fetched_. Readers see no new values until ActivateRemoteConfig copies them to
  // active_. A failed fetch leaves the values of the last good one in place.
  void FetchRemoteConfig(double cacheSeconds, std::function<void(const ServiceResult&)> cb) override {
    if (Cfg().Silent("analytics.fetch")) return;
    Later("analytics", [this, cacheSeconds, cb = std::move(cb)] {
      const double now = static_cast<double>(engine::Clock::UnixMicros()) / 1e6;
      const bool online = Connectivity::IsInternetReachable();
      if (!online || Cfg().Fails("analytics.fetch")) {
        lastFetch_ = FetchInfo{FetchStatus::Failure, FetchFailureReason::Error};
        if (cb) cb({false, online ? "The fetch request failed" : "No internet connection"});
        return;
      }
      // Here the callback gets the same result as after a success while a throttled failure is
      // recorded, so a caller has to look at LastFetchInfo to notice it.
      if (Cfg().Fails("analytics.fetchStatus")) {
        lastFetch_ = FetchInfo{FetchStatus::Failure, FetchFailureReason::Throttled};
      } else {
        // With a fetch at second 100 and cacheSeconds 60, a call at 130 keeps the stored values
        // and one at 160 reads the config again. Both count as successes, and fetchedAt_ moves
        // only on a real read, so frequent calls don't prolong the cache.
        if (!fetchedAt_ || now - *fetchedAt_ >= cacheSeconds) {
          fetched_ = Cfg().remoteConfig;
          fetchedAt_ = now;
        }
        lastFetch_ = FetchInfo{FetchStatus::Success, FetchFailureReason::Invalid};
      }
      if (cb) cb({});
    });
  }
  std::optional<FetchInfo> LastFetchInfo() const override { return lastFetch_; }
  void ActivateRemoteConfig(std::function<void(const ServiceResult&)> cb) override {
    if (Cfg().Silent("analytics.activate")) return;
    Later("analytics", [this, cb = std::move(cb)] {
      if (Cfg().Fails("analytics.activate")) {
        if (cb) cb({false, "Activation failed"});
        return;
      }
      // A copy, not a move: a later activation within the cache time needs fetched_ intact.
      // Activating before any good fetch leaves active_ empty, so the defaults stay in force.
      active_ = fetched_;
      if (cb) cb({});
    });
  }
  std::vector<std::string> RemoteConfigKeys() const override {
    // The set lists a key present in both maps once and returns the keys sorted.
    std::set<std::string> keys;
    for (auto& [k, v] : defaults_) keys.insert(k);
    for (auto& [k, v] : active_) keys.insert(k);
    return {keys.begin(), keys.end()};
  }
  // Activated values win over defaults. An unknown key gives an empty string, which a caller can't
  // tell from a key whose value is empty.
  std::string RemoteConfigString(const std::string& key) const override {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
  }

 private:
  struct QueuedEvent {
    std::string name;
    EventParams params;
  };
  static constexpr float kConnectionCheckSeconds = 1.0f;

  void SendQueued() {
    std::vector<QueuedEvent> due;
    // Taking the events out first means one queued during the loop lands in the emptied member and
    // can't disturb the iteration.
    due.swap(queued_);
    for (const QueuedEvent& e : due) EventLog::Append("analytics", e.name, e.params);
  }
  /// Looks at the connection once a second while events wait.
  void WatchConnection() {
    // Keeps a single timer running however many events are queued during one offline spell.
    if (watching_) return;
    watching_ = true;
    std::weak_ptr<int> alive = watchAlive_;
    engine::MainThread::PostAfter(kConnectionCheckSeconds, [this, alive] {
      if (alive.expired()) return;
      // Must be cleared before the call below, which would otherwise return at its guard and end
      // the watch with events still waiting.
      watching_ = false;
      if (Connectivity::IsInternetReachable()) SendQueued();
      else if (!queued_.empty()) WatchConnection();
    });
  }

  std::vector<QueuedEvent> queued_;
  bool watching_ = false;
  // Guards the connection timer as alive_ guards Later. A second token is needed because alive_ is
  // private to the base and this timer uses a fixed interval, not the configured delay.
  std::shared_ptr<int> watchAlive_ = std::make_shared<int>(0);
  bool collecting_ = false;
  std::function<void(const std::optional<MessagingMessage>&)> onMessage_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  std::optional<double> fetchedAt_;
  std::optional<FetchInfo> lastFetch_;
};

class LocalSocialSdk final : public ISocialSdk, LocalService {
 public:
  // Credentials are judged at the call, the configured failure at the answer. The flag is set
  // before the callback, which can thus already rely on IsInitialized. A later call with an empty
  // id or token sets it back to false.
  void Initialize(const std::string& appId, const std::string& clientToken, std::function<void(bool)> cb) override {
    if (Cfg().Silent("social.initialize")) return;
    const bool credentials = !appId.empty() && !clientToken.empty();
    Later("social", [this, credentials, cb = std::move(cb)] {
      initialized_ = credentials && !Cfg().Fails("social.initialize");
      if (cb) cb(initialized_);
    });
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { EventLog::Append("social", "activate_app"); }
  void LogAppEvent(const std::string& name, std::optional<double> value, const EventParams& params) override {
    if (!value) {
      EventLog::Append("social", name, params);
      return;
    }
    EventParams p = params;
    p.push_back({"value_to_sum", *value});
    EventLog::Append("social", name, p);
  }

 private:
  bool initialized_ = false;
};

class LocalRevenueBridge final : public IRevenueBridge {
 public:
  void ReportAdRevenue(const std::string& platformName, const std::string& userId, const ImpressionData& d) override {
    EventLog::Append("revenue", "ad_revenue",
                     {{"attribution_platform", platformName},
                      {"user_id", userId},
                      {"ad_unit", d.adUnitIdentifier},
                      {"ad_format", d.adFormat},
                      {"network", d.networkName},
                      {"revenue", d.revenue},
                      {"currency", std::string("USD")}});
  }
};

struct State {
  std::optional<ServicesConfig> config;
  std::unique_ptr<IMediationSdk> mediation;
  std::unique_ptr<IBiddingNetwork> bidding;
  std::unique_ptr<IAttributionSdk> attribution;
  std::unique_ptr<IAnalyticsService> analytics;
  std::unique_ptr<ISocialSdk> social;
  std::unique_ptr<IRevenueBridge> revenue;
  // True while the mediation slot is empty or holds a LocalMediationSdk. LocalMediation bases an
  // unchecked downcast on it, so code that fills the slot must keep the two in step.
  bool localMediation = true;
};
// A function-local static is built at first use, so it is ready whatever order static objects are
// initialised in.
State& S() {
  static State s;
  return s;
}
const engine::StaticReset kReset([] { S() = State{}; });

// Outlives SetConfig: whether a window shows the adverts belongs to the run, not to a config.
bool advertsOnScreen = false;
const engine::StaticReset kResetScreen([] { advertsOnScreen = false; });

template <class T, class Local>
T& Get(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<Local>();
  return *slot;
}
}  // namespace

const char* FetchFailureReasonName(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return "Invalid";
}

const ServicesConfig& Services::Config() {
  // Loaded once and then kept. Missing resources yield defaults, which are stored too, so the
  // lookup isn't repeated on each access.
  if (!S().config) S().config = ServicesConfig::FromResources();
  return *S().config;
}

ServicesConfig& Services::EditConfig() {
  Config();
  return *S().config;
}

void Services::SetConfig(ServicesConfig config) {
  State fresh;
  fresh.config = std::move(config);
  S() = std::move(fresh);
}

bool Services::UseConfigFile(const std::filesystem::path& path, std::string* error) {
  // Parsing into a local keeps the running config and services untouched when the file is refused.
  ServicesConfig c;
  if (!ServicesConfig::FromFile(path, c, error)) return false;
  SetConfig(std::move(c));
  return true;
}

IMediationSdk& Services::Mediation() {
  if (!S().mediation) {
    auto local = std::make_unique<LocalMediationSdk>();
    if (advertsOnScreen) local->SetView(std::make_unique<ScreenAdOverlayView>(*local));
    S().mediation = std::move(local);
  }
  return *S().mediation;
}

void Services::ShowAdvertsOnScreen() {
  if (advertsOnScreen) return;
  advertsOnScreen = true;
  if (LocalMediationSdk* local = S().mediation ? LocalMediation() : nullptr)
    local->SetView(std::make_unique<ScreenAdOverlayView>(*local));
}
IBiddingNetwork& Services::Bidding() { return Get<IBiddingNetwork, LocalBiddingNetwork>(S().bidding); }
IAttributionSdk& Services::Attribution() { return Get<IAttributionSdk, LocalAttributionSdk>(S().attribution); }
IAnalyticsService& Services::Analytics() { return Get<IAnalyticsService, LocalAnalyticsService>(S().analytics); }
ISocialSdk& Services::Social() { return Get<ISocialSdk, LocalSocialSdk>(S().social); }
IRevenueBridge& Services::RevenueBridge() { return Get<IRevenueBridge, LocalRevenueBridge>(S().revenue); }

LocalMediationSdk* Services::LocalMediation() {
  if (!S().localMediation) return nullptr;
  return static_cast<LocalMediationSdk*>(&Mediation());
}

void Services::SetMediation(std::unique_ptr<IMediationSdk> sdk) {
  // Must be worked out before the move, after which `sdk` is null in either case.
  S().localMediation = !sdk;
  S().mediation = std::move(sdk);
}
void Services::SetAttribution(std::unique_ptr<IAttributionSdk> sdk) { S().attribution = std::move(sdk); }
void Services::SetAnalytics(std::unique_ptr<IAnalyticsService> service) { S().analytics = std::move(service); }

}  // namespace platform
