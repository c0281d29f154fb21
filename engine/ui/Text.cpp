#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

const RichText& Text::parsed() const {
  if (dirty_ || parsedRich_ != richText) {
    if (richText) {
      parsed_ = RichText::Parse(text_);
    } else {
      parsed_.runs.clear();
      RichRun run;
      run.text = text_;
      parsed_.runs.push_back(std::move(run));
    }
    parsedRich_ = richText;
    dirty_ = false;
  }
  return parsed_;
}

void Text::Draw(Renderer& renderer, const GraphicDraw& at) const {
  const Color c = DrawColor(at.alpha);
  if (c.a <= 0.0f || text_.empty()) return;
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  TextStyle style;
  style.size = fontSize * at.unitScale;
  style.color = c;
  style.bold = bold;
  style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  style.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
  const Rect& r = at.rect;
  const glm::vec2 pos(r.x + r.w * 0.5f * static_cast<float>(column), r.y + r.h * 0.5f * static_cast<float>(row));
  RichSpriteDrawer drawSprite;
  if (!sprites.empty()) {
    drawSprite = [this](Renderer& out, int index, Rect box, Color tint) {
      const bool known = index >= 0 && static_cast<size_t>(index) < sprites.size();
      out.DrawSprite(known ? sprites[static_cast<size_t>(index)] : "sprite" + std::to_string(index), box, tint);
    };
  }
  DrawRichText(renderer, parsed(), pos, style, drawSprite);
}

}  // namespace engine
