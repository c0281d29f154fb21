/*
 * Converts a hex colour string to an engine colour, or returns the fallback.
 */
#include "game/progression/MapColors.h"

#include <cstdlib>

namespace game {

engine::Color ParseColor(const std::string& text, engine::Color fallback) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
  // Parsing must reach the end: "#12G456" stops at G.
  if (!end || *end != '\0') return fallback;
  return engine::Color::Hex(static_cast<uint32_t>(v), text.size() == 9);
}

}  // namespace game
