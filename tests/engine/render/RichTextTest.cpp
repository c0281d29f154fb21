#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"

using namespace engine;

namespace {

// A compact picture of the runs: text as is, "|" for a break, "[N]" for a sprite, "{s=1.5}" /
// "{c=RRGGBB}" when a run's size or colour differs from the base.
std::string Describe(const RichText& t) {
  std::string s;
  for (const RichRun& r : t.runs) {
    std::string style;
    if (r.sizeScale != 1.0f) style += "s=" + std::to_string(static_cast<int>(std::lround(r.sizeScale * 100))) + "%";
    if (r.color) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<int>(std::lround(r.color->r * 255)),
                    static_cast<int>(std::lround(r.color->g * 255)), static_cast<int>(std::lround(r.color->b * 255)));
      style += (style.empty() ? "c=" : ",c=") + std::string(hex);
    }
    if (!style.empty()) s += "{" + style + "}";
    switch (r.kind) {
      case RichRun::Kind::Text: s += r.text; break;
      case RichRun::Kind::LineBreak: s += "|"; break;
      case RichRun::Kind::Sprite: s += "[" + std::to_string(r.sprite) + "]"; break;
    }
  }
  return s;
}

struct ParseCase {
  const char* markup;
  const char* runs;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.markup << '"'; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Runs) { EXPECT_EQ(Describe(RichText::Parse(GetParam().markup)), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(ParseCase{"plain", "plain"}, ParseCase{"", ""},
                      ParseCase{"1.5K<size=60%>/s</size>", "1.5K{s=60%}/s"},
                      ParseCase{"<color=#FF0000>red</color> back", "{c=FF0000}red back"},
                      ParseCase{"a<br>b\nc", "a|b|c"}, ParseCase{"<sprite=0>120", "[0]120"},
                      // Tags nest, and the inner one wins until it closes.
                      ParseCase{"<size=200%><color=#00ff00>x</color>y</size>z", "{s=200%,c=00FF00}x{s=200%}yz"},
                      // The size of a sprite follows the text around it.
                      ParseCase{"<size=50%><sprite=3></size>", "{s=50%}[3]"},
                      // A stray close is dropped; a tag left open runs to the end.
                      ParseCase{"a</color>b<size=80%>c", "ab{s=80%}c"},
                      // Anything not in the subset stays as written.
                      ParseCase{"<b>x</b> 1<2 <size=big>", "<b>x</b> 1<2 <size=big>"},
                      ParseCase{"<color=red>x", "<color=red>x"}, ParseCase{"<sprite=-1>", "<sprite=-1>"},
                      ParseCase{"a < b > c", "a < b > c"}, ParseCase{"<color=#12345>", "<color=#12345>"}));

// A label parses its new text into the runs of its old one: the result is a fresh parse's,
// whatever the runs held before (more or fewer, other kinds, other styles).
TEST(RichText, ParsingIntoUsedRunsGivesAFreshParse) {
  const std::vector<const char*> texts = {"12.5<size=70%>K",
                                          "<color=#FF0000>a<br><sprite=2>b</color>",
                                          "x",
                                          "",
                                          "<size=50%><sprite=3></size>tail\n\nend",
                                          "1.5K<size=60%>/s</size>"};
  RichText reused;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < texts.size(); ++i) {
      const char* markup = texts[round == 0 ? i : texts.size() - 1 - i];
      RichText::Parse(markup, reused);
      EXPECT_EQ(reused.runs, RichText::Parse(markup).runs) << markup;
    }
}

TEST(RichText, PlainTextAndAlpha) {
  RichText t = RichText::Parse("<color=#FF000080>half</color><br><sprite=1>x");
  EXPECT_EQ(t.PlainText(), "half\nx");
  ASSERT_TRUE(t.runs[0].color);
  EXPECT_NEAR(t.runs[0].color->a, 128 / 255.0f, 1e-6);
}

TEST(RichText, LayoutStacksLinesAndAlignsEach) {
  NullRenderer r;
  r.SetRecording(true);
  r.BeginFrame(Color::Black());
  const TextStyle base{20, Color::White(), TextAlign::Center, TextVAlign::Middle, true};
  const RichText t = RichText::Parse("abcd<br><size=200%>ab</size><br><br>z");
  const glm::vec2 line1 = r.MeasureText("abcd", 20), line2 = r.MeasureText("ab", 40), empty = r.MeasureText("", 20);
  const glm::vec2 extent = MeasureRichText(r, t, base);
  EXPECT_FLOAT_EQ(extent.x, std::max(line1.x, line2.x));
  EXPECT_FLOAT_EQ(extent.y, line1.y + line2.y + empty.y + line1.y);  // the empty line keeps its height

  EXPECT_EQ(DrawRichText(r, t, {100, 100}, base), extent);
  ASSERT_EQ(r.calls().size(), 3u);
  const float top = 100 - extent.y / 2;
  EXPECT_FLOAT_EQ(r.calls()[0].at.x, 100 - line1.x / 2);
  EXPECT_FLOAT_EQ(r.calls()[0].at.y, top);
  EXPECT_FLOAT_EQ(r.calls()[1].at.x, 100 - line2.x / 2);
  EXPECT_FLOAT_EQ(r.calls()[1].at.y, top + line1.y);
  EXPECT_FLOAT_EQ(r.calls()[2].at.y, top + line1.y + line2.y + empty.y);
}

TEST(RichText, SmallerRunsSitOnTheLinesBottomAndSpritesAreSquares) {
  NullRenderer r;
  r.SetRecording(true);
  r.BeginFrame(Color::Black());
  const RichText t = RichText::Parse("<sprite=2>9<size=50%>K</size>");
  std::vector<Rect> sprites;
  DrawRichText(r, t, {0, 0}, TextStyle{40, Color::White()}, [&](Renderer&, int index, Rect box, Color) {
    EXPECT_EQ(index, 2);
    sprites.push_back(box);
  });
  const float lineH = r.MeasureText("", 40).y;
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0], (Rect{0, 0, lineH, lineH}));
  ASSERT_EQ(r.calls().size(), 2u);
  EXPECT_FLOAT_EQ(r.calls()[0].at.x, lineH);
  EXPECT_FLOAT_EQ(r.calls()[1].at.y, lineH - r.MeasureText("", 20).y);
}

}  // namespace
