#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
constexpr size_t kMaxLines = 10000;
std::vector<LogLine>& Sink() {
  static std::vector<LogLine> lines;
  return lines;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
bool& Verbose() {
  static bool verbose = false;
  return verbose;
}
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  // Background threads (saves, service stand-ins) log too, so the sink takes a lock.
  std::lock_guard lock(Mutex());
  if (Echo() && (level != LogLevel::Debug || Verbose())) {
    static const char* const kPrefix[] = {"", "warning: ", "error: ", ""};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
  }
  auto& lines = Sink();
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Log::Lines() { return Sink(); }

bool Log::Contains(std::string_view needle) { return Count(needle) > 0; }

int Log::Count(std::string_view needle) {
  std::lock_guard lock(Mutex());
  int n = 0;
  for (const auto& l : Sink()) n += l.text.find(needle) != std::string::npos;
  return n;
}

void Log::Clear() {
  std::lock_guard lock(Mutex());
  Sink().clear();
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(Mutex());
  Echo() = echo;
}

void Log::SetVerbose(bool verbose) {
  std::lock_guard lock(Mutex());
  Verbose() = verbose;
}

}  // namespace engine
