/*
 * Keeps a label's string, splits it into runs and draws them inside a rectangle. SetText only
 * marks the string as changed; parsed() rebuilds the runs on the next read, and Draw works out the
 * style, then draws the runs as they are or sends them through Wrap first. Runs and wrapped lines
 * are cached in mutable members, so a const draw can refill them when their inputs change.
 */
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Fills lines greedily: lineWidth is the space used so far, and a piece that would pass `width`
// starts a new line. At width 100, with 70 used, a word of 40 makes 110 and breaks. An empty line
// never breaks, so a word wider than the limit gets no blank line before it.
RichText Text::Wrap(Renderer& renderer, const RichText& text, float size, bool bold, float width) {
  RichText out;
  float lineWidth = 0.0f;
  auto lineBreak = [&] {
    if (!out.runs.empty() && out.runs.back().kind == RichRun::Kind::Text) {
      std::string& t = out.runs.back().text;  // spaces at a line's end would skew its alignment
      // For a run of spaces only, find_last_not_of returns npos; npos + 1 wraps to 0 and the whole
      // run is emptied.
      t.erase(t.find_last_not_of(' ') + 1);
    }
    RichRun br;
    br.kind = RichRun::Kind::LineBreak;
    out.runs.push_back(std::move(br));
    lineWidth = 0.0f;
  };
  for (const RichRun& run : text.runs) {
    const float runSize = size * run.sizeScale;
    if (run.kind == RichRun::Kind::LineBreak) {
      out.runs.push_back(run);
      lineWidth = 0.0f;
      continue;
    }
    if (run.kind == RichRun::Kind::Sprite) {
      const float w = renderer.MeasureText("", runSize, bold).y;  // sprites are square
      if (lineWidth > 0.0f && lineWidth + w > width) lineBreak();
      out.runs.push_back(run);
      lineWidth += w;
      continue;
    }
    // Words with their trailing spaces; a word that does not fit moves to a new line.
    size_t i = 0;
    while (i < run.text.size()) {
      size_t wordEnd = run.text.find(' ', i);
      if (wordEnd == std::string::npos) wordEnd = run.text.size();
      size_t tokenEnd = run.text.find_first_not_of(' ', wordEnd);
      if (tokenEnd == std::string::npos) tokenEnd = run.text.size();
      const std::string_view word(run.text.data() + i, wordEnd - i);
      const std::string_view token(run.text.data() + i, tokenEnd - i);
      const float wordWidth = renderer.MeasureText(word, runSize, bold).x;
      // The word is tested without its trailing spaces, so those may hang past the edge.
      if (lineWidth > 0.0f && wordWidth > 0.0f && lineWidth + wordWidth > width) lineBreak();
      if (out.runs.empty() || out.runs.back().kind != RichRun::Kind::Text ||
          out.runs.back().sizeScale != run.sizeScale || out.runs.back().color != run.color) {
        RichRun piece = run;
        piece.text.clear();
        out.runs.push_back(std::move(piece));
      }
      out.runs.back().text.append(token);
      lineWidth += renderer.MeasureText(token, runSize, bold).x;
      i = tokenEnd;
    }
  }
  return out;
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
  // Needed besides dirty_: a caller may read parsed() before the next Draw, which clears dirty_
  // and would leave the old lines in use.
  wrapValid_ = false;
}

const RichText& Text::parsed() const {
  if (dirty_ || parsedRich_ != richText) {
    if (richText) {
      RichText::Parse(text_, parsed_);
    } else {
      // Plain text still breaks lines where it says so, as rich text does.
      parsed_.runs.clear();
      // "a\nb" gives a run, a break and a run; an empty string still gives one empty run.
      for (size_t start = 0;;) {
        const size_t end = text_.find('\n', start);
        RichRun run;
        run.text = text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        parsed_.runs.push_back(std::move(run));
        if (end == std::string::npos) break;
        RichRun br;
        br.kind = RichRun::Kind::LineBreak;
        parsed_.runs.push_back(std::move(br));
        start = end + 1;
      }
    }
    parsedRich_ = richText;
    dirty_ = false;
  }
  return parsed_;
}

void Text::Draw(Renderer& renderer, const GraphicDraw& at) const {
  const Color c = DrawColor(at.alpha);
  if (c.a <= 0.0f || text_.empty()) return;
  // Alignment lists its values row by row, three to a row: Right is 5, so column 2 and row 1.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  TextStyle style;
  style.size = fontSize * at.unitScale;
  style.color = c;
  style.bold = bold;
  style.outline = outline.WithAlpha(outline.a * c.a);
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
  if (shrinkToFit && !wordWrap && r.w > 0) {
    const float w = MeasureRichText(renderer, parsed(), style).x;
    // A text 400 wide in a rectangle of 300 is drawn at 0.75 of its size.
    if (w > r.w) style.size *= r.w / w;
  }
  if (wordWrap) {
    // Read before parsed() is called, because that call resets both values compared here.
    const bool reparsed = dirty_ || parsedRich_ != richText;
    const RichText& lines = parsed();
    if (reparsed || !wrapValid_ || wrapSize_ != style.size || wrapWidth_ != r.w || wrapBold_ != bold ||
        wrapRenderer_ != &renderer) {
      wrapped_ = Wrap(renderer, lines, style.size, bold, r.w);
      wrapValid_ = true;
      wrapSize_ = style.size;
      wrapWidth_ = r.w;
      wrapBold_ = bold;
      wrapRenderer_ = &renderer;
    }
    DrawRichText(renderer, wrapped_, pos, style, drawSprite);
  } else DrawRichText(renderer, parsed(), pos, style, drawSprite);
}

}  // namespace engine
