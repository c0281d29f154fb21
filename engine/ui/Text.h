#pragma once
#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A label in a UI rectangle. With `richText` the text may carry the markup of RichText
/// (`<size=N%>`, `<color=#RRGGBB>`, `<br>`, `<sprite=N>`); `<sprite=N>` draws sprites[N] when
/// that name exists. Lines break where the text says so and, with `wordWrap`, between words
/// that would pass the rectangle's width. Text is not a ray target unless asked (labels on
/// buttons must not steal the button's touches). Main thread only.
class Text final : public Graphic {
 public:
  enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  Text() { raycastTarget = false; }

  /// Font size in canvas units.
  float fontSize = 48.0f;
  bool bold = true;
  bool richText = true;
  bool wordWrap = false;
  /// A text wider than its rectangle is drawn smaller until it fits (never larger than fontSize).
  bool shrinkToFit = false;
  /// A dark rim around the glyphs (clear: none).
  Color outline = Color::Clear();
  Alignment alignment = Alignment::Center;
  /// Sprite names for `<sprite=N>`.
  std::vector<std::string> sprites;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  /// The parsed form of text() (plain text as runs split at each '\n' when `richText` is off).
  const RichText& parsed() const;

  void Draw(Renderer& renderer, const GraphicDraw& at) const override;

  /// `text` with line breaks added between words so that no line is wider than `width` pixels
  /// at `size` (a single word wider than that keeps a line of its own).
  static RichText Wrap(Renderer& renderer, const RichText& text, float size, bool bold, float width);

 private:
  std::string text_;
  mutable RichText parsed_;
  mutable bool parsedRich_ = true;
  mutable bool dirty_ = true;
  // The wrapped lines of the last draw, kept while the text, size and width stay the same.
  mutable RichText wrapped_;
  mutable bool wrapValid_ = false;
  mutable float wrapSize_ = 0, wrapWidth_ = 0;
  mutable bool wrapBold_ = true;
  mutable const Renderer* wrapRenderer_ = nullptr;
};

}  // namespace engine
