/*
 * Turns the object tree under a canvas into an ordered run of graphics, each with its combined
 * group state. Drawing, hit testing and ForEachGraphic share one recursive walk, so they agree on
 * order and on which objects are skipped. Scale and size are worked out from the current screen
 * size on each call, with nothing cached here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Parents before children, later siblings later; allocates nothing.
template <class Visit>
void Walk(const Transform& t, GroupState state, Visit& visit) {
  GameObject& go = t.gameObject();
  // Returning here prunes the whole subtree, not just this object.
  if (!go.activeInHierarchy() || go.destroying()) return;
  for (const auto& c : go.components()) {
    if (!IsComponentOf<CanvasGroup>(*c)) continue;
    const auto* g = static_cast<const CanvasGroup*>(c.get());
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) state = GroupState{};
    // The state is passed by value, so it reaches descendants but not siblings: 0.5 inside 0.5
    // gives 0.25.
    state.alpha *= g->alpha;
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  for (const auto& c : go.components()) {
    if (!IsComponentOf<Graphic>(*c)) continue;
    auto* gr = static_cast<Graphic*>(c.get());
    if (gr->enabled()) visit(*gr, state);
  }
  const auto& children = t.children();
  for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], state, visit);
}

}  // namespace

void Canvas::OnCreate() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  Engine::Current().GetSystem<EventSystem>().Register(this);
}

float Canvas::scaleFactor() const {
  const Vec2 screen = EventSystem::screenSize();
  // Guards the divisions and logarithms below, which need positive sizes.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: width ratio 2 and height ratio 0.5 at m =
  // 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::canvasSize() const { return EventSystem::screenSize() / scaleFactor(); }

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const GroupState&)>& visit) const {
  Walk(transform(), GroupState{}, visit);
}

void Canvas::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
  // The list may already hold other canvases' hits, so only the part appended here is reversed.
  const size_t first = out.size();
  const RectTransform::Pass pass;
  auto visit = [&](Graphic& g, const GroupState& state) {
    if (!g.raycastTarget || !state.blocksRaycasts) return;
    const RectTransform* rt = g.rectTransform();
    if (rt && rt->screenRect().Contains(screenPoint)) out.push_back({&g.gameObject(), &g, sortingOrder});
  };
  Walk(transform(), GroupState{}, visit);
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());  // last drawn is on top
}

void Canvas::Draw(Renderer& renderer) const {
  const float k = scaleFactor();
  const float screenH = EventSystem::screenSize().y;
  const RectTransform::Pass pass;
  auto visit = [&](Graphic& g, const GroupState& state) {
    const RectTransform* rt = g.rectTransform();
    // Fully faded graphics are skipped only in drawing; Raycast tests blocksRaycasts, not alpha.
    if (!rt || state.alpha <= 0.0f) return;
    // The absolute value keeps mirrored elements drawable: canvas scale (-1, 0.5) with k = 2 gives
    // (2, 1), and the smaller axis, 1, is used.
    const Vec2 unitScale = glm::abs(rt->canvasScale()) * k;
    const float scale = std::min(unitScale.x, unitScale.y);
    if (scale <= 0.0f) return;  // scaled to nothing, as a pop-in tween starts
    const Rect r = rt->screenRect();
    // The renderer's pixels run from the top-left corner.
    g.Draw(renderer, GraphicDraw{Rect{r.x, screenH - r.y - r.h, r.w, r.h}, state.alpha, scale});
  };
  Walk(transform(), GroupState{}, visit);
}

}  // namespace engine
