/*
 * Turns markup into a flat list of styled runs, then measures or draws those runs as aligned
 * lines. Parsing resolves the nested size and colour tags at once, so each run carries its final
 * style and layout needs no stack. Measuring and drawing share one layout pass, which is why both
 * return the same extent for the same input. The tag stacks and the layout buffers are
 * thread-local and reused, so a parse must finish before another starts on that thread, while
 * layouts may nest.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace engine {
namespace {

struct State {
  float sizeScale = 1.0f;
  std::optional<Color> color;
};

// Turns "150%" into 1.5. The copy gives strtof the terminator it needs, and the end check refuses
// trailing characters such as "15x%". Writing the test as !(f >= 0) also refuses NaN, and the
// upper bound refuses infinity.
std::optional<float> ParsePercent(std::string_view v) {
  if (v.size() < 2 || v.back() != '%') return std::nullopt;
  std::string digits(v.substr(0, v.size() - 1));
  char* end = nullptr;
  float f = std::strtof(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size() || !(f >= 0.0f) || f > 10000.0f) return std::nullopt;
  return f / 100.0f;
}

// Accepts '#' with exactly six or eight digits, so the value fits 32 bits; eight digits set the
// second argument of Color::Hex. "#0000ff" accumulates to 255.
std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  uint32_t n = 0;
  for (char c : v.substr(1)) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    n = n * 16 + static_cast<uint32_t>(d);
  }
  return Color::Hex(n, v.size() == 9);
}

// Six digits at most keep the result within 999999, clear of int overflow. Signs are refused, so a
// parsed index cannot equal the -1 that marks runs without a sprite.
std::optional<int> ParseIndex(std::string_view v) {
  if (v.empty() || v.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Parses into a RichText in place: the runs it already holds are written over, so that text
// parsed again into the same object (a label whose value changes) keeps their buffers and
// allocates nothing once it has held text of that shape. The style stacks are kept per thread.
class Parser {
 public:
  // Tags left open by an earlier parse stay on the shared stacks, so they are emptied here or
  // their style would leak into this text.
  explicit Parser(RichText& out) : out_(out) {
    sizes_.clear();
    colors_.clear();
  }
  void Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        Break();
        ++i;
        continue;
      }
      if (c == '<') {
        size_t close = s.find('>', i + 1);
        // When the tag is refused, just the '<' becomes text and scanning resumes at the next
        // character, so a real tag further in is still found: "a<b<br>" yields "a<b" and a break.
        if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      Append(c);
      ++i;
    }
    // Drops runs left over from a longer text parsed into the same object earlier.
    out_.runs.resize(used_);
  }

 private:
  // True when `tag` is markup (and applied); false leaves it as literal text.
  bool Tag(std::string_view tag) {
    auto value = [&](std::string_view key) -> std::optional<std::string_view> {
      // The length test comes first because it guards the read of the character after the key.
      if (tag.size() > key.size() && tag.substr(0, key.size()) == key && tag[key.size()] == '=')
        return tag.substr(key.size() + 1);
      return std::nullopt;
    };
    if (tag == "br" || tag == "br/" || tag == "br /") {
      Break();
      return true;
    }
    if (tag == "/size") {
      // A closing tag with nothing open is consumed without effect instead of showing as text.
      if (!sizes_.empty()) sizes_.pop_back();
      return true;
    }
    if (tag == "/color") {
      if (!colors_.empty()) colors_.pop_back();
      return true;
    }
    if (auto v = value("size")) {
      auto pct = ParsePercent(*v);
      if (!pct) return false;
      sizes_.push_back(*pct);
      return true;
    }
    if (auto v = value("color")) {
      auto col = ParseHexColor(*v);
      if (!col) return false;
      colors_.push_back(*col);
      return true;
    }
    if (auto v = value("sprite")) {
      auto idx = ParseIndex(*v);
      if (!idx) return false;
      NewRun(RichRun::Kind::Sprite).sprite = *idx;
      return true;
    }
    return false;
  }

  // The innermost size replaces the outer ones and is not multiplied by them: 50% inside 200%
  // gives 0.5.
  float sizeScale() const { return sizes_.empty() ? 1.0f : sizes_.back(); }
  std::optional<Color> color() const {
    if (colors_.empty()) return std::nullopt;
    return colors_.back();
  }

  // The next run in the current style, reusing one the text held before.
  RichRun& NewRun(RichRun::Kind kind) {
    if (used_ == out_.runs.size()) out_.runs.emplace_back();
    RichRun& r = out_.runs[used_++];
    r.kind = kind;
    r.text.clear();
    r.sizeScale = sizeScale();
    r.color = color();
    r.sprite = -1;
    return r;
  }

  void Append(char c) {
    if (used_ > 0) {
      RichRun& last = out_.runs[used_ - 1];
      // Compares styles, not tags, so a tag pair with no effect does not split the text. Bytes are
      // copied one at a time, which leaves UTF-8 intact because '<' and '\n' never occur inside a
      // multi-byte character.
      if (last.kind == RichRun::Kind::Text && last.sizeScale == sizeScale() && last.color == color()) {
        last.text.push_back(c);
        return;
      }
    }
    NewRun(RichRun::Kind::Text).text.push_back(c);
  }

  void Break() { NewRun(RichRun::Kind::LineBreak); }

  RichText& out_;
  size_t used_ = 0;
  static thread_local std::vector<float> sizes_;
  static thread_local std::vector<Color> colors_;
};
thread_local std::vector<float> Parser::sizes_;
thread_local std::vector<Color> Parser::colors_;

struct Item {
  // Points into the RichText being laid out, which must stay unchanged while the layout is in use.
  const RichRun* run;
  glm::vec2 extent;
  float size;
};
struct Line {
  // A half-open range of indices into Layout::items; equal values mean an empty line.
  size_t begin = 0, end = 0;  // its items
  glm::vec2 extent{0.0f};
};
struct Layout {
  std::vector<Item> items;
  std::vector<Line> lines;
};

void LayOut(Renderer& r, const RichText& text, const TextStyle& base, Layout& out) {
  out.items.clear();
  // One line exists from the start, so back() is valid below and empty text still measures one
  // line high.
  out.lines.assign(1, Line{});
  // An empty line keeps the height of the base size so "<br><br>" leaves a visible gap.
  auto emptyHeight = [&](float size) { return r.MeasureText("", size, base.bold).y; };
  for (const RichRun& run : text.runs) {
    const float size = base.size * run.sizeScale;
    if (run.kind == RichRun::Kind::LineBreak) {
      // A blank line takes its height from the size in force at its break. "<br><br>" makes three
      // lines, the last one measured after the loop.
      if (out.lines.back().begin == out.lines.back().end) out.lines.back().extent.y = emptyHeight(size);
      out.lines.push_back({out.items.size(), out.items.size(), glm::vec2(0.0f)});
      continue;
    }
    // A sprite takes a square as wide and high as a text line of its size.
    glm::vec2 e =
        run.kind == RichRun::Kind::Text ? r.MeasureText(run.text, size, base.bold) : glm::vec2(emptyHeight(size));
    Line& line = out.lines.back();
    out.items.push_back({&run, e, size});
    line.end = out.items.size();
    line.extent.x += e.x;
    line.extent.y = std::max(line.extent.y, e.y);
  }
  Line& last = out.lines.back();
  if (last.begin == last.end && last.extent.y == 0.0f) last.extent.y = emptyHeight(base.size);
}

// The widest line gives the width and the heights add up: lines of 80 by 20 and 50 by 30 give 80
// by 50.
glm::vec2 Extent(const Layout& layout) {
  glm::vec2 e(0.0f);
  for (const Line& l : layout.lines) {
    e.x = std::max(e.x, l.extent.x);
    e.y += l.extent.y;
  }
  return e;
}

// Layouts are reused from call to call, so a label drawn every frame lays itself out without
// allocating; a call made while one is in use (a sprite drawer that draws text) takes the next.
class LayoutLease {
 public:
  LayoutLease() {
    // The pool grows to the deepest nesting reached. It is a deque because adding at the end
    // leaves the outer leases' layouts where they are; a vector could move them.
    if (depth_ == pool_.size()) pool_.emplace_back();
    layout_ = &pool_[depth_++];
  }
  // Slots are handed back by count alone, so leases must end in reverse order of creation; a copy
  // would lower the depth twice.
  ~LayoutLease() { --depth_; }
  LayoutLease(const LayoutLease&) = delete;
  LayoutLease& operator=(const LayoutLease&) = delete;
  Layout& operator*() { return *layout_; }

 private:
  static thread_local std::deque<Layout> pool_;
  static thread_local size_t depth_;
  Layout* layout_;
};
thread_local std::deque<Layout> LayoutLease::pool_;
thread_local size_t LayoutLease::depth_ = 0;

}  // namespace

RichText RichText::Parse(std::string_view markup) {
  RichText text;
  Parse(markup, text);
  return text;
}

// The markup must not view text held by the runs of out, since those are overwritten during the
// parse.
void RichText::Parse(std::string_view markup, RichText& out) { Parser(out).Run(markup); }

std::string RichText::PlainText() const {
  std::string s;
  for (const RichRun& r : runs) {
    if (r.kind == RichRun::Kind::Text) s += r.text;
    // Sprites contribute nothing, so "a<sprite=2>b" becomes "ab".
    if (r.kind == RichRun::Kind::LineBreak) s += '\n';
  }
  return s;
}

glm::vec2 MeasureRichText(Renderer& renderer, const RichText& text, const TextStyle& base) {
  LayoutLease layout;
  LayOut(renderer, text, base, *layout);
  return Extent(*layout);
}

glm::vec2 DrawRichText(Renderer& renderer, const RichText& text, glm::vec2 pos, const TextStyle& base,
                       const RichSpriteDrawer& drawSprite) {
  LayoutLease lease;
  const Layout& layout = *lease;
  LayOut(renderer, text, base, *lease);
  const glm::vec2 total = Extent(layout);
  // Vertical alignment moves the whole block, horizontal alignment each line on its own. A block
  // 50 high, centred at y 100, starts at 75.
  float y = pos.y - (base.valign == TextVAlign::Middle   ? total.y * 0.5f
                     : base.valign == TextVAlign::Bottom ? total.y
                                                         : 0.0f);
  for (const Line& line : layout.lines) {
    float x = pos.x - (base.align == TextAlign::Center  ? line.extent.x * 0.5f
                       : base.align == TextAlign::Right ? line.extent.x
                                                        : 0.0f);
    const float bottom = y + line.extent.y;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = layout.items[i];
      const Color color =
          it.run->color.value_or(base.color).WithAlpha(it.run->color.value_or(base.color).a * base.color.a);
      const glm::vec2 at(x, bottom - it.extent.y);
      if (it.run->kind == RichRun::Kind::Text) {
        // Alignment is already worked into the position, so each piece is drawn from its top left
        // corner.
        TextStyle st{it.size,         color,     TextAlign::Left,
                     TextVAlign::Top, base.bold, base.outline.WithAlpha(base.outline.a * base.color.a)};
        renderer.DrawText(it.run->text, at, st);
      } else {
        Rect box{at.x, at.y, it.extent.x, it.extent.y};
        if (drawSprite) {
          // The drawer may itself lay out rich text; the lease held here keeps this layout from
          // being reused meanwhile.
          drawSprite(renderer, it.run->sprite, box, color);
        } else {
          renderer.DrawSprite("sprite" + std::to_string(it.run->sprite), box, color);
        }
      }
      x += it.extent.x;
    }
    y = bottom;
  }
  return total;
}

}  // namespace engine
