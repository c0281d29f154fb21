#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

using namespace engine;

// The null renderer measures 6.2 px per character at size 10 (bold), so widths are exact.
TEST(TextWrap, BreaksBetweenWordsThatPassTheWidth) {
  struct Case {
    const char* markup;
    float width;
    const char* lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 50, "aaa bbb\nccc"},
      {"aaa bbb ccc", 500, "aaa bbb ccc"},
      {"aaaaaaaaaaaa bb", 30, "aaaaaaaaaaaa\nbb"},  // a word wider than the line keeps its own
      {"aaa<br>bbb ccc", 50, "aaa\nbbb ccc"},       // a given break starts the count again
      {"aaa <size=50%>bbbbbb bb", 40, "aaa\nbbbbbb bb"},
      {"aaaaaa<sprite=0>", 40, "aaaaaa\n"},  // the sprite moves to the next line
      {"", 10, ""},
  };
  NullRenderer r;
  for (const Case& c : cases)
    EXPECT_EQ(Text::Wrap(r, RichText::Parse(c.markup), 10, true, c.width).PlainText(), c.lines) << c.markup;

  const RichText styled = Text::Wrap(r, RichText::Parse("aaa <color=#FF0000>bbb</color>"), 10, true, 30);
  ASSERT_EQ(styled.runs.size(), 3u);
  EXPECT_EQ(styled.runs[2].color, Color(1, 0, 0, 1)) << "a wrapped run keeps its colour";
}
