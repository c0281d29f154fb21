#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Base of the components the render system draws in the world each frame. Draw order: lower
/// `sortingLayer` first, then lower `orderInLayer`, then creation order. Nothing is drawn while
/// the component is disabled or its object inactive. Main thread only.
class Visual : public Behaviour {
 public:
  Visual();
  ~Visual() override;

  int sortingLayer = 0;
  int orderInLayer = 0;

  /// Draws with the renderer's transform set to this object's local-to-world transform followed
  /// by the camera's (or the camera's alone when drawsInWorldSpace), so units are world units.
  virtual void Draw(Renderer& renderer) = 0;
  /// True for visuals whose geometry is already in world coordinates (particles).
  virtual bool drawsInWorldSpace() const { return false; }
  /// The box that Draw stays inside, in the units it draws in (local, or world when
  /// drawsInWorldSpace), or false when it cannot say (always drawn). The render system leaves
  /// out a visual whose box does not touch the camera's view.
  virtual bool LocalBounds(Rect& box) const {
    (void)box;
    return false;
  }
};

}  // namespace engine
