/*
 * Stacks three objects, each drawing into the one before: a memory surface, SDL's software
 * renderer and the SdlRenderer handed to callers. A failed step returns null, and Impl's
 * destructor frees whatever was already built.
 */
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

struct SoftwareTarget::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  // Reverse order of creation: the SdlRenderer needs a live SDL renderer, which in turn draws into
  // the surface.
  ~Impl() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::unique_ptr<SoftwareTarget> SoftwareTarget::Create(glm::ivec2 size, const FontFiles& fonts, std::string& error) {
  auto impl = std::make_unique<Impl>();
  // A zero or negative side becomes one pixel, so 0x720 gives 1x720.
  impl->surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, size.x), std::max(1, size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl->surface) {
    error = std::string("the drawing surface could not be made: ") + SDL_GetError();
    return nullptr;
  }
  impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->sdl) {
    error = std::string("the software renderer could not start: ") + SDL_GetError();
    return nullptr;
  }
  impl->renderer = SdlRenderer::Create(impl->sdl, fonts, error);
  if (!impl->renderer) return nullptr;
  // The picture a window of this size shows: a portrait frame keeps its shape in a wider target.
  impl->renderer->SetMaxAspect(9.0f / 16.0f);
  return std::unique_ptr<SoftwareTarget>(new SoftwareTarget(std::move(impl)));
}

SoftwareTarget::SoftwareTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SoftwareTarget::~SoftwareTarget() = default;

Renderer& SoftwareTarget::renderer() { return *impl_->renderer; }

}  // namespace engine
