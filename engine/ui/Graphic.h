#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class RectTransform;

/// Where and how a graphic is drawn this frame.
struct GraphicDraw {
  Rect rect;               ///< the element's rectangle in renderer pixels (top-left origin)
  float alpha = 1.0f;      ///< the canvas groups' combined alpha
  float unitScale = 1.0f;  ///< pixels per canvas unit of the element (canvas and element scales)
};

/// A visible UI element: the base of Image and Text. It draws inside its object's RectTransform
/// (an object without one draws nothing and is never hit) and, with `raycastTarget`, is what UI
/// ray tests hit, whatever its colour or alpha. Main thread only.
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  /// The RectTransform on the same object, or null.
  RectTransform* rectTransform() const;
  /// Multiplies `color` when drawing; a Button sets it from its state.
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  /// Whether a finger holds the button this graphic is the face of; a Button sets it.
  void SetPressed(bool pressed) { pressed_ = pressed; }
  bool pressed() const { return pressed_; }
  /// color x tint, with the groups' alpha applied.
  Color DrawColor(float groupAlpha) const;

  /// Draws this graphic; the canvas calls it in drawing order.
  virtual void Draw(Renderer& renderer, const GraphicDraw& at) const = 0;

 protected:
  Graphic() = default;

 private:
  Color tint_ = Color::White();
  bool pressed_ = false;
};

}  // namespace engine
