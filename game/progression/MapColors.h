#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/io/Record.h"

namespace game {

/// The colours of one map, by material slot: albedo and emission, for each of the two stages.
/// Colours are written "#RRGGBB" or "#RRGGBBAA" (the document "MapColors").
struct EmissionColors {
  std::vector<std::string> colorsEmmision;
  std::vector<std::string> colorsEmmisionDestruct;
  std::vector<std::string> colors;
  std::vector<std::string> colorsDestruct;
};
NRBF_RECORD(EmissionColors, "EmissionColors", colorsEmmision, colorsEmmisionDestruct, colors, colorsDestruct);

/// One colour set per map, index = map.
struct MapColors {
  std::vector<EmissionColors> maps;
};
NRBF_RECORD(MapColors, "MapColors", maps);

/// Reads "#RRGGBB" or "#RRGGBBAA"; anything else gives `fallback`.
engine::Color ParseColor(const std::string& text, engine::Color fallback = engine::Color::White());

}  // namespace game
