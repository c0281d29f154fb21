#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

namespace engine {

EventSystem::EventSystem() {
  // Input must exist first so that it samples the pointer before clicks are read from it.
  Engine& engine = Engine::Current();
  engine.GetSystem<Input>();
  auto& render = engine.GetSystem<RenderSystem>();
  overlay_ = render.AddOverlay(kOverlayOrder, [this](Renderer& r) { DrawLayer(r, false); });
  topOverlay_ = render.AddOverlay(kTopOverlayOrder, [this](Renderer& r) { DrawLayer(r, true); });
}

Vec2 EventSystem::screenSize() { return Camera::main().screenSize(); }

void EventSystem::SetScreenSize(Vec2 pixels) { Camera::main().SetScreenSize(glm::max(pixels, Vec2(0.0f))); }

void EventSystem::Register(Canvas* canvas) {
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
}

const std::vector<Canvas*>& EventSystem::LiveCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  live_.clear();
  for (auto& ref : canvases_) {
    Canvas* c = ref.get();
    // Nested canvases are drawn and hit as part of their root.
    const Transform* parent = c->transform().parent();
    const bool nested = parent && parent->gameObject().GetComponentInParent<Canvas>();
    if (!c->isActiveAndEnabled() || c->gameObject().destroying() || nested) continue;
    // Drawing order: ascending sorting order, older canvases first among equals (a stable
    // insertion: the list is short, and std::stable_sort would allocate).
    auto at = live_.end();
    while (at != live_.begin()) {
      const Canvas* before = *(at - 1);
      if (before->sortingOrder < c->sortingOrder ||
          (before->sortingOrder == c->sortingOrder && before->GetInstanceID() < c->GetInstanceID()))
        break;
      --at;
    }
    live_.insert(at, c);
  }
  return live_;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> hits;
  RaycastAll(screenPoint, hits);
  return hits;
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
  const std::vector<Canvas*>& canvases = Engine::Current().GetSystem<EventSystem>().LiveCanvases();
  out.clear();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->Raycast(screenPoint, out);
}

namespace {
// Hits of the pointer's own questions, kept from one touch to the next (main thread only).
std::vector<RaycastResult>& PointerHits() {
  static std::vector<RaycastResult> hits;
  return hits;
}
}  // namespace

bool EventSystem::IsPointerOverUI() {
  const Vec3 p = Input::mousePosition();
  RaycastAll(Vec2(p.x, p.y), PointerHits());
  return !PointerHits().empty();
}

void EventSystem::Draw(Renderer& renderer) {
  for (Canvas* c : LiveCanvases()) c->Draw(renderer);
}

void EventSystem::DrawLayer(Renderer& renderer, bool top) {
  for (Canvas* c : LiveCanvases())
    if ((c->sortingOrder >= kTopSortingOrder) == top) c->Draw(renderer);
}

Button* EventSystem::ButtonUnderPointer(Vec2 screenPoint) {
  std::vector<RaycastResult>& hits = PointerHits();
  RaycastAll(screenPoint, hits);
  if (hits.empty()) return nullptr;
  // The nearest live button at or above the topmost hit handles the press; a disabled one
  // still swallows it, as the element is in the way either way.
  static std::vector<Button*> buttons;
  for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent()) {
    t->gameObject().GetComponents(buttons);
    for (Button* b : buttons)
      if (b->isActiveAndEnabled()) return b;
  }
  return nullptr;
}

void EventSystem::OnFrameStart() {
  const Vec3 p3 = Input::mousePosition();
  const Vec2 p(p3.x, p3.y);
  if (Input::GetMouseButtonDown(0)) {
    if (Button* old = pressed_.get()) old->pressed_ = false;
    Button* b = ButtonUnderPointer(p);
    pressed_ = b && b->IsInteractable() ? b : nullptr;
    if (Button* now = pressed_.get()) now->pressed_ = true;
  }
  if (Input::GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    if (b) {
      b->pressed_ = false;
      if (ButtonUnderPointer(p) == b && b->IsInteractable()) b->onClick.Raise();
    }
  }
}

}  // namespace engine
