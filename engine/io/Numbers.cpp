/*
 * Converts numbers to 32-bit and 64-bit integers and floats, checking the range before each
 * narrowing cast. The JSON and text entry points only sort out how the number is stored and pass
 * it on to ToInt32, so the policy is applied in one place per source type. Refused and clamped
 * values are logged under the caller's `what`.
 */
#include "engine/io/Numbers.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <class I>
std::optional<I> FromDouble(double value, std::string_view what, OutOfRange policy) {
  using L = std::numeric_limits<I>;
  // Tested first because NaN fails every comparison: under Clamp it would otherwise fall through
  // and become the maximum.
  if (std::isnan(value)) {
    Log::Warning("{}: {} is not a number; the default is kept", what, value);
    return std::nullopt;
  }
  // Both ends are exact in a double: -2^(n-1) and 2^(n-1), the first value past the top.
  const double low = static_cast<double>(L::min());
  const double pastTop = -low;
  // The upper test is strict, so 2147483647.9 still truncates to 2147483647 while 2147483648.0 is
  // out. Casting an out-of-range double would be undefined behaviour.
  if (value >= low && value < pastTop) return static_cast<I>(value);
  if (policy == OutOfRange::Refuse) {
    // `digits` leaves out the sign bit, so 31 + 1 gives 32.
    Log::Warning("{}: {} is outside the range of a {}-bit integer; the default is kept", what, value, L::digits + 1);
    return std::nullopt;
  }
  const I clamped = value < 0 ? L::min() : L::max();
  Log::Warning("{}: {} is outside the range of a {}-bit integer; {} is used", what, value, L::digits + 1, clamped);
  return clamped;
}

}  // namespace

std::optional<int32_t> ToInt32(double value, std::string_view what, OutOfRange policy) {
  return FromDouble<int32_t>(value, what, policy);
}

std::optional<int32_t> ToInt32(int64_t value, std::string_view what, OutOfRange policy) {
  using L = std::numeric_limits<int32_t>;
  // Compared as integers, since a double cannot hold every 64-bit value exactly.
  if (value >= L::min() && value <= L::max()) return static_cast<int32_t>(value);
  if (policy == OutOfRange::Refuse) {
    Log::Warning("{}: {} is outside the range of a 32-bit integer; the default is kept", what, value);
    return std::nullopt;
  }
  const int32_t clamped = value < 0 ? L::min() : L::max();
  Log::Warning("{}: {} is outside the range of a 32-bit integer; {} is used", what, value, clamped);
  return clamped;
}

std::optional<int64_t> ToInt64(double value, std::string_view what, OutOfRange policy) {
  return FromDouble<int64_t>(value, what, policy);
}

std::optional<float> ToFloat(double value, std::string_view what, OutOfRange policy) {
  // The largest float is about 3.40282347e38, but its shortest text, 3.4028235e38, reads back
  // slightly larger.
  constexpr double top = std::numeric_limits<float>::max();
  if (!std::isfinite(value) || std::fabs(value) <= top) return static_cast<float>(value);
  // The shortest text of the largest float reads back a hair above it: that still means it.
  if (std::fabs(value) <= top * (1 + 0x1p-24)) return static_cast<float>(std::copysign(top, value));
  if (policy == OutOfRange::Refuse) {
    Log::Warning("{}: {} is outside the range of a float; the default is kept", what, value);
    return std::nullopt;
  }
  Log::Warning("{}: {} is outside the range of a float; the largest float is used", what, value);
  return static_cast<float>(value < 0 ? -top : top);
}

std::optional<int32_t> JsonToInt32(const nlohmann::json& value, std::string_view what, OutOfRange policy) {
  // Unsigned comes first because is_number_integer is also true for unsigned values.
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    // A cast to int64_t would turn such a value negative and clamp it to the wrong end. Rounding
    // in the double does no harm this far past the range.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return ToInt32(static_cast<double>(u), what, policy);
    return ToInt32(static_cast<int64_t>(u), what, policy);
  }
  if (value.is_number_integer()) return ToInt32(value.get<int64_t>(), what, policy);
  if (value.is_number_float()) return ToInt32(value.get<double>(), what, policy);
  Log::Warning("{}: {} is not a number; the default is kept", what, value.dump());
  return std::nullopt;
}

std::optional<int32_t> TextToInt32(std::string_view text, std::string_view what, OutOfRange policy) {
  // Without exceptions, a failed parse gives a discarded value, neither string nor number, which
  // ends at the warning below. One layer of quotes is removed, not more.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_string()) j = nlohmann::json::parse(j.get<std::string>(), nullptr, false);  // "\"12\""
  if (j.is_number()) return JsonToInt32(j, what, policy);
  Log::Warning("{}: '{}' is not a number; it is left out", what, text);
  return std::nullopt;
}

bool KeepInRange(int32_t& value, int32_t min, int32_t max, int32_t fallback, std::string_view what) {
  if (value >= min && value <= max) return true;
  // Logged before the overwrite, so the message shows the rejected value. `fallback` itself is not
  // checked against the range.
  Log::Warning("{} is {}, outside {}..{}; {} is used", what, value, min, max, fallback);
  value = fallback;
  return false;
}

}  // namespace engine
