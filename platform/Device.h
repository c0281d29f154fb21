#pragma once
#include <string>

namespace platform {

/// Facts about the device the SDK reports.
struct Device {
  /// Two-letter ISO code of the current region, from the locale ("US" when unknown).
  static std::string RegionCode();
  /// A stable identifier of this installation: made once at random and kept in the data folder.
  static std::string UniqueIdentifier();
};

}  // namespace platform
