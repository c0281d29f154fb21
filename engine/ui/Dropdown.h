#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class Button;
class RectTransform;
class Text;

/// A drop-down list: a button that opens a column of options under `list` and closes it when
/// one is chosen. Put it on an object with a Button (pressing it toggles the list); `list` is a
/// RectTransform (usually a child, with a background image) that the dropdown fills with one
/// button per option, `itemHeight` canvas units each, from the top down. The list starts hidden.
/// Main thread only.
class Dropdown final : public Behaviour {
 public:
  Ref<RectTransform> list;
  /// Shows the chosen option's text when set.
  Ref<Text> captionText;
  float itemHeight = 110.0f;
  float itemFontSize = 44.0f;
  Color itemColor = Color(0.95f, 0.96f, 0.98f, 1.0f);
  Color itemTextColor = Color(0.12f, 0.14f, 0.2f, 1.0f);
  /// Raised with the chosen index after a choice.
  Signal<int> onValueChanged;

  /// Replaces the options (and the list's buttons); the choice is cleared and the list closed.
  void SetOptions(std::vector<std::string> options);
  const std::vector<std::string>& options() const { return options_; }
  /// The chosen index, -1 before a choice.
  int value() const { return value_; }
  /// Chooses option `index` as a press would: sets the caption, closes the list and raises
  /// onValueChanged. An index outside the options is ignored.
  void Select(int index);
  void Show();
  void Hide();
  bool expanded() const;
  /// The button of option `index` (null outside the options), for scripted presses.
  Button* ItemButton(int index) const;

  void OnCreate() override;

 private:
  void Build();
  std::vector<std::string> options_;
  std::vector<Ref<Button>> items_;
  std::vector<Subscription> itemClicks_;
  Subscription toggle_;
  int value_ = -1;
};

}  // namespace engine
