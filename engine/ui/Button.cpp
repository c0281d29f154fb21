#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

void Button::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  // A face that stands up reads as something to press.
  if (auto* face = dynamic_cast<Image*>(targetGraphic.get()); face && face->depth == 0.0f)
    face->depth = Image::kButtonDepth;
}

void Button::OnLateFrame() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const bool live = IsInteractable();
  g->SetTint(!live ? disabledColor : pressed_ ? pressedColor : normalColor);
  g->SetPressed(live && pressed_);
}

}  // namespace engine
