#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Zandor {

/// The body of a feedback report, written as one JSON object with its members in this order.
/// Fields marked "cut" keep at most 256 UTF-16 units (a character outside the basic plane is
/// never split in half).
struct FeedbackData {
  static constexpr size_t kMaxUnits = 256;

  std::string game_name;     ///< cut
  std::string game_version;  ///< cut
  std::string game_build_version = "0";
  std::string game_os_version;  ///< cut
  std::string current_level = "0";
  std::string device_name;  ///< cut
  std::string sdk_test_group;
  std::string device_language;  ///< cut
  struct Payload {
    std::string header_field;
    std::string details_field;
  } payload;

  /// Applies the cuts to the marked fields.
  void ApplyLimits();
  /// The JSON text (UTF-8). Invalid UTF-8 in any field is written as U+FFFD.
  std::string ToJson() const;

  /// `text` cut to its first `maxUnits` UTF-16 units.
  static std::string CutToUtf16Units(std::string_view text, size_t maxUnits = kMaxUnits);
  /// True when `text` is valid UTF-8.
  static bool IsValidUtf8(std::string_view text);
};

/// The round-trip date-time form ("o") of a UTC time: 2024-05-01T10:15:30.1234567Z.
std::string FormatRoundTrip(engine::DateTime time);
/// Reads that form (also with fewer fraction digits, none, or a "+HH:MM"/"-HH:MM" offset);
/// none when `text` is not a time.
std::optional<engine::DateTime> ParseRoundTrip(std::string_view text);

}  // namespace Zandor
