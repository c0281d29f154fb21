#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class Graphic;

/// A pressable UI element. A click is a press and a release of the primary pointer whose
/// topmost UI hit both times belongs to this button (the hit graphic is on the button's object
/// or below it, with no nearer button in between) while the button is interactable; it raises
/// onClick once, at the start of the frame of the release. Presses that land on a higher element
/// or pass through a group that does not block rays never reach it. Main thread only.
class Button final : public Behaviour {
 public:
  bool interactable = true;
  /// Tints of the target graphic by state.
  Color normalColor = Color::White();
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  /// The graphic tinted by state; when null at OnCreate, the first graphic on this object.
  Ref<Graphic> targetGraphic;
  Signal<> onClick;

  /// `interactable`, active and enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  /// True between a press on this button and the release.
  bool pressed() const { return pressed_; }

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace engine
