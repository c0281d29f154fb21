/*
 * Creates the rectangles, painted shapes and text labels that screens are put together from.
 * Pinned or Stretched makes the rectangle under a parent, then Fill or Label adds a component to
 * it and returns that component for further changes. Spin takes an image made this way and
 * animates it.
 */
#include "game/core/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;

RectTransform* Pinned(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = engine::CreateUIObject(name, &parent);
  rt->Pin(anchor, pos, size);
  return rt;
}

RectTransform* Pinned(const std::string& name, engine::Component* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  // The parent is dereferenced here, so it must not be null.
  return Pinned(name, parent->transform(), anchor, pos, size);
}

RectTransform* Stretched(const std::string& name, engine::Component* parent, float margin) {
  RectTransform* rt = engine::CreateUIObject(name, &parent->transform());
  rt->Stretch(margin, margin, margin, margin);
  return rt;
}

Image* Fill(RectTransform* rt, Color color, Image::Shape shape, float corner) {
  auto* image = rt->gameObject().AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = corner;
  return image;
}

Text* Label(RectTransform* rt, const std::string& text, float size, Color color, Text::Alignment alignment) {
  auto* label = rt->gameObject().AddComponent<Text>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  return label;
}

void Spin(Image* spinner) {
  spinner->type = Image::Type::Filled;
  spinner->fillMethod = Image::FillMethod::Radial360;
  spinner->fillOrigin = 2;
  // The loop has no end, so it may outlast the image. The Ref lets the callback notice that and
  // skip the write.
  engine::Ref<Image> spin(spinner);
  // One sweep takes 1.2 seconds at an even pace: after 0.6 seconds the fill is 0.5, and after a
  // full sweep it starts again from 0.
  engine::Tweens::Value(0.0f, 1.0f, 1.2f,
                        [spin](float v) {
                          if (spin) spin->fillAmount = v;
                        })
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1)
      .SetUnscaled()
      .SetTarget(spinner);
}

}  // namespace game::ui
