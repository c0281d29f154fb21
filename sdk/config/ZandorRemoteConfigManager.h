#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/config/ZandorRemoteConfigParameter.h"

namespace Zandor::FirebaseIntegration {

/// Sets the remote defaults, fetches, activates and distributes the remote values. Every step
/// answers on the main thread and continues only when the previous one succeeded; the callback
/// runs once per chain, with the parameters or with null after any failure. Main thread only.
class ZandorRemoteConfigManager {
 public:
  static constexpr const char* kProvider = "ZandorFirebaseRemoteConfigManager";
  using FetchedCallback = std::function<void(const RemoteConfigParameters*)>;

  explicit ZandorRemoteConfigManager(FetchedCallback onFetched);
  ~ZandorRemoteConfigManager();
  void Initialize();
  /// The value of kind P, re-read from the remote configuration.
  template <class P>
  typename P::Value GetValue() const {
    if (P* p = RemoteConfigRegistry::Find<P>()) return p->GetValue();
    return {};
  }
  bool isFetching() const { return isFetching_; }
  /// 15 minutes, or 0 when caching is ignored.
  double cacheExpirationSeconds() const { return shouldIgnoreCachingMechanism ? 0.0 : 15 * 60.0; }

  bool shouldIgnoreCachingMechanism = false;

 private:
  void Fail(const std::string& error);
  void Fetch();
  void Activate();

  FetchedCallback OnRemoteConfigFetched;
  std::map<std::string, std::string> defaultValues;
  bool isFetching_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Zandor::FirebaseIntegration
