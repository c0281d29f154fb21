/*
 * Turns a feedback report into JSON and converts times to and from the text form in which they are
 * stored. The text helpers walk UTF-8 by lead bytes and count UTF-16 units, so a cut falls between
 * characters. The time helpers work in ticks: formatting splits them into calendar fields and a
 * fraction, and parsing checks each field before it rebuilds the ticks from a day count.
 */
#include "sdk/services/FeedbackData.h"

#include <fmt/format.h>

#include <cctype>
#include <nlohmann/json.hpp>

namespace Zandor {
namespace {

/// The length of the UTF-8 sequence that starts with byte `c` (1 for a stray byte).
size_t LeadLength(unsigned char c) {
  // A continuation byte such as 0x80 matches no lead pattern and counts as 1, so a caller that
  // steps by this length keeps moving forward.
  return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
}

// Days since 1970-01-01 in the Gregorian calendar. Years are counted from March, which puts the
// leap day last, and grouped into 400-year eras of 146097 days. For 1970-01-01 the year becomes
// 1969, era 4, with 135080 days into the era: 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

bool FeedbackData::IsValidUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string FeedbackData::CutToUtf16Units(std::string_view text, size_t maxUnits) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    // A sequence cut off at the end of the text is clipped to the bytes that remain.
    const size_t n = std::min(LeadLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const size_t cost = n == 4 ? 2 : 1;
    // With 255 units used and a limit of 256, a four-byte character costs 2 and is left out whole,
    // so the result has 255 units.
    if (units + cost > maxUnits) return std::string(text.substr(0, i));
    units += cost;
    i += n;
  }
  return std::string(text);
}

void FeedbackData::ApplyLimits() {
  for (std::string* f : {&game_name, &game_version, &game_os_version, &device_name, &device_language})
    *f = CutToUtf16Units(*f);
}

std::string FeedbackData::ToJson() const {
  // An ordered object keeps the members in the order the service expects.
  nlohmann::ordered_json j;
  j["game_name"] = game_name;
  j["game_version"] = game_version;
  j["game_build_version"] = game_build_version;
  j["game_os_version"] = game_os_version;
  j["current_level"] = current_level;
  j["device_name"] = device_name;
  j["sdk_test_group"] = sdk_test_group;
  j["device_language"] = device_language;
  j["payload"] = {{"header_field", payload.header_field}, {"details_field", payload.details_field}};
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FormatRoundTrip(engine::DateTime time) {
  const auto c = time.ToCivil();
  int64_t fraction = time.ticks % engine::DateTime::kTicksPerSecond;
  // The remainder takes the sign of the ticks, so a negative one is moved up into the range of one
  // second.
  if (fraction < 0) fraction += engine::DateTime::kTicksPerSecond;
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:07d}Z", c.year, c.month, c.day, c.hour, c.minute,
                     c.second, fraction);
}

std::optional<engine::DateTime> ParseRoundTrip(std::string_view s) {
  int y, mo, d, h, mi, sec;
  // The length test comes before the first separator is read, which keeps the fixed positions up
  // to 18 within the text.
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
      s[16] != ':' || !Digits(s, 17, 2, sec))
    return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  size_t i = 19;
  int64_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    size_t digits = 0;
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
      if (digits < 7) fraction = fraction * 10 + (s[i] - '0');
    if (digits == 0) return std::nullopt;
    // Pads to seven digits, the tick resolution: ".5" becomes 5000000. Digits past the seventh
    // were skipped, not rounded.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  int64_t offsetMinutes = 0;
  if (i < s.size() && s[i] == 'Z') {
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    int oh, om;
    if (!Digits(s, i + 1, 2, oh) || i + 3 >= s.size() || s[i + 3] != ':' || !Digits(s, i + 4, 2, om) || oh > 14 ||
        om > 59)
      return std::nullopt;
    // The offset is subtracted later to reach UTC, so 12:00 with "+02:00" becomes 10:00. Text
    // without a zone is taken as UTC.
    offsetMinutes = (s[i] == '-' ? -1 : 1) * (oh * 60 + om);
    i += 6;
  }
  if (i != s.size()) return std::nullopt;
  const int64_t seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec - offsetMinutes * 60;
  return engine::DateTime{engine::DateTime::kUnixEpochTicks + seconds * engine::DateTime::kTicksPerSecond + fraction};
}

}  // namespace Zandor
