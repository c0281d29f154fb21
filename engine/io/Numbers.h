#pragma once
// Numbers that come from outside (documents, service answers) turned into integers without
// undefined behaviour: a value outside the target's range or not finite is refused or clamped,
// and said so in the log.
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// What to do with a number outside the range of the integer asked for.
enum class OutOfRange {
  Refuse,  ///< no value (the caller keeps its default)
  Clamp,   ///< the nearest end of the range
};

/// `value` as a 32-bit integer, a fraction truncated toward zero. NaN is always refused; an
/// infinity or a value past the range is refused or clamped by `policy`. Either is logged once
/// per call as a warning naming `what`. Any thread.
std::optional<int32_t> ToInt32(double value, std::string_view what, OutOfRange policy = OutOfRange::Refuse);
/// The same for a whole number read as 64 bits (a JSON integer).
std::optional<int32_t> ToInt32(int64_t value, std::string_view what, OutOfRange policy = OutOfRange::Refuse);
/// `value` as a 64-bit integer, under the same rules.
std::optional<int64_t> ToInt64(double value, std::string_view what, OutOfRange policy = OutOfRange::Refuse);
/// `value` as a float: a finite double past the float range is refused or clamped; NaN and the
/// infinities pass as they are (documents may write them on purpose).
std::optional<float> ToFloat(double value, std::string_view what, OutOfRange policy = OutOfRange::Refuse);

/// The 32-bit integer a JSON value holds: any JSON number under the rules of ToInt32, and no
/// value (logged) for anything that is not a number. Any thread.
std::optional<int32_t> JsonToInt32(const nlohmann::json& value, std::string_view what,
                                   OutOfRange policy = OutOfRange::Refuse);
/// The same for text holding one number ("12", "1e20"), as remote lists send their elements;
/// text that is not one whole number is refused.
std::optional<int32_t> TextToInt32(std::string_view text, std::string_view what,
                                   OutOfRange policy = OutOfRange::Refuse);

/// Keeps a whole number read from a file within [min, max]: outside it, `value` becomes
/// `fallback` with one warning naming `what`. Returns whether it was in range. Any thread.
bool KeepInRange(int32_t& value, int32_t min, int32_t max, int32_t fallback, std::string_view what);

}  // namespace engine
