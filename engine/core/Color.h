/*
 * A plain colour value with constexpr helpers to unpack, blend and compare it. Nothing here clamps
 * components.
 */
#pragma once
#include <cstdint>

namespace engine {

/// A linear RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  /// From 0xRRGGBB (opaque) or, with `hasAlpha`, 0xRRGGBBAA.
  static constexpr Color Hex(uint32_t v, bool hasAlpha = false) {
    // Moves RGB up and fills in full alpha, so both forms unpack alike: 0xFF8000 becomes
    // 0xFF8000FF, about (1, 0.5, 0, 1).
    if (!hasAlpha) v = (v << 8) | 0xFFu;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    // t is not limited to 0..1; going from 0 to 1 with t = 2 gives 2.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
