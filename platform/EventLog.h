#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"

namespace platform {

/// One named parameter of an outgoing event: text or a number.
struct EventParam {
  std::string key;
  std::variant<std::string, double> value;
};
using EventParams = std::vector<EventParam>;

/// Everything that would leave the device, appended to "events.jsonl" in the data folder as one
/// JSON object per line: {"service", "name", "parameters", "time"}. Lines are buffered and
/// written at the end of each frame, when the buffer grows large, and when the engine ends.
/// The file is bounded: once it would pass maxBytes() it becomes "events.1.jsonl" (replacing
/// the older one) and a new "events.jsonl" starts, so the log keeps the latest events in at most
/// two files. An engine system (one per engine); main thread only.
class EventLog final : public engine::EngineSystem {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr const char* kOlderFileName = "events.1.jsonl";
  static constexpr size_t kDefaultMaxBytes = 4 * 1024 * 1024;

  EventLog();
  ~EventLog() override;

  /// Appends one event of `service` to the current engine's log.
  static void Append(std::string_view service, std::string_view name, const EventParams& params = {});
  /// Writes the buffered lines of the current engine's log now.
  static void FlushCurrent();
  /// The current engine's events.jsonl.
  static std::filesystem::path CurrentPath();

  void Write(std::string_view service, std::string_view name, const EventParams& params);
  void Flush();
  size_t maxBytes() const { return maxBytes_; }
  /// The size at which the file rolls over (at least one line always goes into a new file).
  void SetMaxBytes(size_t bytes) { maxBytes_ = bytes; }
  void OnFrameEnd() override { Flush(); }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string buffer_;
  size_t fileBytes_ = 0;  // of the open file
  size_t maxBytes_ = kDefaultMaxBytes;
  void RollOver();
};

/// `text` as a JSON string literal (quotes included) appended to `out`.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace platform
