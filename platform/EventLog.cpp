/*
 * Turns events into JSON lines in a memory buffer and moves them to a size-bounded file. Write
 * builds a line, and Flush opens the file on first use, rolls it over when the buffer would push
 * it past the limit, writes and empties the buffer. The file handle, its byte count and the
 * failure flag are shared by Flush and RollOver.
 */
#include "platform/EventLog.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {
namespace {
// Large enough that a burst of impressions costs one write, small enough to lose little on a crash.
constexpr size_t kFlushThreshold = 64 * 1024;
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

EventLog::EventLog() : path_(engine::Engine::Current().dataFolder() / kFileName) { buffer_.reserve(kFlushThreshold); }

// Flushing comes before closing, or the lines added since the last frame end would be lost.
EventLog::~EventLog() {
  Flush();
  if (file_) std::fclose(file_);
}

void EventLog::Append(std::string_view service, std::string_view name, const EventParams& params) {
  engine::Engine::Current().GetSystem<EventLog>().Write(service, name, params);
}

void EventLog::FlushCurrent() {
  if (auto* log = engine::Engine::Current().FindSystem<EventLog>()) log->Flush();
}

std::filesystem::path EventLog::CurrentPath() { return engine::Engine::Current().dataFolder() / kFileName; }

void EventLog::Write(std::string_view service, std::string_view name, const EventParams& params) {
  buffer_ += "{\"service\":";
  AppendJsonString(buffer_, service);
  buffer_ += ",\"name\":";
  AppendJsonString(buffer_, name);
  buffer_ += ",\"parameters\":{";
  bool first = true;
  for (auto& p : params) {
    if (!first) buffer_.push_back(',');
    first = false;
    AppendJsonString(buffer_, p.key);
    buffer_.push_back(':');
    if (auto* s = std::get_if<std::string>(&p.value)) {
      AppendJsonString(buffer_, *s);
    } else {
      // Shortest text that reads back as the same double; JSON has no NaN or infinity.
      double d = std::get<double>(p.value);
      if (std::isfinite(d)) fmt::format_to(std::back_inserter(buffer_), "{}", d);
      else buffer_ += "null";
    }
  }
  const double seconds = static_cast<double>(engine::Clock::UnixMicros()) / 1e6;
  // Doubled braces print as single ones: the first pair closes "parameters", the last closes the
  // event. 1,500,000 microseconds are written as 1.500.
  fmt::format_to(std::back_inserter(buffer_), "}},\"time\":{:.3f}}}\n", seconds);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void EventLog::Flush() {
  if (buffer_.empty()) return;
  // Once an open has failed it is not tried again, so the error is logged once and not every
  // frame.
  if (!file_ && !failed_) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
      failed_ = true;
      engine::Log::Error("events: cannot open {}; outgoing events are not recorded", path_.string());
    } else {
      std::error_code ec;
      const auto size = std::filesystem::file_size(path_, ec);
      fileBytes_ = ec ? 0 : static_cast<size_t>(size);
    }
  }
  // An empty file takes the buffer whatever its size. With the default limit of 4194304, a file of
  // 4190000 bytes and a buffer of 5000 make 4195000, so the file rolls over first.
  if (file_ && fileBytes_ > 0 && fileBytes_ + buffer_.size() > maxBytes_) RollOver();
  if (file_) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || std::fflush(file_) != 0)
      engine::Log::Error("events: writing {} failed", path_.string());
    fileBytes_ += buffer_.size();
  }
  // The buffer is emptied even when there is no file, which keeps it from growing without end.
  buffer_.clear();
}

void EventLog::RollOver() {
  // Whole lines only ever reach the file, so both parts stay readable line by line.
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(path_, path_.parent_path() / kOlderFileName, ec);
  if (ec) engine::Log::Error("events: cannot roll {} over: {}", path_.string(), ec.message());
  // After a failed rename the old events are still under this name, so the file is opened for
  // appending rather than truncated.
  file_ = std::fopen(path_.c_str(), ec ? "ab" : "wb");
  fileBytes_ = 0;
  // After a failed rename the file grows on; the next try comes after another maxBytes.
  if (!file_) {
    failed_ = true;
    engine::Log::Error("events: cannot open {}; outgoing events are not recorded", path_.string());
  }
}

}  // namespace platform
