/*
 * Types and taps into an input field and a dropdown through the engine's input queue, then checks
 * text, focus and events. The fixture builds one field with a label and a hint; Tap and Type queue
 * input and run the frames that deliver it. Text is UTF-8, so limits and backspace are checked in
 * characters, not bytes. The last test needs no field: it checks that plain text splits at line
 * breaks and leaves markup as letters.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

class InputFieldTest : public UiTest {
 protected:
  Canvas* canvas = MakeCanvas();
  Image* box = MakeImage("field", canvas, {100, 100}, {600, 200});
  Text* label = nullptr;
  Text* hint = nullptr;
  // Has to stay the last of these members: Build uses box and fills label and hint, whose nullptr
  // initialisers would wipe the pointers again if they ran after it.
  InputField* field = Build();

  InputField* Build() {
    auto* f = box->gameObject().AddComponent<InputField>();
    RectTransform* rt = CreateUIObject("Text", &box->transform());
    rt->Stretch();
    label = rt->gameObject().AddComponent<Text>();
    RectTransform* ht = CreateUIObject("Hint", &box->transform());
    ht->Stretch();
    hint = ht->gameObject().AddComponent<Text>();
    f->textComponent = label;
    f->placeholder = hint;
    return f;
  }
  void Tap(Vec2 at) {
    Input::QueuePointer(at, true);
    Input::QueuePointer(at, false);
    Step(2);
  }
  void Type(std::string_view text) {
    Input::QueueText(text);
    Step();
  }
  // The box spans x 100..700 and y 100..300, so kOn lies inside it and kOff outside.
  static constexpr Vec2 kOn{200, 150};
  static constexpr Vec2 kOff{900, 1500};
};

TEST_F(InputFieldTest, FocusTypingBackspaceAndEndOfEdit) {
  Step();
  EXPECT_FALSE(label->richText) << "typed text is never markup";
  Type("ignored");
  EXPECT_EQ(field->text(), "") << "no focus, no typing";
  EXPECT_TRUE(hint->enabled());
  Tap(kOn);
  ASSERT_TRUE(field->isFocused());
  EXPECT_FALSE(hint->enabled());
  // The last character takes two bytes; removing only one would leave broken UTF-8.
  Type("Hi <b>\xC3\xA9");
  Type("\b");
  EXPECT_EQ(field->text(), "Hi <b>") << "backspace removes one whole character";
  EXPECT_EQ(field->caretPosition(), 6);
  // A caret may follow the text while the field has focus, so only the start of the label is
  // compared.
  EXPECT_EQ(label->text().rfind("Hi <b>", 0), 0u);
  std::string ended;
  auto s = field->onEndEdit.Connect([&](const std::string& t) { ended = t; });
  Type("\n");
  EXPECT_FALSE(field->isFocused()) << "return ends a single-line edit";
  EXPECT_EQ(ended, "Hi <b>");
  EXPECT_EQ(label->text(), "Hi <b>") << "no caret without focus";
  Tap(kOn);
  Tap(kOff);
  EXPECT_FALSE(field->isFocused()) << "a press elsewhere ends the edit";
}

TEST_F(InputFieldTest, LimitControlCharactersBrokenUtf8AndLineBreaks) {
  struct Case {
    const char* what;
    InputField::LineType type;
    int limit;
    std::string typed, expected;
  };
  // In the first case the accented letter and the euro sign take five bytes but count as two
  // characters, so "cd" is what passes the limit of 4. A limit of 0 means none. The "(" after a
  // lone lead byte is valid by itself and stays.
  const Case cases[] = {
      {"limit counts characters", InputField::LineType::SingleLine, 4,
       "ab\xC3\xA9\xE2\x82\xAC"
       "cd",
       "ab\xC3\xA9\xE2\x82\xAC"},
      {"paste of many lines into one line", InputField::LineType::SingleLine, 0, "one\ttwo\x01", "onetwo"},
      {"broken bytes dropped", InputField::LineType::SingleLine, 0,
       "a\xFF\xC3(b\xED\xA0\x80"
       "c",
       "a(bc"},
      {"multi-line keeps breaks", InputField::LineType::MultiLine, 0, "l1\nl2\b3", "l1\nl3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->lineType = c.type;
    field->characterLimit = c.limit;
    // The cases share one field, so what the previous one typed has to go first.
    field->SetText("");
    field->ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(field->isFocused(), true);
  }
  field->characterLimit = 3;
  field->SetText("abcdef");
  EXPECT_EQ(field->text(), "abc") << "set text obeys the limit too";
}

TEST_F(InputFieldTest, DropdownOpensChoosesAndCloses) {
  RectTransform* listRt = CreateUIObject("List", &box->transform());
  listRt->anchorMin = {0, 0};
  listRt->anchorMax = {1, 0};
  listRt->pivot = {0.5f, 1};
  listRt->gameObject().AddComponent<Image>();
  Image* menuFace = MakeImage("menu", canvas, {100, 1400}, {600, 120});
  RectTransform* list = CreateUIObject("Items", &menuFace->transform());
  // Anchored along the bottom edge of the face with the pivot at its own top, so the list hangs
  // below.
  list->anchorMin = {0, 0};
  list->anchorMax = {1, 0};
  list->pivot = {0.5f, 1};
  menuFace->gameObject().AddComponent<Button>();
  auto* menu = menuFace->gameObject().AddComponent<Dropdown>();
  menu->list = list;
  menu->itemHeight = 100;
  menu->SetOptions({"Bug", "Crash", "Other"});
  Step();
  EXPECT_FALSE(menu->expanded());
  EXPECT_EQ(menu->value(), -1);
  int chosen = -1;
  auto s = menu->onValueChanged.Connect([&](int i) { chosen = i; });
  Tap({400, 1460});  // the menu's face
  ASSERT_TRUE(menu->expanded());
  // The second item lies 100..200 units below the face's bottom edge (y 1400).
  Tap({400, 1250});
  // The tap is 1400 - 1250 = 150 units below the edge; at 100 an item that is index 1, "Crash".
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(menu->value(), 1);
  EXPECT_FALSE(menu->expanded());
  menu->Select(7);
  EXPECT_EQ(menu->value(), 1) << "an index outside the options is ignored";
  // Three options have indices 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(menu->ItemButton(3), nullptr);
}

}  // namespace

namespace {
TEST(PlainText, BreaksLinesAtNewlinesWithoutReadingMarkup) {
  engine::testing::World world;
  engine::Text text;
  text.richText = false;
  text.SetText("a <b>\nc");
  const auto& runs = text.parsed().runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "a <b>");
  EXPECT_EQ(runs[1].kind, engine::RichRun::Kind::LineBreak);
  EXPECT_EQ(runs[2].text, "c");
}
}  // namespace
