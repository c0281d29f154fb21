#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// An image in memory: 8-bit RGBA pixels, rows top to bottom.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  /// The pixel at (x, y) from the top-left; clear outside the image.
  Color At(int x, int y) const;
  /// Reads a PNG (or any format SDL2_image knows); nullopt (logged) when it cannot.
  static std::optional<PixelImage> Load(const std::filesystem::path& path);
};

}  // namespace engine
