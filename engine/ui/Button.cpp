/*
 * Derives the button's usable state from its own flag, its active state and the canvas groups, and
 * tints the target graphic from it in each LateUpdate.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::LateUpdate() {
  // Disabled wins over pressed.
  if (Graphic* g = targetGraphic.get()) g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
