#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace platform {

/// How the local remote-settings service behaves. Unless configured directly it comes from the
/// services file: "online", the delay "remoteSettings", the failure "remoteSettings.initialize"
/// and the values of its "remoteSettings" object.
struct RemoteSettingsDef {
  /// Whether the device reports an internet connection.
  bool online = true;
  /// Real seconds before each asynchronous answer arrives.
  float latencySeconds = 0.1f;
  /// Whether initialising the online services fails.
  bool failInitialize = false;
  /// The configuration a fetch delivers: a JSON object of key to bool, number or string.
  std::string valuesJson = "{}";
};

/// Local stand-in of the engine maker's remote-settings service: online-services
/// initialisation, anonymous sign-in and a fetch of key/value settings, each answered on the
/// main thread after a delay. One per engine (Engine::GetSystem). Main thread only.
class RemoteSettings final : public engine::EngineSystem {
 public:
  using Value = std::variant<bool, int64_t, double, std::string>;

  /// The current engine's service.
  static RemoteSettings& Current();

  /// Replaces the behaviour; later calls see the new one. Values already fetched stay.
  void Configure(RemoteSettingsDef def);

  bool IsInternetReachable();
  /// Initialises the online services; `done(succeeded)` runs later on the main thread.
  void InitializeServices(std::function<void(bool)> done);
  bool IsSignedIn() const { return signedIn_; }
  /// Signs in anonymously; `done(succeeded)` runs later (fails before initialisation).
  void SignInAnonymously(std::function<void(bool)> done);
  /// Starts a fetch with the given user and application attributes (JSON text); when it ends
  /// the configuration holds the configured values and fetchCompleted is raised.
  void FetchConfigs(const std::string& userAttributesJson, const std::string& appAttributesJson);
  /// Raised on the main thread when a fetch completes.
  engine::Signal<> fetchCompleted;

  /// The fetched configuration (empty before the first fetch completes).
  bool HasKey(const std::string& key) const { return config_.count(key) != 0; }
  std::optional<int64_t> GetLong(const std::string& key) const;
  std::optional<double> GetNumber(const std::string& key) const;
  std::optional<bool> GetBool(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;
  /// The fetched configuration as compact JSON text.
  std::string ConfigJson() const;

 private:
  const RemoteSettingsDef& def();
  std::optional<RemoteSettingsDef> def_;
  bool initialized_ = false;
  bool signedIn_ = false;
  std::map<std::string, Value> config_;
};

}  // namespace platform
