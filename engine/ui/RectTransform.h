#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>

namespace engine {

class Canvas;
class GameObject;

/// The layout rectangle of a UI element, kept next to its object's Transform: the element's
/// rectangle follows from its parent's rectangle (or, on a canvas, the whole canvas) through
/// anchors, pivot, anchored position and size delta, in canvas units. The Transform's local
/// scale scales the element and its children about the pivot; its position and rotation are
/// not used by the layout. Added with GameObject::AddComponent; main thread only.
class RectTransform final : public Component {
 public:
  /// Parent-rectangle fractions of the anchor box corners; equal anchors pin a point.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle (as fractions of its size) placed at the anchored position.
  Vec2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchor box's pivot point.
  Vec2 anchoredPosition{0.0f};
  /// The rectangle's size minus the anchor box's size.
  Vec2 sizeDelta{100.0f, 100.0f};

  /// Anchors at `anchor` (both corners) with the pivot there too: a fixed-size element pinned
  /// to a point of its parent (0,0 bottom-left, 1,1 top-right).
  void Pin(Vec2 anchor, Vec2 position, Vec2 size);
  /// Anchors spanning the whole parent with the given inner margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Canvas units and screen pixels both run like the anchors: y points up and a Rect's (x, y)
  // is its bottom-left corner.

  /// The rectangle in the parent's frame, before this element's scale (canvas units).
  Rect layoutRect() const;
  /// The rectangle on its canvas after every scale on the way up (canvas units, origin
  /// bottom-left of the canvas).
  Rect canvasRect() const;
  /// The rectangle in screen pixels (bottom-left origin), or the canvas rectangle when the
  /// element is on no canvas.
  Rect screenRect() const;
  /// The canvas that lays this element out: the topmost Canvas among it and its parents.
  Canvas* rootCanvas() const;
  /// Canvas units per unit of this element's own frame: the product of the scales up to the canvas.
  Vec2 canvasScale() const;

  /// While one lives, layout queries trust what was checked since it began instead of checking
  /// the chain of parents again: a canvas walk that changes no layout field holds one.
  class Pass {
   public:
    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
  };

 private:
  struct Frame {
    Rect rect;         // a layout rect in some frame
    Vec2 scale{1.0f};  // maps that frame to the canvas: p * scale + offset
    Vec2 offset{0.0f};
  };
  // What the resolved frame was computed from; the fields are public, so a change is found by
  // comparing them rather than by a setter.
  struct Inputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    bool operator==(const Inputs&) const = default;
  };
  Frame Resolve(const Frame& up) const;
  Frame OwnMapping(const Frame& f) const;
  bool isRootCanvas() const;
  RectTransform* parentRect() const;
  /// Brings the cached frames up to date (parents first); cheap when nothing changed.
  void Validate() const;
  float rootScaleFactor() const;

  mutable uint64_t hierarchySeen_ = 0;  // detail::hierarchyVersion when the links were found
  mutable uint64_t checked_ = 0;        // the pass in which the cache was last checked
  mutable uint64_t revision_ = 0;       // changes whenever the resolved frames change
  mutable uint64_t parentRevision_ = 0;
  mutable RectTransform* parent_ = nullptr;
  mutable Canvas* ownCanvas_ = nullptr;  // set when this is a root canvas
  mutable Canvas* rootCanvas_ = nullptr;
  mutable Inputs inputs_{};
  mutable Vec2 screen_{-1.0f}, reference_{0.0f};
  mutable float match_ = 0.0f, scaleFactor_ = 1.0f;
  mutable Frame resolved_, mapped_;
};

/// Creates an object named `name` with a RectTransform on the "UI" layer under `parent` (its
/// local transform kept at identity), and returns the RectTransform.
RectTransform* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
