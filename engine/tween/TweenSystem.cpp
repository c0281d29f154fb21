/*
 * Runs tweens and sequences from a table of slots, stepping them once per frame in
 * OnAfterRoutines. A handle holds a slot and a serial and is looked up again on each use, so it
 * reads as dead once its node has gone. Advance turns elapsed time into a pass and a progress,
 * Apply writes the value, and Finish ends the node and fires its callbacks. A sequence owns the
 * nodes of its items and drives them with its own clock. Callbacks may kill, restart or create
 * tweens in mid-step, so nodes are first marked retired and reclaimed only when no Guard is left,
 * and epochs tell an interrupted step to stop.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace detail {

// The weak pointer tells when the target has been freed; the raw pointer is only compared, in
// KillTarget, and never followed.
struct TweenBinding {
  const Object* object;
  std::weak_ptr<const void> life;
};

struct TweenNode {
  enum class Kind { Value, Punch, Sequence, Callback };
  struct Child {
    // Start on the sequence's timeline; the item's own delay is counted on top, inside its node.
    float at;
    std::unique_ptr<TweenNode> node;
  };

  Kind kind = Kind::Value;
  uint64_t serial = 0;
  uint32_t slot = 0;
  // Dead to handles and loops, though the storage stays until ReclaimRetired.
  bool retired = false;

  float duration = 0;  // of one loop; a sequence's timeline length
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool relative = false;
  bool unscaled = false;
  bool autoKill = true;
  bool paused = false;
  bool wrapAngles = false;  // absolute rotations take the short way round
  int loops = 1;            // < 0: forever
  LoopType loopType = LoopType::Restart;
  std::string id;
  std::vector<TweenBinding> bindings;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;  // also the call of a sequence's callback item

  Getter get;
  Setter set;
  glm::vec4 end{0.0f};  // the punch vector for a punch
  glm::vec4 start{0.0f};
  // Full distance from start to the end of a pass, worked out once in Start.
  glm::vec4 change{0.0f};
  int vibrato = 10;
  float elasticity = 1;

  std::vector<Child> children;
  // Start time of the item added last, which is where Join places the next one.
  float lastAt = 0;

  // On the node's own clock, delay included; for an item of a sequence it is the time since its
  // place on the timeline.
  double elapsed = 0;
  bool started = false;
  bool completed = false;
  // The pass last stepped. A sequence compares it with the new one to notice that the timeline has
  // started over.
  int loop = 0;
  // Bumped whenever the node is jumped, rewound or killed from outside its own step, so that a
  // step interrupted by a callback does not carry on with stale state.
  uint32_t epoch = 0;
};

}  // namespace detail

namespace {
using Node = detail::TweenNode;

// Serials are never reused, not even by a later engine, so an old handle can never match a new
// tween that happens to sit in the same slot.
uint64_t g_lastSerial = 0;

// Nodes of retired tweens, emptied, for the next tweens: a turret's every shot starts a sequence
// of several, so a steady frame would otherwise allocate a node per tween.
constexpr size_t kSpareNodes = 1024;
// Nodes in here have been through Recycle, so NewNode can hand them out as if freshly made.
thread_local std::vector<std::unique_ptr<Node>> t_spareNodes;

std::unique_ptr<Node> NewNode() {
  if (t_spareNodes.empty()) return std::make_unique<Node>();
  std::unique_ptr<Node> n = std::move(t_spareNodes.back());
  t_spareNodes.pop_back();
  return n;
}

// Resets the node (and its children) to a fresh one, keeping only the storage of its lists.
void Recycle(std::unique_ptr<Node> n) {
  if (!n) return;
  for (auto& child : n->children) Recycle(std::move(child.node));
  // The lists are moved out around the reset because the assignment would otherwise drop their
  // buffers. The same assignment destroys the getter, setter and callbacks, along with whatever
  // they captured.
  auto children = std::move(n->children);
  auto bindings = std::move(n->bindings);
  std::string id = std::move(n->id);
  *n = Node{};
  children.clear();
  bindings.clear();
  id.clear();
  n->children = std::move(children);
  n->bindings = std::move(bindings);
  n->id = std::move(id);
  // With the pool full, the node is simply freed when `n` goes out of scope.
  if (t_spareNodes.size() < kSpareNodes) t_spareNodes.push_back(std::move(n));
}

bool Forever(const Node& n) { return n.loops < 0; }
// A delay of 0.5 and three loops of 2 s give 6.5. A forever-looping node counts as one pass here,
// so callers test Forever first.
double Length(const Node& n) { return n.delay + static_cast<double>(n.duration) * std::max(n.loops, 1); }

// A node without bindings counts as alive. A sequence's list also holds the bindings of its items.
bool TargetsAlive(const Node& n) {
  for (const auto& b : n.bindings)
    if (b.life.expired()) return false;
  return true;
}

// Brings an angle into (-180, 180]: 350 becomes -10 and -270 becomes 90. After fmod the value lies
// within one turn of zero, so a single correction is enough.
float ShortAngle(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

// A sine with `vibrato` half-waves under a linear fade. With vibrato 10 and elasticity 0.5, u =
// 0.05 gives 0.95 and u = 0.15 gives -0.5 * 0.85 = -0.425. Both ends return exactly 0, so a punch
// lands on its start value.
float PunchCurve(float u, int vibrato, float elasticity) {
  if (u <= 0.0f || u >= 1.0f) return 0.0f;
  float swing = std::sin(u * 3.14159265f * static_cast<float>(std::max(vibrato, 1)));
  if (swing < 0.0f) swing *= std::clamp(elasticity, 0.0f, 1.0f);
  return swing * (1.0f - u);
}

// Runs when the delay is over, or from Finish if the tween is jumped before that. Sequences and
// callback items have no getter, so they are only marked as started.
void Start(Node& n) {
  n.started = true;
  if (n.kind != Node::Kind::Value && n.kind != Node::Kind::Punch) return;
  n.start = n.get();
  if (n.kind != Node::Kind::Value) return;
  // From 10 with an end of 30, the change is 20, or 30 when relative.
  n.change = n.relative ? n.end : n.end - n.start;
  // From 350 to 10 the raw change of -340 becomes 20, a short turn forwards.
  if (n.wrapAngles && !n.relative)
    for (int i = 0; i < 4; ++i) n.change[i] = ShortAngle(n.change[i]);
}

// Sets the value at progress `u` of one pass; the ends are set exactly, never through the ease.
void Apply(Node& n, float u) {
  if (n.kind == Node::Kind::Punch) {
    n.set(n.start + n.end * PunchCurve(u, n.vibrato, n.elasticity));
  } else if (n.kind == Node::Kind::Value) {
    if (u <= 0.0f) {
      n.set(n.start);
    } else if (u >= 1.0f) {
      // A relative `end` is only an offset, and a wrapped turn from 350 to 10 must stop at 370,
      // the same angle without a jump back. Otherwise `end` is written as given, free of rounding.
      n.set(n.relative || n.wrapAngles ? n.start + n.change : n.end);
    } else {
      n.set(n.start + n.change * Evaluate(n.ease, u));
    }
  }
}

std::unique_ptr<Node> ValueNode(detail::Getter get, detail::Setter set, glm::vec4 end, float duration) {
  auto n = NewNode();
  n->get = std::move(get);
  n->set = std::move(set);
  n->end = end;
  n->duration = std::max(duration, 0.0f);
  return n;
}

void Bind(Node& n, const Object* target) {
  if (target) n.bindings.push_back({target, target->lifetime()});
}
}  // namespace

// Keeps retired nodes in memory while code up the stack may still hold pointers to them. Guards
// nest, and the outermost one reclaims on its way out.
struct TweenSystem::Guard {
  explicit Guard(TweenSystem& s) : sys(s) { ++sys.depth_; }
  ~Guard() {
    if (--sys.depth_ == 0) sys.ReclaimRetired();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  TweenSystem& sys;
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Spawn(std::unique_ptr<Node> node) {
  return Engine::Current().GetSystem<TweenSystem>().Add(std::move(node));
}

// Serial 0 is the empty handle. The range check covers a handle whose slot lies beyond this
// system's table, and the serial check one whose slot has been given to a newer tween.
TweenSystem::Node* TweenSystem::Find(const Tween& h) const {
  if (h.serial_ == 0 || h.slot_ >= slots_.size()) return nullptr;
  Node* n = slots_[h.slot_].get();
  return n && n->serial == h.serial_ && !n->retired ? n : nullptr;
}

Tween TweenSystem::Add(std::unique_ptr<Node> node) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Counting up before use makes 1 the first serial, which leaves 0 free for the empty handle.
  node->serial = ++g_lastSerial;
  node->slot = slot;
  const uint64_t serial = node->serial;
  slots_[slot] = std::move(node);
  return Tween(slot, serial);
}

// Moves a fresh tween's node out of its slot and into the caller's hands. The slot is then empty,
// so the tween's own handle finds nothing and the frame loop no longer steps it.
std::unique_ptr<TweenSystem::Node> TweenSystem::Take(const Tween& h, const Node& sequence) {
  Node* n = Find(h);
  if (n == &sequence) {
    Log::Error("Sequence: a sequence cannot contain itself; ignored");
    return nullptr;
  }
  if (!n) {
    Log::Error("Sequence: the tween to add has ended or was added to a sequence already; ignored");
    return nullptr;
  }
  // Elapsed time is tested too, because a tween still waiting out its delay has not started but
  // has already used its own clock.
  if (n->started || n->elapsed > 0) {
    Log::Error("Sequence: the tween to add has begun playing on its own; ignored");
    return nullptr;
  }
  if (Forever(*n)) {
    Log::Error("Sequence: a tween that loops forever has no end to place the next item at; ignored");
    return nullptr;
  }
  const uint32_t slot = n->slot;
  std::unique_ptr<Node> taken = std::move(slots_[slot]);
  freeSlots_.push_back(slot);
  return taken;
}

void TweenSystem::AddChild(Node& seq, float at, std::unique_ptr<Node> child) {
  seq.lastAt = at;
  // Grows only if the item ends later than the rest: one of 0.5 s placed at 1 s lifts a length of
  // 1.2 to 1.5.
  seq.duration = std::max(seq.duration, static_cast<float>(at + Length(*child)));
  // Copied up so that the target check on the sequence alone covers its items.
  seq.bindings.insert(seq.bindings.end(), child->bindings.begin(), child->bindings.end());
  seq.children.push_back({at, std::move(child)});
}

void TweenSystem::Invoke(Node& n, std::function<void()> Node::*callback) {
  // Moved out while it runs, so a callback that replaces itself or kills its tween is safe.
  auto fn = std::exchange(n.*callback, nullptr);
  if (!fn) return;
  // Holds off reclaiming while the callback runs, because `n` is read again afterwards. The drop
  // below does not reclaim; that is left to the Guard held further up the stack.
  ++depth_;
  fn();
  --depth_;
  // Put back so that a later restart can call it again, unless the callback installed another in
  // the meantime.
  if (!(n.*callback)) n.*callback = std::move(fn);
}

// Steps the items that have been reached to `time` on the timeline, in the order they were added.
// Returns false when a callback has jumped, rewound or killed the sequence; the caller must then
// stop without touching its state.
bool TweenSystem::AdvanceChildren(Node& seq, double time) {
  const uint32_t epoch = seq.epoch;
  for (auto& c : seq.children) {
    const double local = time - c.at;
    Node& child = *c.node;
    if (local < 0 || child.completed) continue;
    // Capped at the item's length, so a long frame finishes it exactly. Completed items are
    // skipped above, so a callback item fires once per pass.
    Advance(child, std::min(local, Length(child)));
    if (seq.epoch != epoch || seq.retired) return false;
  }
  return true;
}

// Places the node at time `t`, delay included. With a delay of 0.5 and a duration of 2, t = 3
// leaves 2.5 s, so loop 1 at u = 0.25; a yoyo plays that pass backwards and applies 0.75.
void TweenSystem::Advance(Node& n, double t) {
  if (n.completed) return;
  n.elapsed = t;
  if (t < n.delay) return;
  // A zero duration finishes even a forever-looping tween, and keeps the divisions below away from
  // zero.
  if ((!Forever(n) && t >= Length(n)) || n.duration <= 0.0f) {
    Finish(n);
    return;
  }
  const uint32_t epoch = n.epoch;
  if (!n.started) Start(n);
  const double local = t - n.delay;
  const int loop = static_cast<int>(local / n.duration);
  const float u = static_cast<float>((local - static_cast<double>(loop) * n.duration) / n.duration);
  if (n.kind == Node::Kind::Sequence) {
    if (loop != n.loop) {
      // The pass that ended plays out (its callbacks fire) before the timeline starts over.
      if (!AdvanceChildren(n, n.duration)) return;
      // Rewinds the items and not `n` itself, which would reset the sequence's clock and bump its
      // epoch.
      for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) Rewind(*it->node);
      n.loop = loop;
    }
    if (!AdvanceChildren(n, static_cast<double>(u) * n.duration)) return;
  } else {
    n.loop = loop;
    Apply(n, n.loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0f - u : u);
  }
  // A setter may have killed or restarted this tween, in which case the update call belongs to a
  // stale step.
  if (n.epoch == epoch && !n.retired) Invoke(n, &Node::onUpdate);
}

void TweenSystem::Finish(Node& n) {
  if (n.completed) return;
  const uint32_t epoch = n.epoch;
  if (!n.started) Start(n);
  if (n.kind == Node::Kind::Sequence) {
    if (!AdvanceChildren(n, n.duration)) return;
  } else {
    // Counted from zero: a yoyo of two loops has last loop 1, which is odd, so it ends back at its
    // start value.
    const int lastLoop = Forever(n) ? n.loop : std::max(n.loops, 1) - 1;
    Apply(n, n.loopType == LoopType::Yoyo && lastLoop % 2 == 1 ? 0.0f : 1.0f);
  }
  // Set before the callbacks, so completing the tween again from inside one does not run the
  // ending twice.
  n.completed = true;
  if (!Forever(n)) n.elapsed = Length(n);
  Invoke(n, &Node::onUpdate);
  // If onUpdate restarted or killed the tween, this ending no longer counts and onComplete stays
  // silent.
  if (n.epoch != epoch || n.retired) return;
  Invoke(n, &Node::onComplete);
}

void TweenSystem::Rewind(Node& n) {
  ++n.epoch;
  if (n.kind == Node::Kind::Sequence) {
    // Last item first, so the earliest start values are the ones that stay.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) Rewind(*it->node);
  } else if (n.started && (n.kind == Node::Kind::Value || n.kind == Node::Kind::Punch)) {
    n.set(n.start);
  }
  n.started = false;
  n.completed = false;
  n.elapsed = 0;
  n.loop = 0;
}

// Only marks the node while any Guard is held; otherwise the node is recycled at once, so callers
// must not use `n` afterwards.
void TweenSystem::Retire(Node& n) {
  if (n.retired) return;
  n.retired = true;
  ++n.epoch;
  retired_.push_back(n.slot);
  if (depth_ == 0) ReclaimRetired();
}

void TweenSystem::ReclaimRetired() {
  for (uint32_t slot : retired_) {
    if (slot < slots_.size() && slots_[slot] && slots_[slot]->retired) {
      Recycle(std::move(slots_[slot]));
      // The slot is offered again only now, so a new tween cannot land in it while the retired
      // node is still in use.
      freeSlots_.push_back(slot);
    }
  }
  retired_.clear();
}

void TweenSystem::Kill(Node& n, bool complete) {
  // With a freed target the jump to the end is skipped, because the setter could reach into the
  // dead object.
  if (complete && !n.completed && TargetsAlive(n)) {
    // Stops a step of this node that is still on the stack; Finish then records the new epoch as
    // its own.
    ++n.epoch;
    Finish(n);
  }
  Retire(n);
}

void TweenSystem::Complete(Node& n) {
  if (!TargetsAlive(n)) {
    Retire(n);
    return;
  }
  if (!n.completed) {
    ++n.epoch;
    Finish(n);
  }
  // A callback may have restarted the tween during Finish. It then no longer reads as completed
  // and lives on.
  if (n.completed && n.autoKill) Retire(n);
}

void TweenSystem::Restart(Node& n) {
  if (!TargetsAlive(n)) {
    Retire(n);
    return;
  }
  Rewind(n);
  n.paused = false;
}

void TweenSystem::OnAfterRoutines() {
  Engine& engine = Engine::Current();
  const float gameDt = engine.deltaTime();
  const float realDt = engine.unscaledDeltaTime();
  // Tweens made by callbacks during this pass (even in a reused slot) first move next frame.
  const uint64_t newest = g_lastSerial;
  Guard guard(*this);
  // Callbacks may grow the table, so the count is taken first and each slot is looked up by index.
  // The nodes are separate allocations and stay put when the table moves.
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = slots_[i].get();
    if (!n || n->retired || n->serial > newest) continue;
    // Checked before stepping, so that no getter or setter runs on a freed target.
    if (!TargetsAlive(*n)) {
      Retire(*n);
      continue;
    }
    if (n->paused || n->completed) continue;
    Advance(*n, n->elapsed + (n->unscaled ? realDt : gameDt));
    if (n->completed && n->autoKill) Retire(*n);
  }
}

// A sequence counts as one whatever it holds; paused tweens and finished ones kept alive count
// too.
int TweenSystem::activeCount() const {
  int alive = 0;
  for (const auto& n : slots_) alive += n && !n->retired;
  return alive;
}

template <class M, class A>
int TweenSystem::ForEachMatching(M&& matches, A&& action) {
  Guard guard(*this);
  // Tweens made by callbacks during the walk are left out, so one that an OnComplete starts under
  // the same id is not caught by the same call.
  const uint64_t newest = g_lastSerial;
  int found = 0;
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = slots_[i].get();
    if (!n || n->retired || n->serial > newest || !matches(*n)) continue;
    ++found;
    action(*n);
  }
  return found;
}

// --- Tween handle -----------------------------------------------------------------------------

namespace {
// Skips the change on a dead handle but still returns it, so call chains keep working.
template <class F>
Tween& Configure(Tween& handle, Node* n, F&& f) {
  if (n) f(*n);
  return handle;
}
}  // namespace

detail::TweenNode* Tween::node() const {
  auto* s = TweenSystem::Current();
  return s ? s->Find(*this) : nullptr;
}
bool Tween::alive() const { return node() != nullptr; }
bool Tween::playing() const {
  const Node* n = node();
  return n && !n->paused && !n->completed;
}
bool Tween::complete() const {
  const Node* n = node();
  return n && n->completed;
}
float Tween::elapsed() const {
  const Node* n = node();
  return n ? static_cast<float>(n->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  return Configure(*this, node(), [&](Node& n) { n.ease = ease; });
}
Tween& Tween::SetDelay(float seconds) {
  return Configure(*this, node(), [&](Node& n) { n.delay = std::max(seconds, 0.0f); });
}
Tween& Tween::SetRelative(bool relative) {
  return Configure(*this, node(), [&](Node& n) { n.relative = relative; });
}
Tween& Tween::SetUnscaled(bool unscaled) {
  return Configure(*this, node(), [&](Node& n) { n.unscaled = unscaled; });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return Configure(*this, node(), [&](Node& n) {
    // Any negative count becomes -1, and 0 becomes a single pass.
    n.loops = loops < 0 ? -1 : std::max(loops, 1);
    n.loopType = n.kind == Node::Kind::Sequence ? LoopType::Restart : type;
  });
}
Tween& Tween::SetId(std::string id) {
  return Configure(*this, node(), [&](Node& n) { n.id = std::move(id); });
}
Tween& Tween::SetTarget(const Object* target) {
  // Adds to the earlier bindings rather than replacing them; the tween dies with whichever target
  // goes first.
  return Configure(*this, node(), [&](Node& n) { Bind(n, target); });
}
Tween& Tween::SetAutoKill(bool autoKill) {
  return Configure(*this, node(), [&](Node& n) { n.autoKill = autoKill; });
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  return Configure(*this, node(), [&](Node& n) { n.onUpdate = std::move(callback); });
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  return Configure(*this, node(), [&](Node& n) { n.onComplete = std::move(callback); });
}

void Tween::Kill(bool complete) {
  if (Node* n = node()) {
    // Keeps the node in memory until the call is over, even if a callback kills it again.
    TweenSystem::Guard guard(*TweenSystem::Current());
    TweenSystem::Current()->Kill(*n, complete);
  }
}
void Tween::Complete() {
  if (Node* n = node()) {
    TweenSystem::Guard guard(*TweenSystem::Current());
    TweenSystem::Current()->Complete(*n);
  }
}
void Tween::Restart() {
  if (Node* n = node()) {
    TweenSystem::Guard guard(*TweenSystem::Current());
    TweenSystem::Current()->Restart(*n);
  }
}
void Tween::Pause() {
  if (Node* n = node()) n->paused = true;
}
void Tween::Play() {
  if (Node* n = node()) n->paused = false;
}

// --- Sequence ---------------------------------------------------------------------------------

namespace {
Node* OpenSequence(Node* seq) {
  if (!seq) return nullptr;
  // Items can only be placed before the clock moves, and time spent in the sequence's delay counts
  // as moving.
  if (seq->started || seq->elapsed > 0) {
    Log::Error("Sequence: it has begun playing and can no longer be changed; ignored");
    return nullptr;
  }
  return seq;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  const Node* seq = node();
  // After items of 0.5 s and 0.3 s the next one starts at 0.8.
  return Insert(seq ? seq->duration : 0.0f, tween);
}
Sequence& Sequence::Join(Tween tween) {
  const Node* seq = node();
  return Insert(seq ? seq->lastAt : 0.0f, tween);
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  Node* seq = OpenSequence(node());
  if (!seq) return *this;
  TweenSystem& sys = *TweenSystem::Current();
  if (auto child = sys.Take(tween, *seq)) sys.AddChild(*seq, std::max(atSeconds, 0.0f), std::move(child));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (Node* seq = OpenSequence(node())) {
    // The gap counts as the last item: with a length of 1 and an interval of 0.5, a following Join
    // starts at 1, together with the gap.
    seq->lastAt = seq->duration;
    seq->duration += std::max(seconds, 0.0f);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (Node* seq = OpenSequence(node())) {
    auto item = NewNode();
    item->kind = Node::Kind::Callback;
    item->onComplete = std::move(callback);
    // The item has zero length, so it leaves the timeline as long as it was, and Finish calls it
    // as soon as its time is reached.
    TweenSystem::Current()->AddChild(*seq, seq->duration, std::move(item));
  }
  return *this;
}
float Sequence::duration() const {
  const Node* n = node();
  return n ? n->duration : 0.0f;
}

// --- Tweens -----------------------------------------------------------------------------------

Tween detail::MakeTween(Getter get, Setter set, glm::vec4 end, float duration) {
  return TweenSystem::Spawn(ValueNode(std::move(get), std::move(set), end, duration));
}

namespace {
std::unique_ptr<Node> TransformNode(Transform& tr, detail::Getter get, detail::Setter set, glm::vec4 end,
                                    float duration) {
  auto n = ValueNode(std::move(get), std::move(set), end, duration);
  // The getter and setter hold a bare pointer to the transform, so the tween must die with its
  // game object.
  Bind(*n, &tr.gameObject());
  return n;
}

std::unique_ptr<Node> PunchNode(Transform& tr, detail::Getter get, detail::Setter set, Vec3 punch, float duration,
                                int vibrato, float elasticity) {
  auto n = TransformNode(tr, std::move(get), std::move(set), detail::Pack(punch), duration);
  n->kind = Node::Kind::Punch;
  n->vibrato = vibrato;
  n->elasticity = elasticity;
  return n;
}

// GLM works in radians, so this pair converts on the way out and back in.
Vec3 EulerDegrees(Quat q) { return glm::degrees(glm::eulerAngles(q)); }
Quat FromEulerDegrees(const glm::vec4& v) { return Quat(glm::radians(Vec3(v))); }
}  // namespace

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter returns the fixed `from`, so a restart begins from the same number.
  return To([from] { return from; },
            [fn = std::move(onValue)](float v) {
              if (fn) fn(v);
            },
            to, duration);
}

Tween Tweens::Move(Transform& tr, Vec3 end, float duration) {
  return TweenSystem::Spawn(TransformNode(
      tr, [t = &tr] { return detail::Pack(t->position()); }, [t = &tr](const glm::vec4& v) { t->SetPosition(Vec3(v)); },
      detail::Pack(end), duration));
}

Tween Tweens::LocalMove(Transform& tr, Vec3 end, float duration) {
  return TweenSystem::Spawn(TransformNode(
      tr, [t = &tr] { return detail::Pack(t->localPosition()); },
      [t = &tr](const glm::vec4& v) { t->SetLocalPosition(Vec3(v)); }, detail::Pack(end), duration));
}

Tween Tweens::Scale(Transform& tr, Vec3 end, float duration) {
  return TweenSystem::Spawn(TransformNode(
      tr, [t = &tr] { return detail::Pack(t->localScale()); },
      [t = &tr](const glm::vec4& v) { t->SetLocalScale(Vec3(v)); }, detail::Pack(end), duration));
}

Tween Tweens::Scale(Transform& tr, float end, float duration) { return Scale(tr, Vec3(end), duration); }

Tween Tweens::Rotate(Transform& tr, Vec3 eulerDegrees, float duration) {
  auto n = TransformNode(
      tr, [t = &tr] { return detail::Pack(EulerDegrees(t->rotation())); },
      [t = &tr](const glm::vec4& v) { t->SetRotation(FromEulerDegrees(v)); }, detail::Pack(eulerDegrees), duration);
  // Each Euler component wraps on its own: from 170 to -170 it turns 20 degrees forwards and stops
  // at 190.
  n->wrapAngles = true;
  return TweenSystem::Spawn(std::move(n));
}

Tween Tweens::RotateZ(Transform& tr, float degrees, float duration) {
  auto n = TransformNode(
      tr, [t = &tr] { return detail::Pack(t->angleZ()); }, [t = &tr](const glm::vec4& v) { t->SetAngleZ(v.x); },
      detail::Pack(degrees), duration);
  n->wrapAngles = true;
  return TweenSystem::Spawn(std::move(n));
}

Tween Tweens::PunchPosition(Transform& tr, Vec3 punch, float duration, int vibrato, float elasticity) {
  return TweenSystem::Spawn(PunchNode(
      tr, [t = &tr] { return detail::Pack(t->localPosition()); },
      [t = &tr](const glm::vec4& v) { t->SetLocalPosition(Vec3(v)); }, punch, duration, vibrato, elasticity));
}

Tween Tweens::PunchScale(Transform& tr, Vec3 punch, float duration, int vibrato, float elasticity) {
  return TweenSystem::Spawn(PunchNode(
      tr, [t = &tr] { return detail::Pack(t->localScale()); },
      [t = &tr](const glm::vec4& v) { t->SetLocalScale(Vec3(v)); }, punch, duration, vibrato, elasticity));
}

Tween Tweens::PunchRotation(Transform& tr, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
  return TweenSystem::Spawn(PunchNode(
      tr, [t = &tr] { return detail::Pack(EulerDegrees(t->localRotation())); },
      [t = &tr](const glm::vec4& v) { t->SetLocalRotation(FromEulerDegrees(v)); }, punchDegrees, duration, vibrato,
      elasticity));
}

Sequence Tweens::NewSequence() {
  auto n = NewNode();
  n->kind = Node::Kind::Sequence;
  // A sequence's length is still 0 here, so one left empty finishes at its first step.
  n->ease = Ease::Linear;
  Tween t = TweenSystem::Spawn(std::move(n));
  return Sequence(t.slot_, t.serial_);
}

int Tweens::Kill(const std::string& id, bool complete) {
  auto* s = TweenSystem::Current();
  if (!s) return 0;
  return s->ForEachMatching([&](Node& n) { return n.id == id; }, [&](Node& n) { s->Kill(n, complete); });
}

int Tweens::KillTarget(const Object* target, bool complete) {
  auto* s = TweenSystem::Current();
  if (!s || !target) return 0;
  return s->ForEachMatching(
      [&](Node& n) {
        // A sequence matches if any of its items is bound to the target, and is then killed as a
        // whole.
        return std::any_of(n.bindings.begin(), n.bindings.end(), [&](const auto& b) { return b.object == target; });
      },
      [&](Node& n) { s->Kill(n, complete); });
}

int Tweens::Complete(const std::string& id) {
  auto* s = TweenSystem::Current();
  if (!s) return 0;
  return s->ForEachMatching([&](Node& n) { return n.id == id; }, [&](Node& n) { s->Complete(n); });
}

int Tweens::Restart(const std::string& id) {
  auto* s = TweenSystem::Current();
  if (!s) return 0;
  return s->ForEachMatching([&](Node& n) { return n.id == id; }, [&](Node& n) { s->Restart(n); });
}

}  // namespace engine
