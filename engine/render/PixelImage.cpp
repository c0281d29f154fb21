/*
 * Decodes an image file into tightly packed RGBA bytes and reads single pixels back as float
 * colours. Load converts whatever format SDL_image produced to one layout, copies the rows out and
 * frees both surfaces, so the result owns its memory.
 */
#include "engine/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Color PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Four bytes per pixel, row by row: in an image 10 wide, (2, 1) starts at (1 * 10 + 2) * 4 = 48.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& path) {
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  if (!raw) {
    Log::Error("Image '{}' could not be read: {}", path.string(), IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(raw);
  if (!s) {
    Log::Error("Image '{}' could not be converted: {}", path.string(), SDL_GetError());
    return std::nullopt;
  }
  PixelImage img;
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
  // Copied by row because a surface's pitch may exceed w * 4; one block copy would carry the
  // padding along and skew the image.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return img;
}

}  // namespace engine
