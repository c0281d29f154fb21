/*
 * Builds the interface pieces that the overlay's panels are put together from. Each helper creates
 * an object under the given parent, sets its geometry, adds its components and returns the part a
 * caller may go on to adjust. Shade builds on FullScreen and TextButton on Label, so a change to
 * either of those reaches the other. The helpers keep no state of their own; the results live in
 * the object tree under the parent.
 */
#include "sdk/services/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zandor::overlay {

engine::RectTransform* FullScreen(const std::string& name, engine::Transform& parent) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent);
  rt->Stretch();
  return rt;
}

engine::Image* Shade(engine::Transform& parent) {
  auto* image = FullScreen("Shade", parent)->gameObject().AddComponent<engine::Image>();
  // With an alpha of 0.72, about 28 % of the picture behind still shows through.
  image->color = kShade;
  return image;
}

engine::RectTransform* Card(engine::Transform& parent, engine::Vec2 size) {
  engine::RectTransform* rt = engine::CreateUIObject("Card", &parent);
  // Only the size is set; the card keeps the default anchors and position of a new UI object.
  rt->sizeDelta = size;
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->shape = engine::Image::Shape::RoundedRect;
  image->cornerRadius = 48.0f;
  image->color = kCard;
  return rt;
}

engine::Text* Label(engine::Transform& parent, const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                    float fontSize, engine::Color color, bool bold) {
  engine::RectTransform* rt = engine::CreateUIObject("Label", &parent);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  auto* label = rt->gameObject().AddComponent<engine::Text>();
  // Markup characters in the text are shown as they are, which matters for text that does not come
  // from the code.
  label->richText = false;
  label->wordWrap = true;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  label->SetText(text);
  return label;
}

engine::Button* TextButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  auto* face = rt->gameObject().AddComponent<engine::Image>();
  face->shape = engine::Image::Shape::RoundedRect;
  // Half the height as radius turns the short sides into half circles: a button 120 units high
  // gets a radius of 60.
  face->cornerRadius = size.y * 0.5f;
  face->color = color;
  auto* button = rt->gameObject().AddComponent<engine::Button>();
  // The caption is a child with the button's own size and offset 0, so it stays centred on the
  // face and moves with it.
  engine::Text* text = Label(rt->transform(), caption, {0, 0}, size, 50.0f, engine::Color::White());
  // Label switches wrapping on; a caption has to stay on one line, so it must fit the width the
  // caller chose.
  text->wordWrap = false;
  return button;
}

}  // namespace Zandor::overlay
