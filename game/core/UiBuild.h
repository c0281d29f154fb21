#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiStyle.h"

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace game::ui {

/// The small steps every screen of the game is built from, so that panels, popups and the
/// board share one way of laying out the look of UiStyle. Main thread, while building a scene.

/// A rectangle under `parent`, anchored at `anchor` with its pivot there, at `pos`, of `size`.
engine::RectTransform* Pinned(const std::string& name, engine::Transform& parent, engine::Vec2 anchor, engine::Vec2 pos,
                              engine::Vec2 size);
engine::RectTransform* Pinned(const std::string& name, engine::Component* parent, engine::Vec2 anchor, engine::Vec2 pos,
                              engine::Vec2 size);
/// A rectangle that fills `parent` less `margin` on every side.
engine::RectTransform* Stretched(const std::string& name, engine::Component* parent, float margin = 0);
/// Paints `rt` with a shape of `color`.
engine::Image* Fill(engine::RectTransform* rt, engine::Color color,
                    engine::Image::Shape shape = engine::Image::Shape::RoundedRect, float corner = UiStyle::kCorner);
/// Writes `text` into `rt`.
engine::Text* Label(engine::RectTransform* rt, const std::string& text, float size, engine::Color color,
                    engine::Text::Alignment alignment = engine::Text::Alignment::Center);
/// Turns `spinner` into a waiting mark: a radial fill that sweeps round for ever on real time.
void Spin(engine::Image* spinner);

}  // namespace game::ui
