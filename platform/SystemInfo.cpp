/*
 * Builds short report texts from uname and the locale variables, with a fixed "Unknown" text when
 * neither gives an answer.
 */
#include "platform/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace platform {
namespace {
constexpr std::pair<std::string_view, const char*> kLanguages[] = {
    {"en", "English"},    {"de", "German"}, {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},
    {"pt", "Portuguese"}, {"nl", "Dutch"},  {"pl", "Polish"},  {"tr", "Turkish"}, {"ru", "Russian"},
    {"ja", "Japanese"},   {"ko", "Korean"}, {"zh", "Chinese"}, {"ar", "Arabic"},  {"sv", "Swedish"},
};
}  // namespace

std::string SystemInfo::DeviceModel() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown device";
  return std::string(u.machine) + " desktop";
}

std::string SystemInfo::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown system";
  return std::string(u.sysname) + " " + u.release + " " + u.version;
}

std::string SystemInfo::SystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset. The first non-empty one decides, even when its code is
    // not in the table.
    if (!v || !*v) continue;
    // Two characters are enough for the table: "de_DE.UTF-8" becomes "de" and gives "German".
    const std::string_view code = std::string_view(v).substr(0, 2);
    for (auto& [c, name] : kLanguages)
      if (c == code) return name;
    // The neutral locales are cut too: "C.UTF-8" becomes "C." and "POSIX" becomes "PO".
    if (code == "C" || code == "C." || code == "PO") return "English";
    return "Unknown";
  }
  return "Unknown";
}

}  // namespace platform
