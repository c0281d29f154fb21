#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {

/// The font files text is drawn with.
struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Both files of the DejaVu Sans family in `folder`.
  static FontFiles In(const std::filesystem::path& folder);
};

/// The SDL2 backend: shapes become batched triangles (SDL_RenderGeometry), text is rendered
/// with SDL2_ttf into textures kept in a least-recently-used cache (by string, pixel size and
/// weight; colour is applied when drawing), screenshots go through SDL2_image.
/// Main thread only; the SDL renderer must outlive this object.
class SdlRenderer final : public Renderer {
 public:
  /// A renderer drawing through `sdl`; null (with `error` set) when a font cannot be opened.
  static std::unique_ptr<SdlRenderer> Create(SDL_Renderer* sdl, const FontFiles& fonts, std::string& error);
  ~SdlRenderer() override;

  void BeginFrame(Color clear) override;
  void EndFrame() override;
  glm::vec2 outputSize() const override;
  bool SaveScreenshot(const std::filesystem::path& path) override;

  void PushClip(Rect screenRect) override;
  void PopClip() override;

  void FillCircle(glm::vec2 center, float radius, Color color) override;
  void DrawCircle(glm::vec2 center, float radius, float thickness, Color color) override;
  void FillRoundedRect(Rect rect, float radius, Color color) override;
  void DrawRoundedRect(Rect rect, float radius, float thickness, Color color) override;
  void FillPolygon(std::span<const glm::vec2> points, Color color) override;
  void DrawPolygon(std::span<const glm::vec2> points, float thickness, Color color) override;
  void DrawLine(glm::vec2 a, glm::vec2 b, float width, Color color) override;
  void DrawPolyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false) override;
  void DrawRing(glm::vec2 center, float innerRadius, float outerRadius, Color color) override;
  void DrawArc(glm::vec2 center, float radius, float width, float startDegrees, float sweepDegrees,
               Color color) override;
  void FillRadial(Rect rect, RadialFill fill, Color color) override;
  void FillRadial(glm::vec2 center, float radius, RadialFill fill, Color color) override;
  glm::vec2 DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) override;
  glm::vec2 MeasureText(std::string_view text, float size, bool bold = true) override;
  void DrawSprite(std::string_view name, Rect rect, Color tint) override;

  /// Text textures currently cached.
  size_t cachedTexts() const;

  /// With a width-to-height limit (9/16 for a portrait game) a wider output is pillarboxed: the
  /// frame draws into a centred band of that shape and outputSize reports the band. 0 (the
  /// default) uses the whole output.
  void SetMaxAspect(float widthOverHeight);
  /// Sprites with a drawing in ArtSource are rasterised at the size they are drawn (in
  /// power-of-two steps) and kept; art is drawn in its own colours, the tint's alpha fading it.
  /// Sprite textures currently kept.
  size_t cachedArt() const;
  /// Geometry calls (batches handed to SDL) of the last frame drawn, and bytes of pixels kept
  /// in textures (art, glyph pages, shapes, cached texts), for benchmarks.
  int geometryCallsLastFrame() const;
  size_t textureBytes() const;
  /// The same bytes by what they hold.
  struct TextureBytes {
    size_t art = 0, glyphs = 0, shapes = 0, texts = 0;
  };
  TextureBytes textureBytesByKind() const;

  /// Smooth edges: filled shapes and strokes fade out over one pixel (on by default).
  void SetAntialiasing(bool on);
  /// The band frames draw into, in the output's pixels (top-left origin).
  Rect viewport() const;

 private:
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
