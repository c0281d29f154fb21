/*
 * Answers the device's region from the environment's locale variables, and an installation
 * identifier that is read from the data folder or made and stored there.
 */
#include "platform/Device.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace platform {

std::string Device::RegionCode() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v) continue;
    std::string s(v);
    // "en_US.UTF-8": the region follows the underscore.
    auto u = s.find('_');
    // Two letters must follow the underscore, so "C.UTF-8" falls through to the next variable,
    // while "de_at" gives "AT".
    if (u != std::string::npos && u + 2 < s.size() + 1 && std::isalpha(static_cast<unsigned char>(s[u + 1])) &&
        u + 2 < s.size() && std::isalpha(static_cast<unsigned char>(s[u + 2]))) {
      return {static_cast<char>(std::toupper(static_cast<unsigned char>(s[u + 1]))),
              static_cast<char>(std::toupper(static_cast<unsigned char>(s[u + 2])))};
    }
  }
  return "US";
}

std::string Device::UniqueIdentifier() {
  const auto path = engine::Engine::Current().dataFolder() / "device_id";
  std::string id;
  // A missing file or one of another length leads to a new identifier; four 32-bit numbers of
  // eight hex digits make the 32 characters.
  if (engine::ReadFile(path, id) && id.size() == 32) return id;
  std::random_device rd;
  id = fmt::format("{:08x}{:08x}{:08x}{:08x}", rd(), rd(), rd(), rd());
  if (!engine::WriteFileAtomic(path, id))
    engine::Log::Warning("device: cannot keep the device identifier in {}", path.string());
  return id;
}

}  // namespace platform
