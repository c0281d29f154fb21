#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class Renderer;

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
};

}  // namespace engine
