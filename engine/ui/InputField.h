#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class Graphic;
class Text;

/// An editable text box. Put it on an object with a ray-target graphic (its background); a press
/// of the primary pointer on that object or below it focuses the field, a press anywhere else
/// ends the edit. While focused it takes the text the platform's text input delivers
/// (Input::inputString: typing, paste, "\b" backspace, "\n" return), keeps at most
/// `characterLimit` characters (code points; 0 means no limit), drops control characters and
/// invalid UTF-8, and shows a blinking caret at the end of the text. A single-line field ends the
/// edit on return; a multi-line field inserts a line break. The shown text is never parsed as
/// markup. Main thread only.
class InputField final : public Behaviour {
 public:
  enum class LineType { SingleLine, MultiLine };

  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;
  /// The label that shows the text; the field keeps it plain text (no markup).
  Ref<Text> textComponent;
  /// Shown while the text is empty (a hint such as "Type here").
  Ref<Graphic> placeholder;
  /// Raised with the new text after every change.
  Signal<const std::string&> onValueChanged;
  /// Raised with the text when an edit ends (focus lost, or return in a single-line field).
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  /// Replaces the text (cut to the limit, cleaned as typed text is); raises onValueChanged when
  /// it changed.
  void SetText(std::string_view text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  /// The caret's place as a count of code points from the start (it stays at the end).
  int caretPosition() const;
  /// Number of code points in the text.
  int length() const;
  /// Adds `utf8` at the caret as if typed: "\b" removes the character before the caret, "\n"
  /// ends the edit or breaks the line.
  void Insert(std::string_view utf8);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  void Refresh();
  void Append(std::string_view utf8);
  std::string text_;
  bool focused_ = false;
  double focusTime_ = 0.0;
};

}  // namespace engine
