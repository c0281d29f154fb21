#pragma once
#include <glm/mat3x3.hpp>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

/// The browser backend (WebAssembly builds only): draws into the page's canvas through the
/// Canvas 2D API. The canvas's pixel size follows its size on the page times the device pixel
/// ratio, so drawing is crisp on high-density screens; outputSize() is that pixel size. Text uses
/// the page's fonts (the page loads the same DejaVu faces the desktop draws with); widths are
/// cached by string, size and weight. Sprites are the same SVG drawings the desktop draws
/// (ArtSource), rasterised by the browser at the drawn pixel size and kept per size; a name
/// without art draws its placeholder (which logs it once, as on the desktop). Screenshots come from the page, not
/// from this class.
/// Main thread only; the canvas is the page element whose id is given to Create.
class BrowserRenderer final : public Renderer {
 public:
  /// A renderer drawing into the canvas `canvasId`; null (with `error` set) when the page has
  /// no such canvas or no 2D context.
  static std::unique_ptr<BrowserRenderer> Create(const std::string& canvasId, std::string& error);

  void BeginFrame(Color clear) override;
  void EndFrame() override;
  /// The canvas's pixel size, refitted to its page size first (the page may have been resized
  /// or rotated since the last frame).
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

  /// Primitives drawn in the last finished frame (the page shows it in its debug line).
  int lastFrameCalls() const { return lastCalls_; }
  /// Sprites of the last finished frame drawn from their art, and drawn as placeholders.
  int lastFrameArt() const { return lastArt_; }
  int lastFramePlaceholders() const { return lastPlaceholders_; }
  /// Sprite names drawn so far that have no art.
  int namesWithoutArt() const { return withoutArt_; }

 private:
  BrowserRenderer() = default;
  /// Sends the current transform and colour to the canvas when they changed.
  void Use(Color color);
  float TextWidth(std::string_view text, int px, bool bold);

  glm::mat3 sent_{0.0f};
  Color sentColor_{-1, -1, -1, -1};
  int clipDepth_ = 0;
  int calls_ = 0, lastCalls_ = 0;
  int art_ = 0, lastArt_ = 0, placeholders_ = 0, lastPlaceholders_ = 0, withoutArt_ = 0;
  std::string key_;  // reused lookup key, so a cached width costs no allocation
  std::unordered_map<std::string, float> widths_;
  std::unordered_map<std::string, int> artIds_;  // sprite name -> the page's drawing, -1 for none
  int nextArtId_ = 0;
};

}  // namespace engine
