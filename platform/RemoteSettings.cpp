/*
 * Answers settings lookups from a map that a delayed fetch fills out of the JSON text in the
 * service definition. The definition is read from resources at first need unless Configure has set
 * one. Initialisation, sign-in and fetch each post their answer to the main thread, and sign-in
 * needs an initialisation that has already succeeded, so callers chain these steps through the
 * callbacks. The getters read the map at once and return nothing for a missing key or an
 * unsuitable type.
 */
#include "platform/RemoteSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "platform/ServicesConfig.h"

namespace platform {
namespace {

// The shared services file: its connection switch, the delay of "remoteSettings", the failure
// "remoteSettings.initialize", and the "remoteSettings" object of values a fetch delivers.
RemoteSettingsDef ReadDef() {
  RemoteSettingsDef def;
  const ServicesConfig config = ServicesConfig::FromResources();
  def.online = config.online;
  def.latencySeconds = config.Delay("remoteSettings");
  def.failInitialize = config.Fails("remoteSettings.initialize");
  if (auto text = engine::Resources::Load("services")) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // valuesJson keeps its default.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("remoteSettings") && doc["remoteSettings"].is_object())
      def.valuesJson = doc["remoteSettings"].dump();
  }
  return def;
}

std::map<std::string, RemoteSettings::Value> ParseValues(const std::string& text) {
  std::map<std::string, RemoteSettings::Value> out;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    engine::Log::Warning("remote settings: the configured values are not a JSON object; none delivered");
    return out;
  }
  for (auto& [key, v] : doc.items()) {
    // Integers must be tested before is_number, which accepts them too: 3 is stored as int64_t,
    // 3.0 as double. A null ends up as the text "null".
    if (v.is_boolean()) out[key] = v.get<bool>();
    else if (v.is_number_integer()) out[key] = v.get<int64_t>();
    else if (v.is_number()) out[key] = v.get<double>();
    else if (v.is_string()) out[key] = v.get<std::string>();
    else out[key] = v.dump();  // nested documents are delivered as their JSON text
  }
  return out;
}

}  // namespace

RemoteSettings& RemoteSettings::Current() { return engine::Engine::Current().GetSystem<RemoteSettings>(); }

void RemoteSettings::Configure(RemoteSettingsDef def) { def_ = std::move(def); }

const RemoteSettingsDef& RemoteSettings::def() {
  if (!def_) def_ = ReadDef();
  return *def_;
}

bool RemoteSettings::IsInternetReachable() { return def().online; }

void RemoteSettings::InitializeServices(std::function<void(bool)> done) {
  // The outcome is fixed here, so a Configure call during the delay does not change it.
  const bool ok = def().online && !def().failInitialize;
  engine::MainThread::PostAfter(def().latencySeconds, [this, ok, done = std::move(done)] {
    // An earlier success sticks: a later failed attempt reports false but leaves the service
    // initialised.
    initialized_ = initialized_ || ok;
    if (done) done(ok);
  });
}

void RemoteSettings::SignInAnonymously(std::function<void(bool)> done) {
  engine::MainThread::PostAfter(def().latencySeconds, [this, done = std::move(done)] {
    // Reads initialized_ when the delay ends, not at the call, so an initialisation that completes
    // in between still counts.
    signedIn_ = signedIn_ || initialized_;
    if (done) done(signedIn_);
  });
}

void RemoteSettings::FetchConfigs(const std::string& /*userAttributesJson*/, const std::string& /*appAttributesJson*/) {
  // Offline, the fetch still completes and delivers what the service cached: nothing here.
  auto values = def().online ? ParseValues(def().valuesJson) : std::map<std::string, Value>{};
  engine::MainThread::PostAfter(def().latencySeconds, [this, values = std::move(values)]() mutable {
    // Merges into the map: keys missing from this fetch keep their earlier values. Filling it
    // before the signal lets handlers read the new values.
    for (auto& [k, v] : values) config_[k] = std::move(v);
    fetchCompleted.Raise();
  });
}

std::optional<int64_t> RemoteSettings::GetLong(const std::string& key) const {
  auto it = config_.find(key);
  if (it == config_.end()) return std::nullopt;
  if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* d = std::get_if<double>(&it->second)) return static_cast<int64_t>(*d);
  return std::nullopt;
}

std::optional<double> RemoteSettings::GetNumber(const std::string& key) const {
  auto it = config_.find(key);
  if (it == config_.end()) return std::nullopt;
  if (auto* i = std::get_if<int64_t>(&it->second)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  return std::nullopt;
}

std::optional<bool> RemoteSettings::GetBool(const std::string& key) const {
  auto it = config_.find(key);
  if (it == config_.end()) return std::nullopt;
  // Nothing is converted: a stored 1 or "true" yields no value.
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return std::nullopt;
}

std::optional<std::string> RemoteSettings::GetString(const std::string& key) const {
  auto it = config_.find(key);
  if (it == config_.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::string RemoteSettings::ConfigJson() const {
  nlohmann::json doc = nlohmann::json::object();
  // Nested documents were stored as text, so they come out as quoted strings, not as objects.
  for (auto& [k, v] : config_) std::visit([&, k = k](auto& x) { doc[k] = x; }, v);
  return doc.dump();
}

}  // namespace platform
