#pragma once
#include <string>

namespace platform {

/// Facts about the device and its system that reports carry.
struct SystemInfo {
  /// The device model ("x86_64 desktop" style on a computer).
  static std::string DeviceModel();
  /// The operating system's name, release and version ("Linux 6.1.0 #1 SMP ...").
  static std::string OperatingSystem();
  /// The system language's English name ("English"), from the locale; "Unknown" when unset.
  static std::string SystemLanguage();
};

}  // namespace platform
