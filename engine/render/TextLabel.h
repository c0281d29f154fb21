#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/render/Visual.h"

namespace engine {

/// Text standing in the world on its object (the stand-in for the 3D text-mesh component),
/// centred on the object by default. `fontSize` is in world units; the text accepts the rich
/// subset of RichText.
class TextLabel final : public Visual {
 public:
  const std::string& text() const { return text_; }
  /// Sets and parses the markup (only when it changed), into the storage of the text before.
  void SetText(std::string_view text);

  float fontSize = 0.5f;
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  TextVAlign verticalAlignment = TextVAlign::Middle;
  bool bold = true;
  /// A dark rim around the glyphs (clear: none).
  Color outline = Color::Clear();
  /// Moves the label into safeArea when it would stand partly outside it (a value at a wall),
  /// and shrinks it when it is wider than `maxScreenShare` of the area; a label whose object is
  /// on the screen below the area is not drawn.
  bool keepOnScreen = false;
  float maxScreenShare = 0.45f;
  /// With keepOnScreen: the tallest a line may stand, as a share of the area's height (0: no
  /// cap), so a label on a growing object stops growing at a readable size.
  float maxHeightShare = 0.0f;
  /// Drawn level on the screen whatever its object's turn (a value on a spinning ball, a
  /// pop-up born turned), at its object's place and scale.
  bool upright = false;
  /// Not drawn while most of it would lie under another such label drawn before it in the same
  /// frame (pop-ups born in a crowd: the older ones show, the newer wait their turn or fade).
  bool givesWay = false;
  /// Where labels that keep on screen may stand, in renderer pixels (top-left origin), given the
  /// output size; unset is the whole output. Process-wide; the game leaves out its top bar.
  static std::function<Rect(glm::vec2 output)> safeArea;

  /// Sprite names of `<sprite=N>` by index; an unknown index draws the placeholder "sprite<N>".
  std::vector<std::string> sprites;

  /// The parsed text.
  const RichText& richText() const { return parsed_; }
  void Draw(Renderer& renderer) override;
  /// An estimate from the text's length that errs on the large side (no font is measured).
  bool LocalBounds(Rect& box) const override;

 private:
  std::string text_;
  RichText parsed_;
  // The widest line and the height of all lines, in font sizes.
  glm::vec2 extentEm_{0, 0};
};

}  // namespace engine
