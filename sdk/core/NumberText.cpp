#include "sdk/core/NumberText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Zandor {

std::string NumberText::G17(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // printf's %g chooses fixed or scientific notation by the same exponent rule; only the case
  // of the exponent mark differs.
  std::string text = fmt::format("{:.17g}", value);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string NumberText::D4(int value) {
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  return fmt::format("{}{:04}", value < 0 ? "-" : "", magnitude);
}

}  // namespace Zandor
