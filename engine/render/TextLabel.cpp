#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::function<Rect(glm::vec2)> TextLabel::safeArea;
namespace {
const StaticReset kResetSafeArea([] { TextLabel::safeArea = {}; });
}

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  RichText::Parse(text_, parsed_);
  // Wider than any glyph of the bold face but the widest capitals, taller than a line.
  constexpr float kEmPerChar = 0.85f, kLineEm = 1.3f;
  extentEm_ = {0, 0};
  float line = 0, lineH = 0;
  auto endLine = [&] {
    extentEm_.x = std::max(extentEm_.x, line);
    extentEm_.y += std::max(lineH, kLineEm);
    line = lineH = 0;
  };
  for (const RichRun& run : parsed_.runs) {
    if (run.kind == RichRun::Kind::LineBreak) {
      endLine();
      continue;
    }
    size_t chars = 1;  // a sprite is about a square
    if (run.kind == RichRun::Kind::Text)
      chars = static_cast<size_t>(std::count_if(run.text.begin(), run.text.end(),
                                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    line += static_cast<float>(chars) * kEmPerChar * run.sizeScale;
    lineH = std::max(lineH, kLineEm * run.sizeScale);
  }
  endLine();
}

bool TextLabel::LocalBounds(Rect& box) const {
  if (parsed_.runs.empty()) return false;
  const glm::vec2 size = extentEm_ * std::fabs(fontSize);
  const float ax = alignment == TextAlign::Center ? 0.5f : alignment == TextAlign::Right ? 1.0f : 0.0f;
  // Local y points up and lines run down from the anchor: a top-aligned label hangs below it.
  const float ay = verticalAlignment == TextVAlign::Middle   ? 0.5f
                   : verticalAlignment == TextVAlign::Bottom ? 0.0f
                                                             : 1.0f;
  box = {-size.x * ax, -size.y * ay, size.x, size.y};
  return true;
}

void TextLabel::Draw(Renderer& r) {
  if (parsed_.runs.empty() || color.a <= 0.0f) return;
  if (upright) {
    // Straight into screen pixels at the anchor, keeping only the scale.
    const glm::vec2 anchor = r.ToScreen({0, 0});
    const float k = r.transformScale();
    r.ResetTransform();
    r.Translate(anchor);
    r.Scale({k, k});
  } else {
    // The world's y axis points up; text is laid out downwards, so unflip it here.
    r.Scale({1.0f, -1.0f});
  }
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
  Rect box{};  // on the screen, where known
  if (keepOnScreen || givesWay) {
    // In screen pixels: the label's box, then the shift (and shrink) that brings it inside.
    const glm::vec2 out = r.outputSize();
    const Rect area = keepOnScreen && safeArea ? safeArea(out) : Rect{0, 0, out.x, out.y};
    const float k = std::max(r.transformScale(), 1e-6f);
    glm::vec2 size = MeasureRichText(r, parsed_, style) * k;
    const float widest = area.w * maxScreenShare;
    if (keepOnScreen && size.x > widest && size.x > 0) {
      const float shrink = widest / size.x;
      style.size *= shrink;
      size *= shrink;
    }
    const float tallest = area.h * maxHeightShare;
    if (keepOnScreen && tallest > 0 && size.y > tallest) {
      const float shrink = tallest / size.y;
      style.size *= shrink;
      size *= shrink;
    }
    const float ax = alignment == TextAlign::Center ? 0.5f : alignment == TextAlign::Right ? 1.0f : 0.0f;
    const float ay = verticalAlignment == TextVAlign::Middle   ? 0.5f
                     : verticalAlignment == TextVAlign::Bottom ? 1.0f
                                                               : 0.0f;
    const glm::vec2 anchor = r.ToScreen({0, 0});
    // Only a label whose object is on the screen is brought in: one off it stays off.
    const bool onScreen = anchor.x >= 0 && anchor.y >= 0 && anchor.x <= out.x && anchor.y <= out.y;
    const glm::vec2 tl = anchor - glm::vec2(size.x * ax, size.y * ay);
    const glm::vec2 fixed(std::clamp(tl.x, area.x, std::max(area.x, area.x + area.w - size.x)),
                          std::clamp(tl.y, area.y, std::max(area.y, area.y + area.h - size.y)));
    // A value that has passed the area's foot (a ball gone by the collector, under the bottom
    // controls) is not shown there.
    if (keepOnScreen && onScreen && anchor.y > area.y + area.h) return;
    const bool moves = keepOnScreen && onScreen && fixed != tl;
    if (moves) {
      // Back into the label's frame (upright labels: the scale is uniform, y already unflipped).
      r.Translate((fixed - tl) / k);
    }
    box = {moves ? fixed.x : tl.x, moves ? fixed.y : tl.y, size.x, size.y};
  }
  if (givesWay) {
    // A quarter hidden under one drawn before it this frame: not drawn (it fades soon anyway).
    std::vector<Rect>& taken = Engine::Current().GetSystem<RenderSystem>().givenWayBoxes();
    for (const Rect& t : taken) {
      const float w = std::min(box.x + box.w, t.x + t.w) - std::max(box.x, t.x);
      const float h = std::min(box.y + box.h, t.y + t.h) - std::max(box.y, t.y);
      if (w > 0 && h > 0 && w * h > 0.25f * box.w * box.h) return;
    }
    taken.push_back(box);
  }
  DrawRichText(r, parsed_, {0.0f, 0.0f}, style, drawSprite);
}

}  // namespace engine
