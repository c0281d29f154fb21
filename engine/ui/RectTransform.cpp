/*
 * Computes UI rectangles lazily and caches them. Every rectangle or scale query first runs
 * Validate, which brings the parents up to date, compares the inputs with those last used and
 * recomputes only on a difference. Resolve places the rectangle in its parent's frame, and
 * OwnMapping adds this element's scale to give the mapping to canvas units that children start
 * from. Revision numbers carry changes downwards: a child recomputes when its parent's number
 * differs from the one it saw.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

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
  // With margins 30 left and 10 right in a parent 300 wide, the width is 300 - 40 = 260 and the
  // centre moves by 10 to 160, so the element spans 30 to 290.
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
  // Ancestors without a RectTransform are skipped, so plain grouping objects do not affect the
  // layout.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

namespace {
uint64_t g_pass = 0;  // the current check pass; a query outside a Pass checks the whole chain
int g_passDepth = 0;
uint64_t g_revisions = 0;  // revisions are unique, so a new parent never matches an old one
}  // namespace

RectTransform::Pass::Pass() {
  // Only the outermost Pass starts a new number; nested ones share it and what it has already
  // checked.
  if (g_passDepth++ == 0) ++g_pass;
}
RectTransform::Pass::~Pass() { --g_passDepth; }

void RectTransform::Validate() const {
  const uint64_t pass = g_passDepth > 0 ? g_pass : 0;
  if (pass != 0 && checked_ == pass) return;
  // Revision 0 means never resolved, as assigned revisions start at 1.
  bool stale = revision_ == 0;
  // The links are looked up again only when the hierarchy version moves, which spares a walk up
  // the parents on each query.
  if (hierarchySeen_ != detail::hierarchyVersion) {
    hierarchySeen_ = detail::hierarchyVersion;
    parent_ = parentRect();
    ownCanvas_ = isRootCanvas() ? GetComponent<Canvas>() : nullptr;
    rootCanvas_ = rootCanvas();
    stale = true;
  }
  if (ownCanvas_) {
    // A root canvas is the whole canvas, whatever its own fields say.
    const Vec2 screen = EventSystem::screenSize();
    if (screen != screen_ || ownCanvas_->referenceResolution != reference_ ||
        ownCanvas_->matchWidthOrHeight != match_) {
      screen_ = screen;
      reference_ = ownCanvas_->referenceResolution;
      match_ = ownCanvas_->matchWidthOrHeight;
      scaleFactor_ = ownCanvas_->scaleFactor();
      stale = true;
    }
  } else {
    uint64_t upRevision = 0;
    if (parent_) {
      // The parent goes first, so its revision already reflects a change anywhere above it.
      parent_->Validate();
      upRevision = parent_->revision_;
    }
    const Vec3 s3 = transform().localScale();
    const Inputs now{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, Vec2(s3.x, s3.y)};
    if (upRevision != parentRevision_ || !(now == inputs_)) {
      parentRevision_ = upRevision;
      inputs_ = now;
      stale = true;
    }
  }
  if (stale) {
    if (ownCanvas_) {
      resolved_ = Frame{CanvasBox(screen_ / scaleFactor_), Vec2(1.0f), Vec2(0.0f)};
    } else {
      resolved_ = Resolve(parent_ ? parent_->mapped_ : Frame{});
    }
    mapped_ = OwnMapping(resolved_);
    // A fresh number makes each child see a mismatch at its next check and resolve again.
    revision_ = ++g_revisions;
  }
  // Outside a Pass this stores 0, which matches no later pass, since those count from 1.
  checked_ = pass;
}

RectTransform::Frame RectTransform::Resolve(const Frame& up) const {
  const Vec2 boxMin = Min(up.rect) + Size(up.rect) * anchorMin;
  const Vec2 boxMax = Min(up.rect) + Size(up.rect) * anchorMax;
  const Vec2 size = (boxMax - boxMin) + sizeDelta;
  Frame f;
  // Puts the pivot at the anchor box's pivot point plus the anchored position. In a 300 by 330
  // parent at the origin, anchors (0,1) to (1,1), pivot (0.5,1), position (0,-110) and size delta
  // (0,104) give x 0, y 330 - 110 - 104 = 116, width 300 and height 104.
  f.rect = MakeRect(boxMin + (boxMax - boxMin) * pivot + anchoredPosition - size * pivot, size);
  f.scale = up.scale;
  f.offset = up.offset;
  return f;
}

RectTransform::Frame RectTransform::OwnMapping(const Frame& f) const {
  // This element scales itself and its children about its pivot, then its parents map it on.
  const Vec3 s3 = ownCanvas_ ? Vec3(1.0f) : transform().localScale();
  const Vec2 s(s3.x, s3.y);
  const Vec2 pivotPos = Min(f.rect) + Size(f.rect) * pivot;
  // The offset keeps the pivot still under scaling. With scale 2, a pivot at 100 and identity
  // above, it is 100 - 200 = -100, so 100 stays at 100 while 150 moves to 200.
  return Frame{f.rect, f.scale * s, f.offset + f.scale * (pivotPos - pivotPos * s)};
}

Rect RectTransform::layoutRect() const {
  Validate();
  return resolved_.rect;
}

Rect RectTransform::canvasRect() const {
  Validate();
  const Frame& m = mapped_;
  const Vec2 a = Min(m.rect) * m.scale + m.offset;
  const Vec2 b = (Min(m.rect) + Size(m.rect)) * m.scale + m.offset;
  const Vec2 lo = glm::min(a, b);  // a negative scale mirrors the corners
  return MakeRect(lo, glm::max(a, b) - lo);
}

Vec2 RectTransform::canvasScale() const {
  Validate();
  return mapped_.scale;
}

float RectTransform::rootScaleFactor() const {
  if (!rootCanvas_) return 1.0f;
  if (const RectTransform* r = rootCanvas_->GetComponent<RectTransform>(); r && r->ownCanvas_) {
    r->Validate();
    return r->scaleFactor_;
  }
  return rootCanvas_->scaleFactor();
}

Rect RectTransform::screenRect() const {
  // Must come before rootCanvas_ is read, because the validation inside it refreshes that link.
  Rect r = canvasRect();
  if (rootCanvas_) {
    const float k = rootScaleFactor();
    r = Rect{r.x * k, r.y * k, r.w * k, r.h * k};
  }
  return r;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Goes on to the top instead of stopping at the first canvas, so the last one found, the
  // outermost, wins.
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
