#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

/// Reads colours written the way designers write them in tuning documents.
struct ColorUtility {
  /// "#RGB", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or a colour name ("red",
  /// "cyan", "blue", "darkblue", "lightblue", "green", "yellow", "orange", "brown", "black",
  /// "white", "grey", "gray", "purple", "magenta", "maroon", "lime", "olive", "navy", "teal",
  /// "silver", "fuchsia", "aqua"); nothing for anything else.
  static std::optional<Color> TryParseHtmlString(std::string_view text);
};

}  // namespace engine
