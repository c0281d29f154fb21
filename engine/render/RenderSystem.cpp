/*
 * Draws a frame from the registered visuals, then the overlays on top, then serves a pending
 * screenshot. Visuals add and remove themselves through their constructor and destructor.
 * DrawFrame filters and sorts them, applies the clip of their layer slice, skips those out of view
 * and draws the rest through the camera's transform. OnFrameEnd decides whether a frame is drawn
 * at all.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <tuple>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Visual.h"

namespace engine {

struct RenderSystem::Overlay {
  uint64_t id;
  int order;
  OverlayDrawer draw;
};

class RenderSystem::OverlayList final : public detail::SignalCore {
 public:
  uint64_t Add(int order, OverlayDrawer draw) {
    const uint64_t id = ++next_;
    // upper_bound places a new overlay after those of equal order, so equals draw in the order
    // they were added.
    auto at =
        std::upper_bound(items_.begin(), items_.end(), order, [](int o, const Overlay& e) { return o < e.order; });
    items_.insert(at, Overlay{id, order, std::move(draw)});
    return id;
  }
  void Disconnect(uint64_t id) override {
    std::erase_if(items_, [id](const Overlay& e) { return e.id == id; });
  }
  void DrawAll(Renderer& r) {
    // A drawer may remove overlays while it runs; walk a snapshot of the ids.
    ids_.clear();
    for (const Overlay& e : items_) ids_.push_back(e.id);
    // Each id is looked up again because a drawer may have shifted or erased items. Overlays added
    // during the walk are not in the snapshot and wait for the next frame.
    for (size_t i = 0; i < ids_.size(); ++i) {
      const uint64_t id = ids_[i];
      auto it = std::find_if(items_.begin(), items_.end(), [id](const Overlay& e) { return e.id == id; });
      if (it == items_.end()) continue;
      OverlayDrawer draw = it->draw;  // it may remove itself while it runs
      draw(r);
    }
  }

 private:
  std::vector<Overlay> items_;
  std::vector<uint64_t> ids_;
  uint64_t next_ = 0;
};

Visual::Visual() { Engine::Current().GetSystem<RenderSystem>().Add(this); }
Visual::~Visual() {
  // Both lookups allow for null, so a visual may be destroyed after the engine or this system has
  // gone.
  if (auto* eng = Engine::TryCurrent())
    if (auto* sys = eng->FindSystem<RenderSystem>()) sys->Remove(this);
}

RenderSystem::RenderSystem() : overlays_(std::make_shared<OverlayList>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(Visual* v) { visuals_.push_back(v); }
void RenderSystem::Remove(Visual* v) {
  auto it = std::find(visuals_.begin(), visuals_.end(), v);
  if (it != visuals_.end()) visuals_.erase(it);
}

Subscription RenderSystem::AddOverlay(int order, OverlayDrawer draw) {
  return Subscription(overlays_, overlays_->Add(order, std::move(draw)));
}

// Holds one request: a second call before the next drawn frame replaces the path and the callback.
// An empty path counts as no request.
void RenderSystem::RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done) {
  screenshotPath_ = std::move(path);
  screenshotDone_ = std::move(done);
}

void RenderSystem::SetLayerClip(int sortingLayer, int orderInLayer, std::vector<Rect> worldBoxes) {
  // Dropping the old entry first keeps at most one per slice; an empty list therefore just removes
  // the clip.
  std::erase_if(layerClips_,
                [&](const LayerClip& c) { return c.sortingLayer == sortingLayer && c.orderInLayer == orderInLayer; });
  if (!worldBoxes.empty()) layerClips_.push_back({sortingLayer, orderInLayer, std::move(worldBoxes)});
}

// Index of the first box containing p, edges included, or -1. The min and max accept negative
// sizes: x = 5, w = -2 covers 3 to 5.
int RenderSystem::BoxAt(const LayerClip& clip, glm::vec2 p) {
  for (size_t i = 0; i < clip.boxes.size(); ++i) {
    const Rect& b = clip.boxes[i];
    if (p.x >= std::min(b.x, b.x + b.w) && p.x <= std::max(b.x, b.x + b.w) && p.y >= std::min(b.y, b.y + b.h) &&
        p.y <= std::max(b.y, b.y + b.h))
      return static_cast<int>(i);
  }
  return -1;
}

void RenderSystem::OnFrameEnd() {
  // A pending screenshot forces a full draw even when frames are not shown.
  if (renderer_ && !renderer_->framesShown() && screenshotPath_.empty()) {
    // Nothing will be seen: keep the screen size that input and the UI read, draw nothing.
    const glm::vec2 size = renderer_->outputSize();
    if (size.x >= 1.0f && size.y >= 1.0f) camera_.SetScreenSize(size);
    return;
  }
  DrawFrame();
}

void RenderSystem::DrawFrame() {
  if (!renderer_) return;
  Renderer& r = *renderer_;
  const glm::vec2 size = r.outputSize();
  if (size.x < 1.0f || size.y < 1.0f) return;  // minimised: nothing to draw into
  camera_.SetScreenSize(size);

  drawList_.clear();
  givenWay_.clear();
  for (Visual* v : visuals_)
    if (v->isActiveAndEnabled() && !v->gameObject().destroying()) drawList_.push_back(v);
  // The instance id breaks ties, since std::sort alone may reorder equal visuals from frame to
  // frame.
  std::sort(drawList_.begin(), drawList_.end(), [](const Visual* a, const Visual* b) {
    return std::make_tuple(a->sortingLayer, a->orderInLayer, a->GetInstanceID()) <
           std::make_tuple(b->sortingLayer, b->orderInLayer, b->GetInstanceID());
  });

  r.BeginFrame(clearColor);
  const glm::mat3 view = camera_.worldToPixels();
  // What the camera sees, in world units; a visual whose box lies wholly outside is left out.
  const glm::vec2 a = camera_.ScreenToWorldPoint(glm::vec2(0, 0)), b = camera_.ScreenToWorldPoint(size);
  const glm::vec2 seenLo = glm::min(a, b), seenHi = glm::max(a, b);
  int drawn = 0;
  // The clip in force: a slice's box, pushed while consecutive visuals of the slice share it.
  const LayerClip* clip = nullptr;
  int clipBox = -1;
  // Pops only if a box was pushed: a slice's clip can be current with clipBox still -1 when its
  // visuals so far lay outside the boxes.
  auto liftClip = [&] {
    if (clipBox >= 0) r.PopClip();
    clip = nullptr;
    clipBox = -1;
  };
  for (Visual* v : drawList_) {
    glm::mat3 local(1.0f);
    if (!v->drawsInWorldSpace()) {
      const glm::mat4 m = v->transform().localToWorldMatrix();
      // Reduces the 4x4 matrix to a 2D one: the x and y axes and the translation, with z dropped.
      local[0] = {m[0].x, m[0].y, 0};
      local[1] = {m[1].x, m[1].y, 0};
      local[2] = {m[3].x, m[3].y, 1};
    }
    if (clip && (clip->sortingLayer != v->sortingLayer || clip->orderInLayer != v->orderInLayer)) liftClip();
    if (!clip)
      for (const LayerClip& c : layerClips_)
        if (c.sortingLayer == v->sortingLayer && c.orderInLayer == v->orderInLayer) clip = &c;
    if (clip) {
      const int at = BoxAt(*clip, glm::vec2(local[2]));
      if (at < 0) continue;
      if (at != clipBox) {
        if (clipBox >= 0) r.PopClip();
        const Rect& b = clip->boxes[static_cast<size_t>(at)];
        // The view flips y, so the mapped corners must be sorted again. With the default camera
        // moved to the origin on a 540 x 960 screen (48 pixels per unit), the box (0, 0, 1, 1)
        // maps to corners (270, 480) and (318, 432), giving the clip {270, 432, 48, 48}.
        const glm::vec2 p0(view * glm::vec3(b.x, b.y, 1.0f)), p1(view * glm::vec3(b.x + b.w, b.y + b.h, 1.0f));
        const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
        r.PushClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        clipBox = at;
      }
    }
    if (Rect box; v->LocalBounds(box)) {
      // All four corners are mapped because rotation can make any of them the extreme; the huge
      // start values give way to the first corner.
      glm::vec2 lo(1e30f), hi(-1e30f);
      for (glm::vec2 c : {glm::vec2(box.x, box.y), glm::vec2(box.x + box.w, box.y), glm::vec2(box.x, box.y + box.h),
                          glm::vec2(box.x + box.w, box.y + box.h)}) {
        const glm::vec2 w(local * glm::vec3(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      if (hi.x < seenLo.x || hi.y < seenLo.y || lo.x > seenHi.x || lo.y > seenHi.y) continue;
    }
    r.PushTransform();
    // View goes on before local, so points pass from object to world and then to pixels.
    r.MultiplyTransform(view);
    if (!v->drawsInWorldSpace()) r.MultiplyTransform(local);
    v->Draw(r);
    r.PopTransform();
    ++drawn;
  }
  // The last slice's clip would otherwise still be in force for the overlays.
  liftClip();
  visualsDrawn_ = drawn;
  r.ResetTransform();
  overlays_->DrawAll(r);

  if (!screenshotPath_.empty()) {
    // The request is moved out before the callback runs, so the callback can ask for another
    // screenshot without it being cleared here.
    auto path = std::move(screenshotPath_);
    auto done = std::move(screenshotDone_);
    screenshotPath_.clear();
    screenshotDone_ = {};
    const bool ok = r.SaveScreenshot(path);
    if (ok) Log::Info("Screenshot written to {}", path.string());
    if (done) done(ok);
  }
  r.EndFrame();
  ++framesDrawn_;
}

}  // namespace engine
