#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
// Shared by every world in the process. Relaxed access is enough because the flag guards no other
// data.
std::atomic<bool> g_profiling{false};
}  // namespace

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Debian's shared Box2D calls its profile timer through the dynamic linker, so these stand in
// for its own and never read the clock: its readings, several per island and step, cost more
// than some of the steps they time. The step is timed from outside instead (Physics2D::Step).
b2Timer::b2Timer() { Reset(); }

void b2Timer::Reset() {
  m_start_sec = 0;
  m_start_usec = 0;
}

float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace engine {
namespace {

// The world constructed last, not owned here. The constructor sets it and the destructor clears
// it.
Physics2D* g_instance = nullptr;

// Box2D's defaults; more iterations buy little for round balls.
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr float kMaxCastDistance = 10000.0f;
// A cast that starts this close to a shape counts as touching it: Box2D's own cast stops
// short of such shapes and would miss them.
constexpr float kCastSkin = 3.0f * b2_linearSlop;
// Far beyond the rounding of the tests above, so skipping a shape this far off changes nothing.
constexpr float kClearMargin = 0.05f;

// Every fixture put into this world must carry its Collider2D in the user data: contacts and
// queries use the result without a null test.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
b2Vec2 ToB2(Vec2 v) { return b2Vec2(v.x, v.y); }
Vec2 ToVec(const b2Vec2& v) { return Vec2(v.x, v.y); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Reads the object's current layer, whereas contact filtering reads the collider's own layer_.
// With mask 0b1010, layer 3 passes (1010 >> 3 is 1) and layer 2 does not.
bool LayerInMask(const Collider2D* c, uint32_t mask) { return (mask >> c->gameObject().layer()) & 1u; }

// A collider made of several fixtures (an edge chain) begins touching another collider only
// with the first of its fixtures that touches it.
bool AlreadyTouching(b2Contact* contact, Collider2D* a, Collider2D* b, bool aIsMulti) {
  // Walk the contacts of the other side's body: a wall's list holds every ball that touches it.
  b2Body* body = (aIsMulti ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // Box2D marks a contact as touching before it calls BeginContact, so without the first test
    // the new contact would find itself and no chain contact would be reported.
    if (c == contact || !c->IsTouching()) continue;
    Collider2D* ca = ColliderOf(c->GetFixtureA());
    Collider2D* cb = ColliderOf(c->GetFixtureB());
    // Box2D may put the two colliders in either order, so both are compared.
    if ((ca == a && cb == b) || (ca == b && cb == a)) return true;
  }
  return false;
}

// A snapshot taken as the contact begins. The velocities are copied because the solver changes
// them before Deliver reads the event.
struct ContactEvent {
  Collider2D* a;
  Collider2D* b;
  Vec2 point;
  Vec2 normal;  // from a towards b
  Vec2 velocityA;
  Vec2 velocityB;
  bool trigger;
  bool multi;  // one side is made of several fixtures
};

}  // namespace

// The colliders of one layer mask bucketed into square cells from their poses in the world, built
// again on the first query after anything a query could see changed (once per fixed step while
// the game only steps): a query then tests the few colliders near it instead of walking Box2D's
// tree. Each collider is tested exactly as the tree walk tests it; only the order differs, so
// where that order picks the answer (a one-slot overlap that finds several, a cast that touches
// several at its start or meets two at the same distance) the query walks the tree after all.
struct Physics2D::Grid {
  struct Entry {
    Collider2D* collider;
    b2Fixture* fixture;
    b2AABB box;
    uint32_t mark;
    // A circle's world centre and radius, as a query would read them from its body (nothing has
    // moved since the build): most shapes are balls, tested from here without their body.
    bool circle;
    b2Vec2 centre;
    float radius;
  };
  // Balls are about a unit across and the searches a few units: a cell holds a handful.
  static constexpr float kCell = 2.0f;
  static constexpr int kMaxCells = 4096;
  // A collider over this many cells is visited by every query instead.
  static constexpr int kMaxSpan = 16;
  // Boxes grow a little so that a shape touching a query's edge is never left out by rounding.
  static constexpr float kPad = b2_linearSlop;

  uint32_t mask = 0;
  uint64_t changes = ~uint64_t{0};
  uint64_t layerChanges = ~uint64_t{0};
  uint64_t lastUse = 0;
  bool usable = false;
  float cell = kCell;
  float inv = 1.0f / kCell;
  float x0 = 0.0f, y0 = 0.0f;
  int nx = 0, ny = 0;
  uint32_t visit = 0;
  std::vector<Entry> entries;
  std::vector<uint32_t> start;  // per cell: first slot in `items`; one more at the end
  std::vector<uint32_t> fill;
  std::vector<uint32_t> items;  // entry indices, cell after cell
  std::vector<uint32_t> large;
  int builds = 0;

  int CellX(float x) const { return std::clamp(static_cast<int>((x - x0) * inv), 0, nx - 1); }
  int CellY(float y) const { return std::clamp(static_cast<int>((y - y0) * inv), 0, ny - 1); }

  void Build(const std::vector<Collider2D*>& colliders);

  template <class F>
  void Visit(const b2AABB& box, F&& f) {
    if (entries.empty()) return;
    if (++visit == 0) {
      for (Entry& e : entries) e.mark = 0;
      visit = 1;
    }
    auto test = [&](uint32_t i) {
      Entry& e = entries[i];
      if (e.mark == visit) return;
      e.mark = visit;
      if (b2TestOverlap(e.box, box)) f(e);
    };
    for (uint32_t i : large) test(i);
    if (box.upperBound.x < x0 || box.upperBound.y < y0 || box.lowerBound.x > x0 + static_cast<float>(nx) * cell ||
        box.lowerBound.y > y0 + static_cast<float>(ny) * cell)
      return;
    const int ax = CellX(box.lowerBound.x), bx = CellX(box.upperBound.x);
    const int ay = CellY(box.lowerBound.y), by = CellY(box.upperBound.y);
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) {
        const size_t c = static_cast<size_t>(y * nx + x);
        for (uint32_t k = start[c]; k < start[c + 1]; ++k) test(items[k]);
      }
  }
};

void Physics2D::Grid::Build(const std::vector<Collider2D*>& colliders) {
  ++builds;
  entries.clear();
  large.clear();
  items.clear();
  nx = ny = 0;
  usable = true;
  for (Collider2D* c : colliders) {
    if (!LayerInMask(c, mask)) continue;
    if (c->fixtures_.size() != 1 || c->fixtures_[0]->GetShape()->GetChildCount() != 1) {
      usable = false;
      entries.clear();
      return;
    }
    b2Fixture* f = c->fixtures_[0];
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    box.lowerBound -= b2Vec2(kPad, kPad);
    box.upperBound += b2Vec2(kPad, kPad);
    const b2Shape* shape = f->GetShape();
    const bool circle = shape->m_type == b2Shape::e_circle;
    const b2Vec2 centre =
        circle ? b2Mul(f->GetBody()->GetTransform(), static_cast<const b2CircleShape*>(shape)->m_p) : b2Vec2(0, 0);
    entries.push_back({c, f, box, 0, circle, centre, shape->m_radius});
  }
  if (entries.empty()) return;
  b2AABB all = entries[0].box;
  for (const Entry& e : entries) all.Combine(e.box);
  x0 = all.lowerBound.x;
  y0 = all.lowerBound.y;
  const float w = all.upperBound.x - x0, h = all.upperBound.y - y0;
  cell = kCell;
  for (;;) {
    nx = static_cast<int>(w / cell) + 1;
    ny = static_cast<int>(h / cell) + 1;
    if (nx * ny <= kMaxCells) break;
    cell *= 2.0f;
  }
  inv = 1.0f / cell;
  start.assign(static_cast<size_t>(nx * ny) + 1, 0);
  auto span = [&](const Entry& e, int& ax, int& bx, int& ay, int& by) {
    ax = CellX(e.box.lowerBound.x);
    bx = CellX(e.box.upperBound.x);
    ay = CellY(e.box.lowerBound.y);
    by = CellY(e.box.upperBound.y);
    return (bx - ax + 1) * (by - ay + 1) <= kMaxSpan;
  };
  int ax, bx, ay, by;
  for (const Entry& e : entries) {
    if (!span(e, ax, bx, ay, by)) continue;
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) ++start[static_cast<size_t>(y * nx + x) + 1];
  }
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  items.resize(start.back());
  fill.assign(start.begin(), start.end() - 1);
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if (!span(entries[i], ax, bx, ay, by)) {
      large.push_back(i);
      continue;
    }
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) items[fill[static_cast<size_t>(y * nx + x)]++] = i;
  }
}

struct Physics2D::Impl final : b2ContactListener, b2ContactFilter {
  explicit Impl(Physics2D& owner) : owner(owner), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }

  static bool IsMulti(const Collider2D* a, const Collider2D* b) {
    return a->fixtures_.size() > 1 || b->fixtures_.size() > 1;
  }

  // Replaces Box2D's default filter, so the fixtures' category, mask and group bits have no say.
  // One direction is enough to test because IgnoreLayerCollision writes both masks.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    return owner.LayersMeet(ColliderOf(fa)->layer_, ColliderOf(fb)->layer_);
  }

  // Only records: game code never runs while the world is locked.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    const bool multi = IsMulti(a, b);
    // A ball resting on the joint of two segments touches two fixtures, and only the first makes
    // an event.
    if (multi && AlreadyTouching(contact, a, b, a->fixtures_.size() > 1)) return;
    ContactEvent e{a,
                   b,
                   Vec2(0.0f),
                   Vec2(0.0f),
                   ToVec(fa->GetBody()->GetLinearVelocity()),
                   ToVec(fb->GetBody()->GetLinearVelocity()),
                   fa->IsSensor() || fb->IsSensor(),
                   multi};
    // Box2D computes no manifold for sensors, so a trigger event keeps a zero point and normal.
    if (!e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      e.normal = ToVec(wm.normal);
      // Two flat faces meet in two manifold points, and their midpoint is reported: (0, 0) and (1,
      // 0) give (0.5, 0).
      e.point = n >= 2 ? 0.5f * (ToVec(wm.points[0]) + ToVec(wm.points[1])) : ToVec(wm.points[0]);
    }
    events.push_back(e);
  }

  // A shape moving from one segment of a chain to the next may leave the first before it
  // touches the second within one step; that is no new contact.
  void EndContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    // The pair is stored with the lower pointer first, so EndedThisStep finds it whichever way
    // round it asks.
    if (IsMulti(a, b)) ended.emplace_back(std::min(a, b), std::max(a, b));
  }

  // Covers the order that AlreadyTouching cannot see: the old segment's contact has ended before
  // the new one begins, so nothing is touching at that moment.
  bool EndedThisStep(const Collider2D* a, const Collider2D* b) const {
    auto key = std::make_pair(std::min(a, b), std::max(a, b));
    return std::find(ended.begin(), ended.end(), key) != ended.end();
  }

  Physics2D& owner;
  b2World world;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> delivering;
  std::vector<Collider2D*> picked;
  std::vector<std::pair<const Collider2D*, const Collider2D*>> ended;
  // A few masks are searched often (the balls); others take a slot when they come.
  std::array<Grid, 4> grids;
  uint64_t gridClock = 0;
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>(*this)) {
  // All bits set: each layer meets every layer, itself included.
  masks_.fill(0xFFFFFFFFu);
  g_instance = this;
}

Physics2D::~Physics2D() {
  // A newer world may have taken the pointer over, and it must keep it.
  if (g_instance == this) g_instance = nullptr;
}

Physics2D& Physics2D::Instance() {
  // GetSystem has to run the constructor, which sets g_instance, before the dereference below.
  if (!g_instance) Engine::Current().GetSystem<Physics2D>();
  return *g_instance;
}

b2World& Physics2D::world() { return impl_->world; }

int Physics2D::bodyCount() const { return impl_->world.GetBodyCount(); }

int Physics2D::awakeBodyCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    n += b->GetType() == b2_dynamicBody && b->IsAwake();
  return n;
}

int Physics2D::touchingContactCount() const {
  int n = 0;
  // The world's list also holds pairs whose bounding boxes overlap while their shapes are still
  // apart.
  for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
  return n;
}

// One bit per kind: kWarnBodyValue is 1 and uses bit value 2. Later calls of the same kind stay
// silent even with a different text.
void Physics2D::WarnOnce(Warning kind, const char* text) {
  const uint32_t bit = 1u << kind;
  if (warned_ & bit) return;
  warned_ |= bit;
  Log::Warning("Physics2D: {}", text);
}

void Physics2D::Add(Collider2D* c) {
  Changed();
  c->slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
  if (c->slot_ < 0) return;
  Changed();
  Collider2D* last = colliders_.back();
  colliders_[static_cast<size_t>(c->slot_)] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  c->slot_ = -1;
}

void Physics2D::Add(Rigidbody2D* rb) {
  Changed();
  rb->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
}

void Physics2D::Remove(Rigidbody2D* rb) {
  if (rb->slot_ < 0) return;
  Changed();
  Rigidbody2D* last = bodies_.back();
  bodies_[static_cast<size_t>(rb->slot_)] = last;
  last->slot_ = rb->slot_;
  bodies_.pop_back();
  rb->slot_ = -1;
}

Vec2 Physics2D::gravity() { return ToVec(Instance().world().GetGravity()); }

void Physics2D::SetGravity(Vec2 g) {
  Physics2D& p = Instance();
  // A NaN here would spread into the velocity of every falling body, so the old gravity stays in
  // force.
  if (!Finite(g)) {
    p.WarnOnce(kWarnBodyValue, "a non-finite value was refused (gravity, velocity, force, position or mass)");
    return;
  }
  p.world().SetGravity(ToB2(g));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  Physics2D& p = Instance();
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics2D::IgnoreLayerCollision: layers {} and {} must lie in 0..31", a, b);
    return;
  }
  // For layers 2 and 5, ab is 32 and ba is 4: layer 2 changes bit 5 and layer 5 changes bit 2.
  // When a equals b, both references name one mask and the second write repeats the first.
  const uint32_t ab = 1u << b, ba = 1u << a;
  auto& ma = p.masks_[static_cast<size_t>(a)];
  auto& mb = p.masks_[static_cast<size_t>(b)];
  const uint32_t before = ma;
  ma = ignore ? (ma & ~ab) : (ma | ab);
  mb = ignore ? (mb & ~ba) : (mb | ba);
  // The masks are kept symmetric, so an unchanged first mask means an unchanged second one, and no
  // contact needs filtering again.
  if (ma == before) return;
  // Box2D keeps the filter's answer for existing contacts; Refilter makes it ask ShouldCollide
  // again.
  for (Collider2D* c : p.colliders_)
    if (c->layer_ == a || c->layer_ == b)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !Instance().LayersMeet(a, b);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  return Instance().masks_[static_cast<size_t>(layer)];
}

// --- stepping ------------------------------------------------------------------------------

void Physics2D::Sync() {
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncFromTransform();
  // Backwards: a collider rebuilt here leaves its slot to the last one, which is done already.
  for (size_t i = colliders_.size(); i > 0; --i) colliders_[i - 1]->Sync();
}

void Physics2D::SyncTransforms() { Instance().Sync(); }

void Physics2D::SetProfiling(bool on) { g_profiling.store(on, std::memory_order_relaxed); }
bool Physics2D::profiling() { return g_profiling.load(std::memory_order_relaxed); }

void Physics2D::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  if (stepping_) {
    Log::Error("Physics2D::Step: called from a contact callback; the world steps once per fixed step");
    return;
  }
  stepping_ = true;
  Sync();
  impl_->ended.clear();
  if (profiling()) {
    const auto start = std::chrono::steady_clock::now();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    box2dStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } else {
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  }
  Changed();
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->WriteToTransform();
  Deliver();
  stepping_ = false;
}

namespace {

// A collider still takes part in a contact when it is in the world and its object lives on.
bool Receives(const Collider2D* c) {
  return c->isActiveAndEnabled() && !c->gameObject().destroying() && c->gameObject().activeInHierarchy();
}

// Calls f on the object's enabled behaviours in component order. The loop goes by index and reads
// the size again each round because a callback may add components.
template <class F>
void SendTo(GameObject& go, F&& f) {
  const auto& comps = go.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    // Asked before each component, since the previous callback may have destroyed or deactivated
    // the object.
    if (go.destroying() || !go.activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(comps[i].get()); b && b->isActiveAndEnabled()) f(*b);
  }
}

// The collider's object, then its body's object when the collider sits on a child.
template <class F>
void SendToOwners(Collider2D* self, Collider2D* other, F&& f) {
  if (!Receives(self) || !Receives(other)) return;
  SendTo(self->gameObject(), f);
  Rigidbody2D* rb = self->attachedRigidbody();
  // Both sides are asked again because the first round of callbacks may have disabled either. A
  // body on the collider's own object is skipped, or its behaviours would hear of the contact
  // twice.
  if (rb && &rb->gameObject() != &self->gameObject() && Receives(self) && Receives(other)) SendTo(rb->gameObject(), f);
}

}  // namespace

void Physics2D::Deliver() {
  if (impl_->events.empty()) return;
  // Swapped out: callbacks that disable colliders make Box2D report ended contacts meanwhile.
  std::swap(impl_->events, impl_->delivering);
  for (const ContactEvent& e : impl_->delivering) {
    if (e.multi && impl_->EndedThisStep(e.a, e.b)) continue;
    if (e.trigger) {
      SendToOwners(e.a, e.b, [&](Behaviour& b) { b.OnTriggerContact(e.b); });
      SendToOwners(e.b, e.a, [&](Behaviour& b) { b.OnTriggerContact(e.a); });
      continue;
    }
    Collision2D toA{e.b,       e.b->attachedRigidbody(), &e.b->gameObject(), e.a, e.point,
                    -e.normal, e.velocityA - e.velocityB};
    SendToOwners(e.a, e.b, [&](Behaviour& b) { b.OnContact(toA); });
    Collision2D toB{e.a,      e.a->attachedRigidbody(), &e.a->gameObject(), e.b, e.point,
                    e.normal, e.velocityB - e.velocityA};
    SendToOwners(e.b, e.a, [&](Behaviour& b) { b.OnContact(toB); });
  }
  impl_->delivering.clear();
}

// --- queries -------------------------------------------------------------------------------

namespace {

// Lets a lambda serve as Box2D's query callback: returning true continues the query and false ends
// it.
template <class F>
class QueryFn final : public b2QueryCallback {
 public:
  explicit QueryFn(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F f_;
};

// Box2D compares enlarged bounding boxes, so f also receives fixtures that miss the box and must
// do the exact test itself. A chain may be reported once for each of its segments.
template <class F>
void Query(b2World& world, const b2AABB& box, F&& f) {
  QueryFn<std::decay_t<F>> cb(std::forward<F>(f));
  world.QueryAABB(&cb, box);
}

b2AABB Box(Vec2 p, float r) {
  b2AABB box;
  box.lowerBound = b2Vec2(p.x - r, p.y - r);
  box.upperBound = b2Vec2(p.x + r, p.y + r);
  return box;
}

// Looks at the first n entries only; those behind them are not results of this query.
bool Contains(const std::span<Collider2D*> found, int n, const Collider2D* c) {
  return std::find(found.begin(), found.begin() + n, c) != found.begin() + n;
}

// One circle sweep tested against shape after shape, keeping the nearest hit.
struct CastQuery {
  b2DistanceProxy caster;
  b2Transform start;
  Vec2 origin{0.0f}, dir{0.0f};
  float distance = 0.0f;
  std::optional<RaycastHit2D> best;
  // Which of several equal answers wins depends on the order of the tests.
  int touching = 0;
  bool tied = false;
  bool zero = false;  // a hit at the start by a shape not counted as touching

  // `cleared`: the shape is known not to be a circle clear of the sweep.
  void Test(Collider2D* c, const b2Fixture& f, int32 child, bool cleared = false) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (!cleared && f.GetShape()->m_type == b2Shape::e_circle &&
        Clear(b2Mul(xf, static_cast<const b2CircleShape*>(f.GetShape())->m_p), f.GetShape()->m_radius))
      return;
    b2DistanceProxy target;
    target.Set(f.GetShape(), child);

    b2DistanceInput din;
    din.proxyA = target;
    din.proxyB = caster;
    din.transformA = xf;
    din.transformB = start;
    din.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput dout;
    b2Distance(&dout, &cache, &din);
    if (dout.distance <= kCastSkin) {
      ++touching;
      if (!best || best->fraction > 0.0f) {
        Vec2 n = ToVec(dout.pointB - dout.pointA);
        float len = std::sqrt(n.x * n.x + n.y * n.y);
        Vec2 normal = len > 1e-6f && dout.distance > 0.0f ? n / len : -dir;
        best = RaycastHit2D{c, ToVec(dout.pointA), normal, origin, 0.0f, 0.0f};
      }
      return;
    }
    if (distance <= 0.0f) return;
    b2ShapeCastInput in;
    in.proxyA = target;
    in.proxyB = caster;
    in.transformA = xf;
    in.transformB = start;
    in.translationB = ToB2(dir * distance);
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) return;
    zero |= out.lambda == 0.0f;
    if (best && out.lambda == best->fraction) tied = true;
    if (!best || out.lambda < best->fraction) {
      tied = false;
      best = RaycastHit2D{
          c,         ToVec(out.point), ToVec(out.normal), origin + dir * (distance * out.lambda), distance * out.lambda,
          out.lambda};
    }
  }

  // A circle that stays well clear of the whole sweep can neither touch its start nor be met:
  // most shapes near a bullet are, and this spares them the general solvers.
  bool Clear(const b2Vec2& centre, float radius) const {
    const Vec2 to = Vec2(centre.x, centre.y) - origin;
    const float along = std::clamp(to.x * dir.x + to.y * dir.y, 0.0f, distance);
    const Vec2 off = to - dir * along;
    const float reach = radius + caster.m_radius + kCastSkin + kClearMargin;
    return off.x * off.x + off.y * off.y > reach * reach;
  }

  bool ambiguous() const { return touching > 1 || (touching == 0 && tied) || zero; }
};

}  // namespace

Physics2D::Grid* Physics2D::GridFor(uint32_t layerMask) {
  auto& grids = impl_->grids;
  Grid* g = nullptr;
  for (Grid& candidate : grids)
    if (candidate.lastUse && candidate.mask == layerMask) g = &candidate;
  if (!g) {
    g = &*std::min_element(grids.begin(), grids.end(),
                           [](const Grid& a, const Grid& b) { return a.lastUse < b.lastUse; });
    g->mask = layerMask;
    g->changes = ~uint64_t{0};
  }
  g->lastUse = ++impl_->gridClock;
  if (g->changes != changes_ || g->layerChanges != GameObject::layerChanges()) {
    g->Build(colliders_);
    g->changes = changes_;
    g->layerChanges = GameObject::layerChanges();
  }
  return g->usable ? g : nullptr;
}

namespace {

// Whether the fixture meets the circle (a point when the radius is 0), as the tree walk tests it.
bool OverlapsCircle(b2Fixture* f, const b2CircleShape& circle) {
  const b2Shape* shape = f->GetShape();
  if (circle.m_radius == 0.0f) return f->TestPoint(circle.m_p);
  if (shape->m_type == b2Shape::e_circle) {
    // Balls are circles: a distance test instead of a general overlap solve.
    const b2Vec2 centre = b2Mul(f->GetBody()->GetTransform(), static_cast<const b2CircleShape*>(shape)->m_p);
    const float reach = circle.m_radius + shape->m_radius;
    return b2DistanceSquared(centre, circle.m_p) <= reach * reach;
  }
  const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
  for (int32 i = 0; i < shape->GetChildCount(); ++i)
    if (b2TestOverlap(&circle, 0, shape, i, identity, f->GetBody()->GetTransform())) return true;
  return false;
}

}  // namespace

int Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask, std::span<Collider2D*> results) {
  Physics2D& p = Instance();
  if (!Finite(point) || !(radius >= 0.0f) || !std::isfinite(radius)) {
    p.WarnOnce(kWarnQuery, "a query with a non-finite point, radius or direction or a negative radius finds nothing");
    return 0;
  }
  if (results.empty()) return 0;
  b2CircleShape circle;
  circle.m_p = ToB2(point);
  circle.m_radius = radius;
  const b2AABB box = Box(point, radius);
  if (Grid* grid = p.GridFor(layerMask)) {
    int found = 0;
    Collider2D* first = nullptr;
    grid->Visit(box, [&](const Grid::Entry& e) {
      if (OverlapsCircle(e.fixture, circle) && ++found == 1) first = e.collider;
    });
    // One or none: the same answer in any order.
    if (found <= 1) {
      if (first) results[0] = first;
      return found;
    }
  }
  int n = 0;
  const int capacity = static_cast<int>(results.size());
  Query(p.world(), box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!LayerInMask(c, layerMask) || !OverlapsCircle(f, circle)) return true;
    // A chain is reported once per segment near the circle.
    if ((f->GetShape()->GetChildCount() > 1 || c->fixtures_.size() > 1) && Contains(results, n, c)) return true;
    results[static_cast<size_t>(n++)] = c;
    return n < capacity;
  });
  return n;
}

int Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& results) {
  results.clear();
  for (;;) {
    // Uses the capacity the caller's vector already has, and at least 8 entries.
    results.resize(std::max<size_t>(results.capacity(), 8));
    int n = OverlapCircle(point, radius, layerMask, std::span<Collider2D*>(results));
    // Only a result with room left proves that nothing was cut off. Exactly 8 found in 8 entries
    // leads to a second query with at least 16.
    if (static_cast<size_t>(n) < results.size()) {
      results.resize(static_cast<size_t>(n));
      return n;
    }
    results.reserve(results.size() * 2);  // full: look again with room to spare
  }
}

std::optional<RaycastHit2D> Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                  uint32_t layerMask) {
  Physics2D& p = Instance();
  if (!Finite(origin) || !Finite(direction) || !(radius >= 0.0f) || !std::isfinite(radius) || std::isnan(distance)) {
    p.WarnOnce(kWarnQuery, "a query with a non-finite point, radius or direction or a negative radius finds nothing");
    return std::nullopt;
  }
  distance = std::clamp(distance, 0.0f, kMaxCastDistance);
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  const Vec2 dir = len > 0.0f ? direction / len : Vec2(0.0f);
  if (len == 0.0f) distance = 0.0f;
  const Vec2 end = origin + dir * distance;

  b2AABB box;
  box.lowerBound =
      b2Vec2(std::min(origin.x, end.x) - radius - kCastSkin, std::min(origin.y, end.y) - radius - kCastSkin);
  box.upperBound =
      b2Vec2(std::max(origin.x, end.x) + radius + kCastSkin, std::max(origin.y, end.y) + radius + kCastSkin);

  const b2Vec2 centre(0.0f, 0.0f);
  CastQuery q;
  q.caster.Set(&centre, 1, radius);
  q.start = b2Transform(ToB2(origin), b2Rot(0.0f));
  q.origin = origin;
  q.dir = dir;
  q.distance = distance;
  if (Grid* grid = p.GridFor(layerMask)) {
    grid->Visit(box, [&](const Grid::Entry& e) {
      if (e.circle && q.Clear(e.centre, e.radius)) return;
      q.Test(e.collider, *e.fixture, 0, e.circle);
    });
    if (!q.ambiguous()) return q.best;
    q.best.reset();
  }
  Query(p.world(), box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!LayerInMask(c, layerMask)) return true;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) q.Test(c, *f, child);
    return true;
  });
  return q.best;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  Physics2D& p = Instance();
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
    p.WarnOnce(kWarnQuery, "a query with a non-finite point, radius or direction or a negative radius finds nothing");
    return std::nullopt;
  }
  distance = std::clamp(distance, 0.0f, kMaxCastDistance);
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A ray without length has no direction, and Box2D requires a positive length.
  if (len == 0.0f || distance == 0.0f) return std::nullopt;
  const Vec2 end = origin + direction / len * distance;

  struct Callback final : b2RayCastCallback {
    uint32_t mask;
    std::optional<RaycastHit2D> hit;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      // -1 makes Box2D pass over the fixture and leaves the ray at its present length.
      if (!LayerInMask(c, mask)) return -1.0f;
      hit = RaycastHit2D{c, ToVec(point), ToVec(normal), ToVec(point), 0.0f, fraction};
      return fraction;  // clip the ray: only nearer hits follow
    }
  } cb;
  cb.mask = layerMask;
  p.world().RayCast(&cb, ToB2(origin), ToB2(end));
  // The callback knows only the fraction, so the distance is filled in here: 0.25 of 8 is 2.
  if (cb.hit) cb.hit->distance = cb.hit->fraction * distance;
  return cb.hit;
}

int Physics2D::PickAll(Vec2 worldPoint, uint32_t layerMask, std::vector<Collider2D*>& results) {
  results.clear();
  Physics2D& p = Instance();
  if (!Finite(worldPoint)) {
    p.WarnOnce(kWarnQuery, "a query with a non-finite point, radius or direction or a negative radius finds nothing");
    return 0;
  }
  // The cast and overlap queries do not do this; they see the poses of the last sync or step.
  p.Sync();
  const b2Vec2 at = ToB2(worldPoint);
  Query(p.world(), Box(worldPoint, 0.0f), [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    // The last test keeps a collider with several fixtures from being listed twice.
    if (LayerInMask(c, layerMask) && f->TestPoint(at) && std::find(results.begin(), results.end(), c) == results.end())
      results.push_back(c);
    return true;
  });
  // Smaller z first, then the larger instance ID: z 1, 0, 0 with IDs 7, 3, 9 sorts to 9, 3, 7.
  std::sort(results.begin(), results.end(), [](Collider2D* a, Collider2D* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return a->gameObject().GetInstanceID() > b->gameObject().GetInstanceID();
  });
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::Pick(Vec2 worldPoint, uint32_t layerMask) {
  // A buffer kept by the world, so repeated picks reuse its capacity; each call overwrites it.
  std::vector<Collider2D*>& found = Instance().impl_->picked;
  PickAll(worldPoint, layerMask, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace engine
