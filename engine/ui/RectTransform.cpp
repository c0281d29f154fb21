#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vec2 Min(const Rect& r) { return Vec2(r.x, r.y); }
Vec2 Size(const Rect& r) { return Vec2(r.w, r.h); }
Rect MakeRect(Vec2 min, Vec2 size) { return Rect{min.x, min.y, size.x, size.y}; }
Rect CanvasBox(Vec2 size) { return MakeRect(Vec2(0.0f), size); }
constexpr int kUILayer = 5;  // the built-in "UI" layer
}  // namespace

void RectTransform::Pin(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  sizeDelta = Vec2(-(left + right), -(bottom + top));
  anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

bool RectTransform::isRootCanvas() const {
  if (!GetComponent<Canvas>()) return false;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

RectTransform* RectTransform::parentRect() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

RectTransform::Frame RectTransform::Resolve() const {
  // A root canvas is the whole canvas, whatever its own fields say.
  if (isRootCanvas()) return Frame{CanvasBox(GetComponent<Canvas>()->canvasSize()), Vec2(1.0f), Vec2(0.0f)};
  Frame up;
  if (RectTransform* parent = parentRect()) up = parent->OwnMapping(parent->Resolve());
  const Vec2 boxMin = Min(up.rect) + Size(up.rect) * anchorMin;
  const Vec2 boxMax = Min(up.rect) + Size(up.rect) * anchorMax;
  const Vec2 size = (boxMax - boxMin) + sizeDelta;
  Frame f;
  f.rect = MakeRect(boxMin + (boxMax - boxMin) * pivot + anchoredPosition - size * pivot, size);
  f.scale = up.scale;
  f.offset = up.offset;
  return f;
}

RectTransform::Frame RectTransform::OwnMapping(const Frame& f) const {
  // This element scales itself and its children about its pivot, then its parents map it on.
  const Vec3 s3 = isRootCanvas() ? Vec3(1.0f) : transform().localScale();
  const Vec2 s(s3.x, s3.y);
  const Vec2 pivotPos = Min(f.rect) + Size(f.rect) * pivot;
  return Frame{f.rect, f.scale * s, f.offset + f.scale * (pivotPos - pivotPos * s)};
}

Rect RectTransform::layoutRect() const { return Resolve().rect; }

Rect RectTransform::canvasRect() const {
  const Frame m = OwnMapping(Resolve());
  const Vec2 a = Min(m.rect) * m.scale + m.offset;
  const Vec2 b = (Min(m.rect) + Size(m.rect)) * m.scale + m.offset;
  const Vec2 lo = glm::min(a, b);  // a negative scale mirrors the corners
  return MakeRect(lo, glm::max(a, b) - lo);
}

Vec2 RectTransform::canvasScale() const { return OwnMapping(Resolve()).scale;
}

Rect RectTransform::screenRect() const {
  Rect r = canvasRect();
  if (Canvas* c = rootCanvas()) {
    const float k = c->scaleFactor();
    r = Rect{r.x * k, r.y * k, r.w * k, r.h * k};
  }
  return r;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform* CreateUIObject(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->SetLayer(kUILayer);
  return go->AddComponent<RectTransform>();
}

}  // namespace engine
