#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where sprites' drawings come from, for every renderer backend: the SVG text of a sprite
/// name, or nullopt for a name without art (drawn as its placeholder shape). Process-wide, reset
/// with every new engine; set it before drawing. Main thread only.
struct ArtSource {
  using Source = std::function<std::optional<std::string>(std::string_view name)>;
  static void Set(Source source);
  /// The drawing of `name`, or nullopt (also when no source is set).
  static std::optional<std::string> Svg(std::string_view name);
  static bool isSet();
};

}  // namespace engine
