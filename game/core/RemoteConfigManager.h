#pragma once
#include <optional>
#include <string>

namespace game {

/// Every tunable value with its default written at the call. With the development switch on,
/// numbers and strings are their defaults and JSON documents come from the game's own text
/// resources; otherwise the fetched remote configuration is asked first.
struct RemoteConfigManager {
  /// The development switch: true from its first read on, for the whole run.
  static bool IsDev();
  /// Sets the switch for the rest of the run (tests and tools that need the remote values).
  static void OverrideIsDev(bool isDev);

  static int GetInt(const std::string& key, int def);
  static float GetFloat(const std::string& key, float def);
  static bool GetBool(const std::string& key, bool def);
  static std::string GetString(const std::string& key, const std::string& def);
  /// The fetched value as a 64-bit whole number; the fallback is `def` truncated to 32 bits.
  static double GetDouble(const std::string& key, double def);
  /// The JSON document named `key`; empty (with a warning) when neither source has one.
  static std::string GetJsonString(const std::string& key);

 private:
  static std::optional<bool> isDev;
  friend struct RemoteConfigManagerReset;
};

}  // namespace game
