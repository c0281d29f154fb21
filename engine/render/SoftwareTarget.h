#pragma once
#include <glm/vec2.hpp>

#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"

namespace engine {

/// An SDL software renderer drawing into memory: no window, no display and no video system.
/// A headless run swaps it in for the frames whose pixels it wants (a screenshot after hours of
/// simulated play). Like a window, a target wider than 9:16 draws a centred portrait band and
/// its screenshots hold that band. Main thread only.
class SoftwareTarget {
 public:
  /// A target of `size` pixels drawing with `fonts`; null with `error` set when the surface,
  /// the renderer or the fonts cannot be set up.
  static std::unique_ptr<SoftwareTarget> Create(glm::ivec2 size, const FontFiles& fonts, std::string& error);
  ~SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  /// Valid as long as this target lives.
  Renderer& renderer();

 private:
  struct Impl;
  explicit SoftwareTarget(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
