/*
 * Answers typed lookups of tunable values, choosing between the caller's default and the remote
 * service. Each getter checks the development switch first, so the service is not asked while it
 * is on.
 */
#include "game/core/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Resources.h"
#include "platform/RemoteSettings.h"

namespace game {

std::optional<bool> RemoteConfigManager::isDev;
// The flag is private, so the reset goes through this befriended struct, which may reach it.
struct RemoteConfigManagerReset {
  static void Run() { RemoteConfigManager::isDev.reset(); }
};
// The shared dev flag, read once per world.
static engine::StaticReset resetRemoteConfigManager(&RemoteConfigManagerReset::Run);

namespace {
platform::RemoteSettings& Service() { return platform::RemoteSettings::Current(); }
}  // namespace

bool RemoteConfigManager::IsDev() {
  // Only an unset flag becomes true, so an earlier OverrideIsDev(false) holds until the world is
  // reset.
  if (!isDev) isDev = true;
  return *isDev;
}

void RemoteConfigManager::OverrideIsDev(bool value) { isDev = value; }

int RemoteConfigManager::GetInt(const std::string& key, int def) {
  if (IsDev()) return def;
  auto v = Service().GetLong(key);
  return v ? static_cast<int>(*v) : def;
}

float RemoteConfigManager::GetFloat(const std::string& key, float def) {
  if (IsDev()) return def;
  auto v = Service().GetNumber(key);
  return v ? static_cast<float>(*v) : def;
}

bool RemoteConfigManager::GetBool(const std::string& key, bool def) {
  if (IsDev()) return def;
  return Service().GetBool(key).value_or(def);
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& def) {
  if (IsDev()) return def;
  return Service().GetString(key).value_or(def);
}

double RemoteConfigManager::GetDouble(const std::string& key, double def) {
  if (IsDev()) return def;
  auto v = Service().GetLong(key);
  // A default of 2.7 comes back as 2 when the service has no value, but as 2.7 with the
  // development switch on.
  return v ? static_cast<double>(*v) : static_cast<double>(static_cast<int32_t>(def));
}

std::string RemoteConfigManager::GetJsonString(const std::string& key) {
  if (!IsDev()) {
    auto remote = Service().GetString(key);
    // An empty remote document counts as missing and falls through to the text resource of the
    // same key.
    if (remote && !remote->empty()) return *remote;
  }
  if (auto text = engine::Resources::Load(key)) return *text;
  engine::Log::Warning("Json string was null for key: " + key);
  return "";
}

}  // namespace game
