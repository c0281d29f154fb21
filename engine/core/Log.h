#pragma once
#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Debug lines are development detail: kept in memory, echoed only while verbose.
enum class LogLevel { Info, Warning, Error, Debug };

/// One line written through Log.
struct LogLine {
  LogLevel level;
  std::string text;
};

/// Development log: every line goes to stderr (unless muted) and to an in-memory sink that
/// tests read. Main thread only.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Info, f, fmt::make_format_args(a...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(a...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Error, f, fmt::make_format_args(a...));
  }

  template <class... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Debug, f, fmt::make_format_args(a...));
  }

  static void Write(LogLevel level, std::string_view text);
  /// Formats into a buffer kept by the thread, so a line of a steady frame allocates nothing.
  static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

  /// Lines kept since the last Clear (at most the newest 10,000).
  static const std::vector<LogLine>& Lines();
  /// True when some kept line contains `needle`.
  static bool Contains(std::string_view needle);
  /// Number of kept lines that contain `needle`.
  static int Count(std::string_view needle);
  static void Clear();
  /// Stops (or restarts) the copy to stderr; the in-memory sink always records.
  static void SetEcho(bool echo);
  /// Whether Debug lines reach stderr too (off by default: a normal run logs what a player or
  /// tester needs).
  static void SetVerbose(bool verbose);
};

}  // namespace engine
