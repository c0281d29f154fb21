#include "engine/render/TextLabel.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {

std::function<Rect(glm::vec2)> TextLabel::safeArea;
namespace {
const StaticReset kResetSafeArea([] { TextLabel::safeArea = {}; });
}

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
  // Dark text gets a light rim: the rim is there to part the text from what lies behind it.
  Color rim = outline;
  if (rim.a > 0.0f && color.r * 0.3f + color.g * 0.59f + color.b * 0.11f < 0.4f) rim = Color(1, 1, 1, outline.a * 0.8f);
  TextStyle style{fontSize, color, alignment, verticalAlignment, bold, rim};
  const glm::vec2 out = r.outputSize();
  const glm::vec2 anchor = r.ToScreen({0, 0});
  // Only a label whose point is in view is brought inside: one of an object off the screen (another
  // board, another stage) would otherwise be pulled onto this view.
  const bool inView = anchor.x >= 0 && anchor.y >= 0 && anchor.x <= out.x && anchor.y <= out.y;
  if (keepOnScreen && inView) {
    // In screen pixels: the label's box, then the shift (and shrink) that brings it inside.
    const Rect area = safeArea ? safeArea(out) : Rect{0, 0, out.x, out.y};
    const float k = std::max(r.transformScale(), 1e-6f);
    glm::vec2 size = MeasureRichText(r, parsed_, style) * k;
    const float widest = area.w * maxScreenShare;
    if (size.x > widest && size.x > 0) {
      const float shrink = widest / size.x;
      style.size *= shrink;
      size *= shrink;
    }
    const float ax = alignment == TextAlign::Center ? 0.5f : alignment == TextAlign::Right ? 1.0f : 0.0f;
    const float ay = verticalAlignment == TextVAlign::Middle ? 0.5f : verticalAlignment == TextVAlign::Bottom ? 1.0f : 0.0f;
    const glm::vec2 tl = anchor - glm::vec2(size.x * ax, size.y * ay);
    const glm::vec2 fixed(std::clamp(tl.x, area.x, std::max(area.x, area.x + area.w - size.x)),
                          std::clamp(tl.y, area.y, std::max(area.y, area.y + area.h - size.y)));
    if (fixed != tl) {
      // Back into the label's frame (upright labels: the scale is uniform, y already unflipped).
      r.Translate((fixed - tl) / k);
    }
  }
  DrawRichText(r, parsed_, {0.0f, 0.0f}, style, drawSprite);
}

}  // namespace engine
