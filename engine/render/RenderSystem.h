#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class Renderer;
class Visual;

/// Draws each frame at the end of the frame: clears to the clear colour, draws every live Visual
/// through the camera in draw order, then the overlays (the screen-space canvas, debug text) in
/// their order. Does nothing until a renderer is set, or while the target has no area.
/// Reach it through Engine::GetSystem<RenderSystem>(). Main thread only.
class RenderSystem final : public EngineSystem {
 public:
  using OverlayDrawer = std::function<void(Renderer&)>;

  RenderSystem();
  ~RenderSystem() override;

  /// The renderer to draw with; not owned, must outlive its use here (null stops drawing).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  Camera& camera() { return camera_; }
  Color clearColor = Color::Hex(0x1B1F2A);

  /// Adds a screen-space drawer run after the world, lower `order` first (equal orders in the
  /// order they were added). It stays while the returned subscription lives.
  [[nodiscard]] Subscription AddOverlay(int order, OverlayDrawer draw);

  /// Writes the next drawn frame to `path` as a PNG; `done` receives whether that worked.
  void RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done = {});

  /// Frames drawn so far (frames without a renderer or area, and frames skipped because the
  /// renderer's frames are not shown, are not counted).
  int framesDrawn() const { return framesDrawn_; }
  /// Visuals drawn in the last frame (those out of the camera's view are not drawn).
  int visualsDrawn() const { return visualsDrawn_; }

  /// Keeps the visuals of one slice of the draw order (`sortingLayer` with `orderInLayer`) inside
  /// `worldBoxes` (world units): each is clipped to the first box that holds its position and not
  /// drawn when none does, so a pile stays in its tray whatever the simulation does. A new call
  /// replaces that slice's boxes; an empty list lifts the limit.
  void SetLayerClip(int sortingLayer, int orderInLayer, std::vector<Rect> worldBoxes);

  /// Draws the frame, unless the renderer's frames are not shown and no screenshot is due.
  void OnFrameEnd() override;
  /// Draws one frame now (OnFrameEnd calls it); public for benchmarks and tools.
  void DrawFrame();

  /// The screen boxes of the labels that give way, drawn so far this frame (TextLabel::givesWay).
  std::vector<Rect>& givenWayBoxes() { return givenWay_; }

  // Used by Visual.
  void Add(Visual* v);
  void Remove(Visual* v);

 private:
  struct Overlay;
  struct LayerClip {
    int sortingLayer = 0, orderInLayer = 0;
    std::vector<Rect> boxes;
  };
  // The box of `clip` that holds `worldPoint`, or -1.
  static int BoxAt(const LayerClip& clip, glm::vec2 worldPoint);
  class OverlayList;
  Renderer* renderer_ = nullptr;
  Camera camera_;
  std::vector<Visual*> visuals_;
  std::vector<Visual*> drawList_;
  std::vector<Rect> givenWay_;
  std::vector<LayerClip> layerClips_;
  std::shared_ptr<OverlayList> overlays_;
  std::filesystem::path screenshotPath_;
  std::function<void(bool)> screenshotDone_;
  int framesDrawn_ = 0;
  int visualsDrawn_ = 0;
};

}  // namespace engine
