#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>

namespace engine {
namespace {
constexpr size_t kMaxLines = 10000;
std::vector<LogLine>& Sink() {
  static std::vector<LogLine> lines = [] {
    std::vector<LogLine> v;
    v.reserve(kMaxLines);
    return v;
  }();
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
// The texts of lines dropped from the sink, whose storage the next lines reuse.
std::vector<std::string>& SpareTexts() {
  static std::vector<std::string> spare;
  return spare;
}
}  // namespace

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
  thread_local fmt::memory_buffer buffer;
  buffer.clear();
  fmt::vformat_to(std::back_inserter(buffer), format, args);
  Write(level, std::string_view(buffer.data(), buffer.size()));
}

void Log::Write(LogLevel level, std::string_view text) {
  // Background threads (saves, service stand-ins) log too, so the sink takes a lock.
  std::lock_guard lock(Mutex());
  if (Echo() && (level != LogLevel::Debug || Verbose())) {
    static const char* const kPrefix[] = {"", "warning: ", "error: ", ""};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
  }
  auto& lines = Sink();
  auto& spare = SpareTexts();
  if (lines.size() >= kMaxLines) {
    for (size_t i = 0; i < kMaxLines / 2; ++i) spare.push_back(std::move(lines[i].text));
    lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  }
  std::string kept;
  if (!spare.empty()) {
    kept = std::move(spare.back());
    spare.pop_back();
  }
  // Every text holds at least a usual line's length, so that once the spares have gone round
  // they fit the lines that follow and a steady stream of lines allocates nothing.
  constexpr size_t kUsualLine = 160;
  if (const size_t want = std::max(text.size(), kUsualLine); kept.capacity() < want) kept.reserve(want);
  kept.assign(text);
  lines.push_back({level, std::move(kept)});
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
  for (auto& line : Sink()) SpareTexts().push_back(std::move(line.text));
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
