#pragma once
#include <string_view>

#include "sdk/core/AdTypes.h"

namespace Zandor {

/// The SDK's log: "[ZandorSDK Monetization] provider : message" to the engine log, written only
/// while logging is switched on (from the settings at start-up). Main thread only.
struct ZandorLogger {
  static constexpr const char* Tag = "ZandorSDK Monetization";
  /// Off until the SDK starts; reset with every new engine.
  static bool isLoggingEnabled;

  /// Writes one line at the level of `type`. An unknown type is logged and ignored, never thrown.
  static void Log(std::string_view provider, std::string_view message, AdLogType type = AdLogType::Debug);
};

/// Shorthands for SDK classes that log under one provider name.
inline void LogDebug(std::string_view provider, std::string_view message) {
  ZandorLogger::Log(provider, message, AdLogType::Debug);
}
inline void LogWarn(std::string_view provider, std::string_view message) {
  ZandorLogger::Log(provider, message, AdLogType::Warn);
}
inline void LogError(std::string_view provider, std::string_view message) {
  ZandorLogger::Log(provider, message, AdLogType::Error);
}

}  // namespace Zandor
