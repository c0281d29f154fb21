#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Graphic;
class GameObject;

/// One element under a screen point, as a UI ray test reports it.
struct RaycastResult {
  GameObject* gameObject = nullptr;  ///< the object of the graphic that was hit
  Graphic* graphic = nullptr;
  int sortingOrder = 0;  ///< the sorting order of the graphic's canvas
};

/// A screen-space surface for UI elements: the object with the Canvas (and a RectTransform) is
/// the root; elements are its descendants with RectTransforms and are drawn in hierarchy order,
/// parents before children and later siblings on top. Canvases are drawn by ascending
/// `sortingOrder` (ties: older canvas first) over the world.
///
/// The canvas scales with the screen: a canvas unit is `scaleFactor()` pixels, where the factor
/// blends the width ratio and the height ratio to the reference resolution (geometrically) by
/// `matchWidthOrHeight`. The default 0 matches width, so a portrait layout keeps its full width
/// on every phone and anchored top and bottom bars move apart on taller screens. A Canvas
/// nested under another canvas only groups elements; its own sorting order is not used.
/// Main thread only.
class Canvas final : public Behaviour {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  /// 0 matches the width, 1 the height, values between blend the two.
  float matchWidthOrHeight = 0.0f;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  /// The size of the whole canvas in canvas units (the screen size over the scale factor).
  Vec2 canvasSize() const;

  /// Appends every element of this canvas hit at `screenPoint` (pixels, bottom-left origin),
  /// topmost first: active, enabled graphics with raycastTarget whose groups block rays.
  void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const;
  /// Draws the canvas's elements (the canvas must be active).
  void Draw(Renderer& renderer) const;
  /// Visits every active graphic of this canvas in drawing order with its groups' state.
  void ForEachGraphic(const std::function<void(Graphic&, const GroupState&)>& visit) const;

  /// Registers the canvas with the EventSystem and gives its object a RectTransform if it has none.
  void OnCreate() override;
};

}  // namespace engine
