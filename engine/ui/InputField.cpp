/*
 * Holds a UTF-8 string that is edited only at its end, and mirrors it into a label with a blinking
 * caret. Each frame a press decides focus first, then the frame's input goes through Insert, which
 * splits it into plain runs and edits. Append is the one way text gets into text_, so the string
 * stays valid UTF-8, which the code point counting and backspace rely on. Refresh derives the
 * label and placeholder from the current state.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr double kBlinkSeconds = 0.5;

/// The length of the valid UTF-8 sequence at `s[i]`, or 0 when it is not one.
size_t SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. With 0xA9 after it
  // the code point is (0x03 << 6) | 0x29 = 0xE9.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates and values past Unicode are not text.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which equals the code points only
// for valid UTF-8.
int CountCodePoints(std::string_view s) {
  int n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool UnderObject(const GameObject& target, const GameObject* hit) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &target) return true;
  return false;
}

}  // namespace

void InputField::OnCreate() { Refresh(); }
void InputField::OnStart() { Refresh(); }

int InputField::length() const { return CountCodePoints(text_); }
int InputField::caretPosition() const { return length(); }

void InputField::ActivateInputField() {
  if (focused_) return;
  focused_ = true;
  focusTime_ = Time::unscaledTime();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns at once and
  // onEndEdit is not raised twice.
  focused_ = false;
  Refresh();
  onEndEdit.Raise(text_);
}

void InputField::OnDeactivate() { DeactivateInputField(); }

void InputField::SetText(std::string_view text) {
  const std::string before = text_;
  text_.clear();
  Append(text);
  Refresh();
  if (text_ != before) onValueChanged.Raise(text_);
}

void InputField::Append(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(s, i);
    if (n == 0) {  // a broken byte: skip it, keep the rest
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool lineBreak = c == '\n' && lineType == LineType::MultiLine;
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    // The limit counts code points, not bytes; once it is reached the rest of the input is
    // dropped.
    if ((!control || lineBreak) && (characterLimit <= 0 || length() < characterLimit)) text_.append(s.substr(i, n));
    i += n;
  }
}

void InputField::Insert(std::string_view utf8) {
  const std::string before = text_;
  bool end = false;
  size_t start = 0;
  // Runs one step past the end to flush the last run. "ab\bc" typed into an empty field appends
  // "ab", removes the b, then appends "c", giving "ac". Input after a single-line return is
  // discarded.
  for (size_t i = 0; i <= utf8.size(); ++i) {
    const bool edit = i < utf8.size() && (utf8[i] == '\b' || (utf8[i] == '\n' && lineType == LineType::SingleLine));
    if (i < utf8.size() && !edit) continue;
    Append(utf8.substr(start, i - start));
    start = i + 1;
    if (i == utf8.size()) break;
    if (utf8[i] == '\n') {
      end = true;
      break;
    }
    // Backspace removes one whole code point.
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
  }
  Refresh();
  if (text_ != before) onValueChanged.Raise(text_);
  // Ends the edit last, so onValueChanged comes before onEndEdit and both carry the finished text.
  if (end) DeactivateInputField();
}

void InputField::OnFrame() {
  if (Input::GetMouseButtonDown(0)) {
    const Vec3 p = Input::mousePosition();
    const auto hits = EventSystem::RaycastAll(Vec2(p.x, p.y));
    // Only the topmost hit counts, so a press on an element covering the field ends the edit.
    const bool onField = !hits.empty() && UnderObject(gameObject(), hits.front().gameObject);
    if (onField) ActivateInputField();
    else DeactivateInputField();
  }
  if (focused_ && !Input::inputString().empty()) Insert(Input::inputString());
  if (focused_) Refresh();
}

void InputField::Refresh() {
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
  Text* t = textComponent.get();
  if (!t) return;
  t->richText = false;
  // Timed from the moment of focus, so the caret shows at once: on from 0 to 0.5 s, off until 1.0
  // s, then again.
  const bool caretOn = focused_ && std::fmod(Time::unscaledTime() - focusTime_, 2 * kBlinkSeconds) < kBlinkSeconds;
  t->SetText(caretOn ? text_ + "|" : text_);
}

}  // namespace engine
