#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GridHelper;

/// The game's sprites as SVG: the drawings of content/art by name ("coin", "lock", ...), and the
/// turret tokens "turret_<map>_<stage>_<type>_<level>" drawn from the same parts, colours and
/// barrel counts as the turrets on the field, so a token reads as the turret it becomes.
struct GameArt {
  /// The SVG text of `name`, or nullopt when the game has no art of that name.
  static std::optional<std::string> Svg(std::string_view name);
  /// The SVG of one turret token.
  static std::string TurretSvg(int map, int stage, int type, int level);
  /// Makes the renderers draw sprites with this art (process-wide).
  static void Install();
  /// Gives the board's cells their tiles: free, priced (locked until bought) and advert.
  static void DressCells(GridHelper& grid);
};

}  // namespace game
