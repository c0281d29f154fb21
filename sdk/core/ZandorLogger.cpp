#include "sdk/core/ZandorLogger.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace Zandor {

bool ZandorLogger::isLoggingEnabled = false;
namespace {
const engine::StaticReset kReset([] { ZandorLogger::isLoggingEnabled = false; });
}

void ZandorLogger::Log(std::string_view provider, std::string_view message, AdLogType type) {
  if (!isLoggingEnabled) return;
  // Kept from line to line: the SDK logs every analytics event it sends.
  thread_local std::string line;
  line.clear();
  fmt::format_to(std::back_inserter(line), "[{}] {} : {}", Tag, provider, message);
  switch (type) {
    case AdLogType::Debug: engine::Log::Debug(line); return;
    case AdLogType::Warn: engine::Log::Warning(line); return;
    case AdLogType::Error: engine::Log::Error(line); return;
  }
  // A bad type from a caller must not take the game down; the line says what went wrong.
  engine::Log::Warning("Invalid Log type");
  engine::Log::Error(fmt::format("argument out of range: adLogType ({})", static_cast<int>(type)));
}

}  // namespace Zandor
