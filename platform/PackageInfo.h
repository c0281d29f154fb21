#pragma once
#include <optional>
#include <string>

namespace platform {

/// Facts about the installed package, as the local stand-in reports them from the services
/// configuration ("versionCode").
struct PackageInfo {
  /// The installed build's version code; none (with `error` saying why) when the package has
  /// none, which a negative "versionCode" stands for.
  static std::optional<int> VersionCode(std::string& error);
};

}  // namespace platform
