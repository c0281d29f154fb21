/*
 * Works out whether the button can be used and tints its target graphic again each late frame, so
 * a change in a canvas group needs no notification.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

void Button::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnLateFrame() {
  // Disabled wins over pressed.
  if (Graphic* g = targetGraphic.get())
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
