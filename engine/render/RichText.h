#pragma once
#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

/// One piece of parsed rich text: a run of text in one size and colour, an inline sprite, or a
/// line break.
struct RichRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  std::string text;
  /// Size relative to the base size (`<size=150%>` is 1.5).
  float sizeScale = 1.0f;
  /// Colour from `<color=#RRGGBB>` (or #RRGGBBAA); none means the base colour.
  std::optional<Color> color;
  /// Sprite index of `<sprite=N>`.
  int sprite = -1;
  bool operator==(const RichRun&) const = default;
};

/// Text in the markup subset the game writes: `<size=N%>...</size>`, `<color=#RRGGBB>...</color>`,
/// `<br>` (a '\n' breaks too) and `<sprite=N>`. Tags nest (a size is a share of the base size,
/// not of an enclosing size); a closing tag without its opening tag is dropped; an unknown or
/// malformed tag stays in the text as written.
struct RichText {
  std::vector<RichRun> runs;

  static RichText Parse(std::string_view markup);
  /// Parses into `out`, reusing the runs and buffers it holds (for text that is set again).
  static void Parse(std::string_view markup, RichText& out);
  /// The text without markup; line breaks become '\n', sprites nothing.
  std::string PlainText() const;
};

/// Draws an inline sprite into `rect` (the square of its line's height); the default draws the
/// placeholder sprite "sprite<N>" in the run's colour.
using RichSpriteDrawer = std::function<void(Renderer&, int sprite, Rect rect, Color color)>;

/// The extent of `text` laid out in lines at the base style's size: the widest line and the sum
/// of the line heights.
glm::vec2 MeasureRichText(Renderer& renderer, const RichText& text, const TextStyle& base);
/// Draws `text` with its lines aligned per `base` around `pos` (as Renderer::DrawText aligns one
/// line); runs on a line share a baseline. Returns the extent.
glm::vec2 DrawRichText(Renderer& renderer, const RichText& text, glm::vec2 pos, const TextStyle& base,
                       const RichSpriteDrawer& drawSprite = {});

}  // namespace engine
