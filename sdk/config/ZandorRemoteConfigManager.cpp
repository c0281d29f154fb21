/*
 * Runs the remote-configuration chain: send the defaults, fetch, activate, then copy each value
 * into the registered parameters. Each step starts the next from its answer, and a step that fails
 * goes through Fail, which reports null to the callback. The fetching flag stays up from
 * Initialize to either end, so chains do not overlap.
 */
#include "sdk/config/ZandorRemoteConfigManager.h"

#include "platform/Services.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor::FirebaseIntegration {
namespace {
platform::IAnalyticsService& Service() { return platform::Services::Analytics(); }
}  // namespace

ZandorRemoteConfigManager::ZandorRemoteConfigManager(FetchedCallback onFetched)
    : OnRemoteConfigFetched(std::move(onFetched)) {}
ZandorRemoteConfigManager::~ZandorRemoteConfigManager() = default;

// The flag is lowered before the callback, so a listener may call Initialize again from inside it.
// An empty error means the reason has already been logged.
void ZandorRemoteConfigManager::Fail(const std::string& error) {
  if (!error.empty()) LogError(kProvider, error);
  isFetching_ = false;
  if (OnRemoteConfigFetched) OnRemoteConfigFetched(nullptr);
}

void ZandorRemoteConfigManager::Initialize() {
  // A call during a running chain gets no callback of its own; the running chain reports for both.
  if (isFetching_) {
    LogDebug(kProvider, "There is an ongoing fetch request, no need to re-fetch");
    return;
  }
  isFetching_ = true;
  defaultValues.clear();
  LogDebug(kProvider, "Preparing default local values before setting them on remote");
  for (auto& p : RemoteConfigRegistry::Parameters()) defaultValues[p->Key()] = p->GetDefaultValue();
  LogDebug(kProvider, "Setting local default values on remote");
  // The weak pointer expires when the manager is destroyed. Each answer must test it before using
  // this, which would otherwise dangle.
  std::weak_ptr<int> alive = alive_;
  Service().SetRemoteConfigDefaults(defaultValues, [this, alive](const platform::ServiceResult& r) {
    if (alive.expired()) return;
    if (!r.ok) return Fail("Failed to set local default values on remote: " + r.error);
    LogDebug(kProvider, "Set local default values on remote successfully");
    Fetch();
  });
}

void ZandorRemoteConfigManager::Fetch() {
  LogDebug(kProvider, "Fetching values from remote");
  std::weak_ptr<int> alive = alive_;
  Service().FetchRemoteConfig(cacheExpirationSeconds(), [this, alive](const platform::ServiceResult& r) {
    if (alive.expired()) return;
    if (!r.ok) return Fail("Failed to fetch values from remote: " + r.error);
    LogDebug(kProvider, "Fetched values from remote");
    Activate();
  });
}

void ZandorRemoteConfigManager::Activate() {
  // A successful fetch answer is not enough on its own: the recorded status of the last fetch must
  // be Success too before anything is activated.
  auto info = Service().LastFetchInfo();
  if (!info) {
    LogDebug(kProvider, "There is no info available from the last fetch request");
    return Fail("");
  }
  if (info->status != platform::FetchStatus::Success)
    return Fail(std::string("Failed to activate fetched values from remote: ") +
                platform::FetchFailureReasonName(info->failureReason));
  std::weak_ptr<int> alive = alive_;
  Service().ActivateRemoteConfig([this, alive](const platform::ServiceResult& r) {
    if (alive.expired()) return;
    if (!r.ok) return Fail("Failed to activate fetched values from remote: " + r.error);
    LogDebug(kProvider, "Activated values from remote");
    LogDebug(kProvider, "Updating local values from remote");
    // Values are read only after activation, and every parameter is updated before the callback,
    // so a listener never sees a mix of old and new ones.
    const auto& params = RemoteConfigRegistry::Parameters();
    for (auto& p : params) p->SetValue(Service().RemoteConfigString(p->Key()));
    LogDebug(kProvider, "Updated values from remote");
    isFetching_ = false;
    if (OnRemoteConfigFetched) OnRemoteConfigFetched(&params);
  });
}

}  // namespace Zandor::FirebaseIntegration
