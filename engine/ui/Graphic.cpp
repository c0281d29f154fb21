/*
 * Finds a graphic's rectangle on its own object and multiplies colour, tint and group alpha into
 * the drawn colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float groupAlpha) const {
  return Color(color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha);
}

}  // namespace engine
