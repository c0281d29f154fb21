#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Zandor::overlay {

// The overlay's look, shared by its panels (canvas units of the 1080 x 1920 reference screen).
inline constexpr engine::Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr engine::Color kCard{0.97f, 0.97f, 0.99f, 1.0f};
inline constexpr engine::Color kInk{0.13f, 0.15f, 0.22f, 1.0f};
inline constexpr engine::Color kSoftInk{0.36f, 0.4f, 0.5f, 1.0f};
inline constexpr engine::Color kAccent{0.29f, 0.82f, 0.42f, 1.0f};
inline constexpr engine::Color kMuted{0.78f, 0.8f, 0.86f, 1.0f};
inline constexpr engine::Color kField{0.9f, 0.92f, 0.95f, 1.0f};
inline constexpr engine::Color kFail{0.96f, 0.45f, 0.42f, 1.0f};

/// A full-screen element under `parent`.
engine::RectTransform* FullScreen(const std::string& name, engine::Transform& parent);
/// A full-screen dark shade that swallows touches to the game below.
engine::Image* Shade(engine::Transform& parent);
/// A centred rounded card of `size`.
engine::RectTransform* Card(engine::Transform& parent, engine::Vec2 size);
/// A label at `pos` (centre, relative to the parent's centre) of `size`.
engine::Text* Label(engine::Transform& parent, const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                    float fontSize, engine::Color color, bool bold = true);
/// A rounded button with a caption at `pos` (centre, relative to the parent's centre).
engine::Button* TextButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color);

}  // namespace Zandor::overlay
