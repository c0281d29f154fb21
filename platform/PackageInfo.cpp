/*
 * Turns a negative configured version code into an empty result with error text; zero counts as
 * valid.
 */
#include "platform/PackageInfo.h"

#include "platform/Services.h"

namespace platform {

std::optional<int> PackageInfo::VersionCode(std::string& error) {
  const int code = Services::Config().versionCode;
  if (code < 0) {
    error = "the package reports no version code";
    return std::nullopt;
  }
  return code;
}

}  // namespace platform
