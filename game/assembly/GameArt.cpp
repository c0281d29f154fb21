/*
 * Answers requests for drawings by name. Install puts Svg behind the engine's art source; Svg
 * composes a turret from the four numbers in its name or else loads a stored drawing, and
 * DressCells gives the board's tiles their drawing names. A turret's picture depends on those
 * numbers alone. Its level ramp, growth-2 rule and barrel steps follow the turret builder in
 * FieldTemplates, so a change to one side belongs in the other too.
 */
#include "game/assembly/GameArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/io/Resources.h"
#include "engine/render/ShapeRenderer.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "engine/render/ArtSource.h"
#include "game/core/GameTypes.h"
#include "game/look/Palette.h"

namespace game {
namespace {

std::string Hex(engine::Color c) {
  // Clamping first keeps each channel within two hex digits; 0.5 becomes 128, written 80. Alpha is
  // not written.
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", ch(c.r), ch(c.g), ch(c.b));
}

}  // namespace

std::string GameArt::TurretSvg(int map, int stage, int type, int level) {
  const auto t = static_cast<TurretType>(type);
  const bool digit = t == TurretType::DigitAddition || t == TurretType::DigitMultiplication;
  const bool minigun = t == TurretType::DestructMiniGun;
  const bool missile = t == TurretType::DestructMissile;
  // Map 2 gives 3 % 4 = 3 and counts as growth-2; map 0 gives 1 and does not.
  const bool growth2 = stage == 0 && (map + 1) % 4 == 3;
  // The field's colours: one ramp per level, warmer on the destruct stage, greener on growth-2.
  engine::Color color = LevelColor(level);
  if (stage == 1) color = engine::Color::Lerp(color, engine::Color::Hex(0xF0506E), 0.55f);
  // growth2 requires stage 0, so the two tints are never mixed.
  if (growth2) color = engine::Color::Lerp(color, engine::Color::Hex(0x3DCC74), 0.5f);
  const std::string body = Hex(color), dark = Hex(engine::Color::Lerp(color, engine::Color::Black(), 0.35f));
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">";
  // The base with its soft shadow.
  svg +=
      "<defs><radialGradient id=\"s\" cx=\"50\" cy=\"56\" r=\"50\" gradientUnits=\"userSpaceOnUse\">"
      "<stop offset=\"0.6\" stop-color=\"#000000\" stop-opacity=\"0.45\"/>"
      "<stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0\"/></radialGradient></defs>";
  svg += "<rect x=\"0\" y=\"6\" width=\"100\" height=\"94\" fill=\"url(#s)\"/>";
  svg += "<rect x=\"6\" y=\"6\" width=\"88\" height=\"86\" rx=\"18\" fill=\"#37474F\"/>";
  // One more barrel every three levels (mini-guns a cluster of three), fanned upwards.
  const int barrels = minigun ? 3 : missile ? 2 : std::min(1 + level / 3, 5);
  const float spread = minigun ? 7.0f : 14.0f;
  // The barrels are drawn before the body, which covers their lower ends: they reach down to y =
  // 48 and the body begins at 26.
  for (int i = 0; i < barrels; ++i) {
    // The angle is in degrees about (50, 52): two barrels lean -7 and 7, three stand at -14, 0 and
    // 14. Both barrel widths are centred on x = 50.
    const float a = (static_cast<float>(i) - static_cast<float>(barrels - 1) / 2) * spread;
    svg += fmt::format(
        "<g transform=\"rotate({:.1f} 50 52)\"><rect x=\"{}\" y=\"6\" width=\"{}\" height=\"42\" rx=\"4\" "
        "fill=\"{}\" stroke=\"{}\" stroke-width=\"2\"/></g>",
        a, missile ? 40 : 44, missile ? 20 : 12, body, dark);
  }
  // The rim is 3 wide at level 0 and stops growing at 8.25 from level 15 on.
  const float ring = 3.0f + 0.35f * static_cast<float>(std::min(level, 15));
  if (digit) {
    svg += fmt::format(
        "<rect x=\"22\" y=\"26\" width=\"56\" height=\"56\" rx=\"12\" fill=\"{}\" stroke=\"#FFFFFF\" "
        "stroke-opacity=\"0.6\" stroke-width=\"{:.1f}\"/>",
        body, ring);
    svg +=
        t == TurretType::DigitAddition
            ? "<path d=\"M50 40v28M36 54h28\" stroke=\"#1B1F3B\" stroke-width=\"8\" stroke-linecap=\"round\"/>"
            : "<path d=\"M40 44l20 20M60 44l-20 20\" stroke=\"#1B1F3B\" stroke-width=\"8\" stroke-linecap=\"round\"/>";
  } else {
    svg += fmt::format(
        "<circle cx=\"50\" cy=\"54\" r=\"28\" fill=\"{}\" stroke=\"#FFFFFF\" stroke-opacity=\"0.6\" "
        "stroke-width=\"{:.1f}\"/>",
        body, ring);
    svg += "<ellipse cx=\"42\" cy=\"44\" rx=\"10\" ry=\"6\" fill=\"#FFFFFF\" opacity=\"0.35\"/>";
  }
  svg += "</svg>";
  return svg;
}

std::optional<std::string> GameArt::Svg(std::string_view name) {
  int map = 0, stage = 0, type = 0, level = 0;
  // "turret_2_0_5_7" reads as map 2, stage 0, type 5, level 7. With fewer than four numbers the
  // name goes on to the stored drawings. The copy is needed because sscanf wants a terminated
  // string, which a string_view does not promise.
  if (name.rfind("turret_", 0) == 0 &&
      std::sscanf(std::string(name).c_str(), "turret_%d_%d_%d_%d", &map, &stage, &type, &level) == 4)
    return TurretSvg(map, stage, type, level);
  // Only plain names reach the resources: the art folder holds drawings, nothing else.
  if (name.empty() || name.find_first_of("/\\.") != std::string_view::npos) return std::nullopt;
  // The currency's names in the game's tables that share a drawing.
  if (name == "note") name = "bill";
  return engine::Resources::Load("art/" + std::string(name));
}

void GameArt::DressCells(GridHelper& grid) {
  struct Tile {
    const char* child;
    const char* art;
  };
  static constexpr Tile kTiles[] = {{"Unlocked", "cell_free"}, {"Priced", "cell_price"}, {"Rewarded", "cell_advert"}};
  for (Cell* cell : grid.cells) {
    // The grid may hold empty slots, and a cell without one of these children or its shape is
    // passed over.
    if (!cell) continue;
    for (const Tile& tile : kTiles)
      if (engine::Transform* t = cell->transform().Find(tile.child))
        if (auto* shape = t->gameObject().GetComponent<engine::ShapeRenderer>()) {
          shape->sprite = tile.art;
          shape->fillColor = engine::Color::White();
        }
  }
}

void GameArt::Install() {
  // The lambda captures nothing, so the art source depends on no object's lifetime.
  engine::ArtSource::Set([](std::string_view name) { return Svg(name); });
}

}  // namespace game
