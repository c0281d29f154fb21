#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// An axis-aligned rectangle in pixels (or in the current transform's units): top-left and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// How a line of text is drawn. `size` is the font size in pixels of the current transform.
struct TextStyle {
  float size = 32.0f;
  Color color = Color::White();
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool bold = true;
  /// A dark rim around the glyphs so that text reads over any background; clear draws none.
  Color outline = Color::Clear();
};

/// A pie ("clock") fill: the part `amount` (0..1) of a full turn, starting at `startDegrees`
/// (0 points right, 90 up) and sweeping clockwise or counter-clockwise as seen on screen.
struct RadialFill {
  float amount = 1.0f;
  float startDegrees = 90.0f;
  bool clockwise = true;
};

/// The kinds of primitive a renderer draws; NullRenderer counts them.
enum class DrawKind {
  FillCircle,
  DrawCircle,
  FillRoundedRect,
  DrawRoundedRect,
  FillPolygon,
  DrawPolygon,
  Line,
  Polyline,
  Ring,
  Arc,
  RadialFillRect,
  RadialFillCircle,
  Text,
  Sprite,
  Count
};

/// 2D drawing in screen pixels (x right, y down) through a stack of affine transforms.
/// Every primitive's coordinates, lengths and thicknesses are in the current transform's units
/// and mapped through it to the screen. Angles are in degrees in the same frame: the point at
/// angle a is (cos a, -sin a), so without a flip 0 points right, 90 up and positive turns
/// counter-clockwise on screen (under a transform that flips y, as the world's does, they mirror).
/// Backends: SdlRenderer (a window or an offscreen target) and NullRenderer (headless, tests).
/// Main thread only; draw calls are valid between BeginFrame and EndFrame.
class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Starts a frame: clears the target to `clear`, resets the transform and clip stacks.
  virtual void BeginFrame(Color clear) = 0;
  /// Finishes the frame and shows it (a window) or keeps it for a screenshot (offscreen).
  virtual void EndFrame() = 0;
  /// The size of the target in pixels; either side may be 0 (a minimised window).
  virtual glm::vec2 outputSize() const = 0;
  /// Writes what this frame has drawn so far as a PNG; call it before EndFrame. False (logged)
  /// when the backend has no pixels or the file cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
  /// Whether anyone sees what a frame draws. When not, the render system skips drawing except
  /// for a frame that a screenshot asks for.
  virtual bool framesShown() const { return true; }

  // --- transform stack (shared by every backend) ---------------------------------------
  /// Saves the current transform; every push needs a matching pop.
  void PushTransform();
  /// Restores the transform saved by the last push; an unmatched pop logs and resets instead.
  void PopTransform();
  void Translate(glm::vec2 offset);
  /// Turns by `degrees`, counter-clockwise as seen on screen.
  void Rotate(float degrees);
  void Scale(glm::vec2 factors);
  /// Multiplies the current transform by `m` (applied to coordinates before the current one).
  void MultiplyTransform(const glm::mat3& m);
  void ResetTransform();
  const glm::mat3& transform() const { return stack_.back(); }
  /// Maps a point through the current transform to screen pixels.
  glm::vec2 ToScreen(glm::vec2 p) const;
  /// The current transform's mean scale (for thicknesses and text sizes).
  float transformScale() const;

  // --- clipping (screen pixels, not transformed) ---------------------------------------
  /// Limits drawing to `screenRect` intersected with the current clip until the matching pop.
  virtual void PushClip(Rect screenRect) = 0;
  virtual void PopClip() = 0;

  // --- primitives ----------------------------------------------------------------------
  virtual void FillCircle(glm::vec2 center, float radius, Color color) = 0;
  /// A circle outline `thickness` wide, centred on the radius.
  virtual void DrawCircle(glm::vec2 center, float radius, float thickness, Color color) = 0;
  /// A rectangle with corners rounded by `radius` (clamped to half the shorter side; 0 is square).
  virtual void FillRoundedRect(Rect rect, float radius, Color color) = 0;
  virtual void DrawRoundedRect(Rect rect, float radius, float thickness, Color color) = 0;
  /// A convex polygon (points in either winding); fewer than 3 points draw nothing.
  virtual void FillPolygon(std::span<const glm::vec2> points, Color color) = 0;
  /// The closed outline of a polygon (convex or not).
  virtual void DrawPolygon(std::span<const glm::vec2> points, float thickness, Color color) = 0;
  virtual void DrawLine(glm::vec2 a, glm::vec2 b, float width, Color color) = 0;
  /// Connected segments through `points`, closed back to the first one when `closed`.
  virtual void DrawPolyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false) = 0;
  /// The band between two radii (a disc when `innerRadius` is 0).
  virtual void DrawRing(glm::vec2 center, float innerRadius, float outerRadius, Color color) = 0;
  /// A stroke `width` wide along the circle of `radius` from `startDegrees` over `sweepDegrees`
  /// (negative sweeps turn clockwise).
  virtual void DrawArc(glm::vec2 center, float radius, float width, float startDegrees, float sweepDegrees,
                       Color color) = 0;
  /// Fills the part of `rect` swept by `fill` around the rect's centre (an image's radial fill).
  virtual void FillRadial(Rect rect, RadialFill fill, Color color) = 0;
  /// Fills the part of the disc swept by `fill` (a pie or cooldown clock).
  virtual void FillRadial(glm::vec2 center, float radius, RadialFill fill, Color color) = 0;

  /// Draws one line of UTF-8 text anchored at `pos` per the style's alignments; returns its
  /// extent (as MeasureText gives it).
  virtual glm::vec2 DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) = 0;
  /// The width and line height of one line of text at `size` pixels, without drawing.
  virtual glm::vec2 MeasureText(std::string_view text, float size, bool bold = true) = 0;

  /// Draws the named sprite into `rect`, tinted. Sprites are placeholders drawn as shapes
  /// (see SpriteShapeFor); an unknown name draws a rounded box.
  virtual void DrawSprite(std::string_view name, Rect rect, Color tint) = 0;

 protected:
  Renderer() = default;
  /// For backends' BeginFrame.
  void ResetTransformStack();
  /// For backends' DrawSprite when a name has no art: the placeholder shape of SpriteShapeFor,
  /// drawn with the primitives.
  void DrawPlaceholderSprite(std::string_view name, Rect rect, Color tint);

 private:
  std::vector<glm::mat3> stack_{glm::mat3(1.0f)};
};

/// Logs `no art for sprite "NAME"` the first time a run draws `name` without art.
void WarnNoArt(std::string_view name);

/// The shape a placeholder sprite is drawn as.
enum class SpriteShape { RoundedBox, Circle, Diamond, Triangle };
/// The shape for a sprite name: names containing "coin", "ball" or "circle" are circles,
/// "gem"/"diamond" diamonds, "arrow"/"play" triangles, everything else a rounded box.
SpriteShape SpriteShapeFor(std::string_view name);

/// One recorded primitive of a NullRenderer: its kind, its anchor in screen pixels (a shape's
/// centre, a line's first point, a text's anchor), its colour, for text and sprites the string,
/// and the clip in force (none when `clipped` is false).
struct DrawCall {
  DrawKind kind;
  glm::vec2 at;
  Color color;
  std::string text;
  bool clipped = false;
  Rect clip{};
};

/// A renderer that draws nothing: it counts the primitives of the current frame and, when asked,
/// records them in order (tests read the draw order from it). Text is measured with a fixed
/// advance per character so headless layouts are deterministic.
class NullRenderer final : public Renderer {
 public:
  /// Target size reported to cameras and canvases.
  explicit NullRenderer(glm::vec2 size = {540, 960}) : size_(size) {}

  void BeginFrame(Color clear) override;
  void EndFrame() override { ++frames_; }
  glm::vec2 outputSize() const override { return size_; }
  void SetOutputSize(glm::vec2 size) { size_ = size; }
  bool SaveScreenshot(const std::filesystem::path& path) override;
  /// Only while recording: a headless run that nobody reads draws nothing.
  bool framesShown() const override { return recording_; }

  void PushClip(Rect r) override;
  void PopClip() override;

  void FillCircle(glm::vec2 c, float r, Color color) override {
    Record(DrawKind::FillCircle, c, color);
    (void)r;
  }
  void DrawCircle(glm::vec2 c, float, float, Color color) override { Record(DrawKind::DrawCircle, c, color); }
  void FillRoundedRect(Rect r, float, Color color) override { Record(DrawKind::FillRoundedRect, r.center(), color); }
  void DrawRoundedRect(Rect r, float, float, Color color) override {
    Record(DrawKind::DrawRoundedRect, r.center(), color);
  }
  void FillPolygon(std::span<const glm::vec2> pts, Color color) override;
  void DrawPolygon(std::span<const glm::vec2> pts, float, Color color) override;
  void DrawLine(glm::vec2 a, glm::vec2, float, Color color) override { Record(DrawKind::Line, a, color); }
  void DrawPolyline(std::span<const glm::vec2> pts, float, Color color, bool) override;
  void DrawRing(glm::vec2 c, float, float, Color color) override { Record(DrawKind::Ring, c, color); }
  void DrawArc(glm::vec2 c, float, float, float, float, Color color) override { Record(DrawKind::Arc, c, color); }
  void FillRadial(Rect r, RadialFill, Color color) override { Record(DrawKind::RadialFillRect, r.center(), color); }
  void FillRadial(glm::vec2 c, float, RadialFill, Color color) override {
    Record(DrawKind::RadialFillCircle, c, color);
  }
  glm::vec2 DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) override;
  glm::vec2 MeasureText(std::string_view text, float size, bool bold = true) override;
  void DrawSprite(std::string_view name, Rect rect, Color tint) override;

  /// Primitives of `kind` drawn since the last BeginFrame.
  int count(DrawKind kind) const { return counts_[static_cast<size_t>(kind)]; }
  /// Every primitive drawn since the last BeginFrame.
  int total() const;
  int frames() const { return frames_; }
  /// Starts or stops recording DrawCalls (off by default, so headless runs keep no history).
  void SetRecording(bool on) { recording_ = on; }
  /// The calls of the current frame, in drawing order, while recording.
  const std::vector<DrawCall>& calls() const { return calls_; }
  int clipDepth() const { return static_cast<int>(clips_.size()); }

 private:
  void Record(DrawKind kind, glm::vec2 at, Color color, std::string_view text = {});

  glm::vec2 size_;
  int counts_[static_cast<size_t>(DrawKind::Count)] = {};
  int frames_ = 0;
  bool recording_ = false;
  std::vector<DrawCall> calls_;
  std::vector<Rect> clips_;
};

}  // namespace engine
