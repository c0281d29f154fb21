/*
 * Turns a colour string from a tuning document into a Color. Text starting with # is read digit by
 * digit into one 32-bit number; other text is lowercased and looked up in a fixed table, and what
 * fits neither gives nullopt rather than a default colour.
 */
#include "engine/core/ColorUtility.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  std::string_view name;
  uint32_t rgb;
};
constexpr Named kNames[] = {
    {"red", 0xFF0000},    {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
    {"green", 0x008000},  {"yellow", 0xFFFF00},  {"orange", 0xFFA500}, {"brown", 0xA52A2A},    {"black", 0x000000},
    {"white", 0xFFFFFF},  {"grey", 0x808080},    {"gray", 0x808080},   {"purple", 0x800080},   {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"lime", 0x00FF00},    {"olive", 0x808000},  {"navy", 0x000080},     {"teal", 0x008080},
    {"silver", 0xC0C0C0}, {"fuchsia", 0xFF00FF}, {"aqua", 0x00FFFF},
};

}  // namespace

// The '#' is mandatory for hex: "FF8800" is searched for as a name and finds nothing.
std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : kNames)
      if (n.name == lower) return Color::Hex(n.rgb);
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : hex) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // Each digit enters at the bottom and pushes earlier ones up, so eight digits exactly fill the
    // 32 bits.
    v = (v << 4) | static_cast<uint32_t>(d);
    // A short form doubles each digit: #F80 is #FF8800.
    if (hex.size() == 3) v = (v << 4) | static_cast<uint32_t>(d);
  }
  return Color::Hex(v, hex.size() == 8);
}

}  // namespace engine
