#include "engine/render/TextLabel.h"

namespace engine {

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parsed_ = RichText::Parse(text_);
}

void TextLabel::Draw(Renderer& r) {
  if (parsed_.runs.empty() || color.a <= 0.0f) return;
  // The world's y axis points up; text is laid out downwards, so unflip it here.
  r.Scale({1.0f, -1.0f});
  RichSpriteDrawer drawSprite;
  if (!sprites.empty()) {
    drawSprite = [this](Renderer& out, int index, Rect box, Color tint) {
      const bool known = index >= 0 && static_cast<size_t>(index) < sprites.size();
      out.DrawSprite(known ? sprites[static_cast<size_t>(index)] : "sprite" + std::to_string(index), box, tint);
    };
  }
  DrawRichText(r, parsed_, {0.0f, 0.0f}, TextStyle{fontSize, color, alignment, verticalAlignment, bold}, drawSprite);
}

}  // namespace engine
