/*
 * Runs the game's main loop and owns the game objects, systems, routines and scenes it works on.
 * Frame fixes the order of a tick: clocks, posted callbacks, a waiting scene load, OnStart, fixed
 * steps, OnFrame, routines, OnLateFrame, then the queued destroys. Behaviours sit in per-hook
 * lists with a bit per slot for whether they are live, so a walk skips idle ones quickly. Removal
 * during a walk only nulls a slot, and FlushDestroys closes the gaps later. The static facades at
 * the end forward to the one current engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// A function-local static is built on first use, so StaticReset objects in other translation units
// can register during static initialisation, whatever order that runs in.
std::vector<void (*)()>& StaticResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
// The list belongs to the process, not to an engine: a later engine runs the same hooks again
// after its own first scene.
std::vector<void (*)()>& FirstSceneHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

StaticReset::StaticReset(void (*reset)()) { StaticResets().push_back(reset); }
void StaticReset::RunAll() {
  for (auto* r : StaticResets()) r();
}

Engine::Engine(EngineDef def) : def_(std::move(def)), fixedDeltaTime_(def_.fixedDeltaTime) {
  if (g_current) {
    std::fprintf(stderr, "engine: a second Engine was created while one is alive\n");
    std::abort();
  }
  // Set before the members are built, so the code called below can already reach
  // Engine::Current(). The preferences do not exist yet while the static resets run.
  g_current = this;
  if (!def_.clock) ownClock_ = std::make_unique<SystemClock>();
  // A clock given in the definition is only borrowed and must outlive the engine; ownClock_ stays
  // null in that case.
  clock_ = def_.clock ? def_.clock : ownClock_.get();
  random_.InitState(def_.seed);
  dispatcher_ = std::make_shared<Dispatcher>();
  routines_ = std::make_unique<RoutineScheduler>();
  dataFolder_ = def_.dataFolder.empty() ? DataFolder::Default(def_.productName) : def_.dataFolder;
  DataFolder::Ensure(dataFolder_);
  resources_ = std::make_unique<Resources>(def_.contentOverride);
  deviceMemoryMB_ = def_.deviceMemoryMB > 0 ? def_.deviceMemoryMB : Quality::SystemMemoryMB();
  qualityTier_ = Quality::ForMemory(deviceMemoryMB_);
  // Before the preferences are read: the resets let the saves of the engine before this one
  // finish, and the preferences file is one of theirs.
  StaticReset::RunAll();
  prefs_ = std::make_unique<PreferenceStore>(dataFolder_ / "prefs.json");
}

size_t detail::NextSystemTypeId() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine::~Engine() {
  // Routines first: their frames may hold subscriptions and references into objects.
  routines_.reset();
  // An empty scheduler takes the old one's place, so the teardown hooks below still find one
  // behind the pointer.
  routines_ = std::make_unique<RoutineScheduler>();
  inFrame_ = true;
  for (auto& go : objects_) {
    if (!go->transform().parent() && !go->destroying_) {
      go->destroying_ = true;
      go->Teardown();
    }
  }
  // Systems hear of the objects after the teardown loop but before any is freed, so they can still
  // look at them while dropping their references.
  for (auto& go : objects_)
    for (auto& s : systems_) s->OnObjectDestroyed(*go);
  objects_.clear();
  routines_.reset();
  systems_.clear();
  systemById_.clear();
  dispatcher_->Clear();
  // Cleared last: destructors of objects and systems above may still call Engine::Current().
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no Engine exists; create one before using the engine\n");
    std::abort();
  }
  return *g_current;
}

// Gives null where Current() would abort, for code that may run with no engine alive.
Engine* Engine::TryCurrent() { return g_current; }

void Engine::SetTimeScale(float s) {
  // The negated comparison also catches NaN, which fails every ordering test. A scale of 0 is not
  // a pause: Frame still runs its hooks, with a deltaTime of 0.
  if (!(s >= 0.0f) || !std::isfinite(s)) {
    Log::Warning("timeScale {} is not a finite value >= 0; using 0", s);
    s = 0.0f;
  }
  timeScale_ = s;
}

void Engine::SetFixedDeltaTime(float s) {
  // NaN is refused here too. A step of 0 would never drain the accumulator in RunFixedSteps.
  if (!(s > 0.0f)) {
    Log::Warning("fixedDeltaTime {} must be > 0; kept {}", s, fixedDeltaTime_);
    return;
  }
  fixedDeltaTime_ = s;
}

GameObject* Engine::AddObject(std::unique_ptr<GameObject> obj) {
  // Appending keeps objects_ in id order, which the binary search in FreeObject relies on.
  objects_.push_back(std::move(obj));
  GameObject* go = objects_.back().get();
  if (buildDepth_ > 0) buildList_.push_back(go);
  return go;
}

void Engine::EndBuild(GameObject* root) {
  (void)root;
  // Only the outermost build wakes its objects: with two builds open, the inner EndBuild brings
  // the depth to 1 and returns.
  if (--buildDepth_ > 0) return;
  // The list is moved out first because AwakeAndEnable may build more objects; those form a new
  // build with its own list and do not disturb this walk.
  auto list = std::move(buildList_);
  buildList_.clear();
  // Objects built in this pass are awake only once the whole template or scene exists.
  for (GameObject* go : list)
    if (go->activeInHierarchy_ && !go->destroying_) go->AwakeAndEnable();
}

namespace {
const std::string kUntagged = "Untagged";
bool CreatedBefore(const GameObject* a, const GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); }
}  // namespace

// The result is a reference, not a snapshot. The untagged list is refilled by the next call that
// asks for it, and the others change with Tag and Untag.
const std::vector<GameObject*>& Engine::Tagged(const std::string& tag) {
  if (tag == kUntagged) {
    // Nearly everything wears the default tag; keeping that list would cost more than it saves.
    untagged_.clear();
    for (auto& go : objects_)
      if (go->tag() == kUntagged) untagged_.push_back(go.get());
    return untagged_;
  }
  static const std::vector<GameObject*> none;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? none : it->second;
}

// Reads the tag the object wears now, so it must be set before this call. The insert keeps
// creation order: with ids 3 and 9 listed, id 5 goes between them.
void Engine::Tag(GameObject* go) {
  if (go->tag() == kUntagged) return;
  auto& list = tagged_[go->tag()];
  list.insert(std::upper_bound(list.begin(), list.end(), go, CreatedBefore), go);
}

// Must run while the object still wears the old tag, since that tag selects the list to search.
void Engine::Untag(GameObject* go) {
  if (go->tag() == kUntagged) return;
  auto it = tagged_.find(go->tag());
  if (it == tagged_.end()) return;
  auto& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), go, CreatedBefore);
  if (at != list.end() && *at == go) list.erase(at);
}

namespace {
// Bit i lives in word i / 64, so index 70 is bit 6 of word 1. The vector grows when the index lies
// past its end, and new bits start as not live.
void SetLiveBit(std::vector<uint64_t>& bits, size_t i, bool on) {
  if (bits.size() <= i / 64) bits.resize(i / 64 + 1, 0);
  const uint64_t bit = uint64_t{1} << (i % 64);
  bits[i / 64] = on ? bits[i / 64] | bit : bits[i / 64] & ~bit;
}

// The first index at or after i whose bit is set, or n. Read afresh on every call: the hooks
// called meanwhile may enable or disable behaviours further on.
size_t NextLive(const std::vector<uint64_t>& bits, size_t i, size_t n) {
  while (i < n) {
    const size_t w = i / 64;
    if (w >= bits.size()) return n;
    // The shift drops the bits below i, so the count of trailing zeros is the distance to the next
    // live slot. From i = 5 with bits 2 and 9 set, bit 9 moves to place 4 and the answer is 9. A
    // zero word must be skipped, as __builtin_ctzll is undefined for 0.
    const uint64_t word = bits[w] >> (i % 64);
    if (word) return std::min(n, i + static_cast<size_t>(__builtin_ctzll(word)));
    i = (w + 1) * 64;
  }
  return n;
}
}  // namespace

void Engine::AddBehaviour(Behaviour* b) {
  b->slot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(b);
  // List 0 takes a behaviour with any of these four hooks, not just OnStart: the other lists skip
  // it until StartPending has set started_.
  const uint8_t start = detail::kHookOnStart | detail::kHookPhysicsStep | detail::kHookFrame | detail::kHookLateFrame;
  const uint8_t wants[4] = {start, detail::kHookPhysicsStep, detail::kHookFrame, detail::kHookLateFrame};
  for (int l = 0; l < 4; ++l) {
    if (!(b->hooks_ & wants[l])) continue;
    b->hookSlots_[l] = static_cast<int>(hookLists_[l].size());
    hookLists_[l].push_back(b);
    SetLiveBit(hookLive_[l], hookLists_[l].size() - 1, b->live_);
  }
}

// Must follow each change of live_. The walks go by these bits first, so a bit left at 0 would
// hide a live behaviour from its hooks.
void Engine::BehaviourLiveChanged(Behaviour* b) {
  for (int l = 0; l < 4; ++l) {
    const int i = b->hookSlots_[l];
    if (i >= 0) SetLiveBit(hookLive_[l], static_cast<size_t>(i), b->live_);
  }
}

void Engine::RemoveBehaviour(Behaviour* b) {
  if (b->slot_ >= 0 && static_cast<size_t>(b->slot_) < behaviours_.size() && behaviours_[b->slot_] == b) {
    // The slot is nulled, not erased, so a walk in progress keeps its indices and the slots stored
    // in other behaviours stay right. FlushDestroys compacts the list once enough holes have
    // gathered.
    behaviours_[b->slot_] = nullptr;
    ++behaviourHoles_;
  }
  b->slot_ = -1;
  for (int l = 0; l < 4; ++l) {
    const int i = b->hookSlots_[l];
    if (i >= 0 && static_cast<size_t>(i) < hookLists_[l].size() && hookLists_[l][i] == b) {
      hookLists_[l][i] = nullptr;
      SetLiveBit(hookLive_[l], static_cast<size_t>(i), false);
      ++hookHoles_[l];
    }
    b->hookSlots_[l] = -1;
  }
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (obj->destroying_) {
    Log::Warning("Destroy: '{}' (id {}) is already destroyed", obj->name_, obj->GetInstanceID());
    return;
  }
  if (delay > 0.0f) {
    // destroying_ stays false, so the object lives on normally and may still be destroyed sooner.
    // The deadline is in game time, which stands still during a pause and follows the time scale.
    pendingDestroys_.push_back({obj, time_ + delay, obj->lifetime()});
    return;
  }
  obj->destroying_ = true;
  // A time of -1 means due at the next flush. The object stays in memory until then, but already
  // counts as destroyed.
  pendingDestroys_.push_back({obj, -1.0, obj->lifetime()});
}

void Engine::Destroy(Component* component) {
  if (!component) return;
  if (std::find(pendingComponentDestroys_.begin(), pendingComponentDestroys_.end(), component) !=
      pendingComponentDestroys_.end()) {
    Log::Warning("Destroy: a component of '{}' is already destroyed", component->gameObject().name());
    return;
  }
  pendingComponentDestroys_.push_back(component);
}

// The count is taken once, so behaviours added by the callback are not visited in this pass.
// Access by index survives a reallocation of the vector.
template <class F>
void Engine::ForEachBehaviour(F&& f) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) f(*b);
  }
}

// Behaviours added during the walk wait for the next one. Liveness is read again at every step, so
// one disabled by an earlier callback is passed over.
template <class F>
void Engine::ForEachWithHook(int list, F&& f) {
  auto& v = hookLists_[list];
  const auto& live = hookLive_[list];
  const size_t n = v.size();
  for (size_t i = NextLive(live, 0, n); i < n; i = NextLive(live, i + 1, n)) {
    Behaviour* b = v[i];
    if (b && b->live_) f(*b);
  }
}

void Engine::StartPending() {
  // List 0 holds only behaviours not started yet; a started one leaves it.
  auto& v = hookLists_[0];
  const auto& live = hookLive_[0];
  const size_t n = v.size();
  for (size_t i = NextLive(live, 0, n); i < n; i = NextLive(live, i + 1, n)) {
    Behaviour* b = v[i];
    if (!b || !b->live_) continue;
    if (!b->started_) {
      // Set before the call, so OnStart is not sent twice if the hook leads back here.
      b->started_ = true;
      b->OnStart();
    }
    // OnStart may have removed b, which nulls the slot. Comparing the pointer first avoids
    // touching a behaviour that has already left the list.
    if (i < v.size() && v[i] == b) {
      v[i] = nullptr;
      SetLiveBit(hookLive_[0], i, false);
      b->hookSlots_[0] = -1;
      ++hookHoles_[0];
    }
  }
}

// Spends game time in whole fixed steps and carries the rest over. With a 0.02 step, a 0.05 frame
// runs two steps and leaves 0.01; another 0.05 makes 0.06 and runs three. Within a step,
// behaviours go first, then systems, then routines.
void Engine::RunFixedSteps() {
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // A small tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
  while (fixedAccumulator_ + 1e-7 >= fixedDeltaTime_ && steps < def_.maxFixedStepsPerFrame) {
    inFixedStep_ = true;
    ForEachWithHook(1, [](Behaviour& b) {
      // A behaviour added or enabled after StartPending has not had its OnStart, so it sits out
      // until a later frame.
      if (b.started_) b.OnPhysicsStep();
    });
    for (auto& s : systems_) s->OnFixedStep(fixedDeltaTime_);
    routines_->ResumeFixed();
    inFixedStep_ = false;
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  // When the step limit ended the loop, the backlog of whole steps is dropped so that a slow frame
  // does not burden the next ones. With a limit of 3 and 0.11 gathered, three 0.02 steps leave
  // 0.05 and this keeps 0.01.
  if (fixedAccumulator_ >= fixedDeltaTime_)
    fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(fixedDeltaTime_));
  // The tolerance can let a step run a hair early, which leaves a tiny negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::Frame(float realDt) {
  if (!std::isfinite(realDt) || realDt < 0.0f) {
    Log::Warning("frame time {} is negative or not finite; counted as 0", realDt);
    realDt = 0.0f;
  }
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = realDt;
  unscaledTime_ += realDt;
  // Called before the pause check, so a clock that follows frames also moves through paused ones.
  clock_->OnFrame(realDt);
  if (paused()) {
    PausedFrame(realDt);
    return;
  }
  float gameDt = realDt;
  // Only game time is capped; unscaled time and the clock have already taken the full length. The
  // cap comes before the scale: 1 s with a cap of 0.25 and a scale of 2 gives a deltaTime of 0.5.
  if (gameDt > def_.maximumDeltaTime) {
    Log::Info("frame time {:.3f} s is long; game time advances by {:.3f} s", realDt, def_.maximumDeltaTime);
    gameDt = def_.maximumDeltaTime;
  }
  deltaTime_ = gameDt * timeScale_;
  time_ += deltaTime_;

  // Callbacks come before the scene load, so a scene they request is built in this same frame. The
  // load in turn comes before StartPending, so the new scene gets OnStart and its first OnFrame
  // without waiting a frame.
  dispatcher_->RunDue(unscaledTime_);
  ProcessSceneLoad();
  // The size is read again at each step, so a hook that adds a system does not break the walk.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
  StartPending();
  RunFixedSteps();
  ForEachWithHook(2, [](Behaviour& b) {
    if (b.started_) b.OnFrame();
  });
  routines_->ResumeFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAfterRoutines();
  ForEachWithHook(3, [](Behaviour& b) {
    if (b.started_) b.OnLateFrame();
  });
  // Comes after the behaviour hooks and routines, so objects they passed to Destroy remain valid
  // for the code that ran after them.
  FlushDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
  inFrame_ = false;
}

// Game time stands still: no behaviour hooks, fixed steps or routines run, and a requested scene
// keeps waiting. Posted callbacks still run on unscaled time, so one of them can end the pause.
void Engine::PausedFrame(float realDt) {
  pausedSeconds_ += realDt;
  deltaTime_ = 0.0f;
  dispatcher_->RunDue(unscaledTime_);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
  FlushDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
  inFrame_ = false;
}

void Engine::RunFrames(int n, float dt) {
  for (int i = 0; i < n && !quitRequested_; ++i) Frame(dt);
}

void Engine::FrameTimes::Add(double ms) {
  ++frames;
  maxMs = std::max(maxMs, ms);
  // Buckets are 0.1 ms wide, so 16.67 ms counts in bucket 166. The last bucket collects everything
  // too long for the others.
  counts[static_cast<size_t>(std::clamp(ms * 10.0, 0.0, static_cast<double>(kBuckets - 1)))]++;
}

// p is a fraction, 0.99 for the 99th percentile. The answer is the upper edge of the bucket where
// the running count reaches that share, but no more than the longest frame: bucket 166 gives 16.7,
// or 16.67 if that was the maximum.
double Engine::FrameTimes::Percentile(double p) const {
  const double want = p * static_cast<double>(frames);
  int64_t seen = 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += counts[static_cast<size_t>(i)];
    // Without the test for seen > 0, a p of 0 would be answered by the first bucket even when it
    // is empty.
    if (seen > 0 && static_cast<double>(seen) >= want)
      return i == kBuckets - 1 ? maxMs : std::min(maxMs, (i + 1) / 10.0);
  }
  return maxMs;
}

void Engine::RunRealtime(float fps, const std::function<bool()>& keepRunning) {
  using clock = std::chrono::steady_clock;
  // A rate below 1 is raised to 1, which also rules out a division by zero.
  const auto frame =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / std::max(1.0f, fps)));
  // Sleeps oversleep by up to a few milliseconds on a busy machine and a frame now and then
  // runs long; beyond this the game was stalled (suspended, a debugger) rather than slow.
  const auto stall = 4 * frame;
  auto last = clock::now();
  auto next = last;
  bool first = true;
  while (!quitRequested_ && (!keepRunning || keepRunning())) {
    auto now = clock::now();
    // Measured from one frame's start to the next, sleep included. The first pass has no earlier
    // frame to measure from.
    if (!first) frameTimes_.Add(std::chrono::duration<double, std::milli>(now - last).count());
    first = false;
    Frame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
    last = now;
    // Deadlines advance by a fixed amount rather than from the current time, so a small overrun is
    // made up by shorter sleeps and the average rate holds.
    next += frame;
    auto after = clock::now();
    if (next > after) {
      std::this_thread::sleep_until(next);
    } else if (after - next > stall) {
      // After a stall the missed deadlines are dropped; otherwise the loop would run frames
      // without sleep until it had caught up. At 60 fps the threshold is about 67 ms.
      next = after;
    }
  }
}

void Engine::Quit() {
  if (!quitSent_) {
    // Set before the hooks run, so an OnQuit that calls Quit again does not send a second round.
    // The current frame still finishes; the run loops look at quitRequested_ before starting
    // another.
    quitSent_ = true;
    ForEachBehaviour([](Behaviour& b) { b.OnQuit(); });
    // Set first: a store that saves through the application's own commit sees that no later
    // frame will come to run one.
    quitRequested_ = true;
    prefs_->Save();
  }
  quitRequested_ = true;
}

// Pauses are counted, so each caller releases its own hold and a release with none held is
// ignored. Behaviours hear of it only when paused() has really changed.
void Engine::SetPaused(bool paused) {
  const bool was = this->paused();
  if (paused) ++pauseHolds_;
  else if (pauseHolds_ > 0) --pauseHolds_;
  if (this->paused() == was) return;
  ForEachBehaviour([paused](Behaviour& b) { b.OnPause(paused); });
}

void Engine::SetFocused(bool focused) {
  focused_ = focused;
  ForEachBehaviour([focused](Behaviour& b) { b.OnFocus(focused); });
}

// Expects Teardown to have run on the root. Removes the whole subtree from the engine's lists,
// then frees it.
void Engine::FreeObject(GameObject* root) {
  auto& subtree = subtreeScratch_;
  subtree.assign(1, root);
  // The list grows while it is walked, so the index loop reaches children of children too, with
  // parents ahead of their children.
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  // Takes the root out of its parent's children, so a surviving parent keeps no pointer to it.
  root->transform().DetachFromParent();
  for (GameObject* go : subtree) {
    go->destroying_ = true;
    for (auto& s : systems_) s->OnObjectDestroyed(*go);
    Untag(go);
  }
  ++detail::hierarchyVersion;
  // objects_ holds the objects in the order they were made, which is the order of their ids:
  // each is found by its id, not by a walk of every object there is.
  auto& found = freedAtScratch_;
  found.clear();
  for (GameObject* go : subtree) {
    const auto at = std::lower_bound(objects_.begin(), objects_.end(), go->GetInstanceID(),
                                     [](const std::unique_ptr<GameObject>& p, int id) { return p->GetInstanceID() < id; });
    if (at != objects_.end() && at->get() == go) {
      found.push_back(static_cast<size_t>(at - objects_.begin()));
    } else if (auto it = std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
               it != objects_.end()) {
      found.push_back(static_cast<size_t>(it - objects_.begin()));
    }
  }
  auto& freed = freedScratch_;
  // Entries are moved out only after all the searches, because the binary search dereferences the
  // ones it probes and would hit a null.
  for (size_t i : found) freed.push_back(std::move(objects_[i]));
  // Erasing keeps the order of the rest, so objects_ stays sorted by id.
  std::erase(objects_, nullptr);
  // Freed once objects_ is whole again: a destructor may look at the objects.
  freed.clear();
}

void Engine::FlushDestroys() {
  // OnDestroyed may destroy more objects; they go in the same frame.
  for (int pass = 0; pass < 16 && (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()); ++pass) {
    // Scratch lists are members so that a frame with destroys still waiting allocates nothing.
    auto& comps = componentScratch_;
    // The swap leaves the pending list empty but with storage, so Teardown can queue further
    // components without changing the list being walked.
    comps.swap(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (Component* c : comps) {
      GameObject& go = c->gameObject();
      // The component will go with its object, so tearing it down here as well would do the work
      // twice.
      if (go.destroying_) continue;
      c->Teardown();
      std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      ++detail::hierarchyVersion;
    }
    comps.clear();
    auto& due = dueScratch_;
    due.clear();
    auto& later = laterScratch_;
    later.clear();
    for (auto& p : pendingDestroys_) {
      if (p.at < 0 || p.at <= time_) {
        due.push_back(p);
      } else {
        later.push_back(p);
      }
    }
    pendingDestroys_.swap(later);
    if (due.empty()) break;
    for (const PendingDestroy& d : due) {
      // A delayed destroy can name an object that went with its parent meanwhile.
      if (d.life.expired()) continue;
      GameObject* go = d.obj;
      go->destroying_ = true;
      go->Teardown();
      FreeObject(go);
      // An object can be queued twice, once with a delay and once at once; the leftover entry goes
      // with it. Only the address is compared, as the object is already freed.
      std::erase_if(pendingDestroys_, [go](const PendingDestroy& p) { return p.obj == go; });
    }
  }
  // Compacting costs a full walk, so some holes are tolerated: a list of 800 slots is rebuilt from
  // 133 holes on.
  const auto crowded = [](size_t holes, size_t size) { return holes > 32 + size / 8; };
  if (crowded(behaviourHoles_, behaviours_.size())) {
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<int>(i);
    behaviourHoles_ = 0;
  }
  for (int l = 0; l < 4; ++l) {
    auto& v = hookLists_[l];
    if (!crowded(hookHoles_[l], v.size())) continue;
    std::erase(v, nullptr);
    for (size_t i = 0; i < v.size(); ++i) v[i]->hookSlots_[l] = static_cast<int>(i);
    // The bits are addressed by slot, and the slots have just moved, so they are rebuilt from
    // live_. The size rounds up: 65 behaviours need two words.
    hookLive_[l].assign((v.size() + 63) / 64, 0);
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]->live_) SetLiveBit(hookLive_[l], i, true);
    hookHoles_[l] = 0;
  }
}

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
  scenes_[name] = std::move(builder);
}

// Only records the request; the next frame that is not paused carries it out. For an unknown name
// the operation comes back already done and marked as failed.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scenes_.count(name)) {
    Log::Error("LoadSceneAsync: there is no scene named '{}'; the current scene stays", name);
    op->isDone = true;
    op->succeeded = false;
    return op;
  }
  pendingScene_ = name;
  pendingOp_ = op;
  return op;
}

void Engine::DestroySceneObjects() {
  // Roots are gathered first because teardown hooks may change objects_. A persistent root stays
  // together with its children.
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->persistent_ && !go->destroying_) roots.push_back(go.get());
  for (GameObject* go : roots) {
    go->destroying_ = true;
    go->Teardown();
  }
  // A second loop, so the teardown hooks above can still reach other objects of the old scene
  // before any of these roots is freed.
  for (GameObject* go : roots) FreeObject(go);
}

// The name must be registered: operator[] would insert an empty function, and calling that throws.
// Both callers depend on an earlier check.
void Engine::BuildScene(const std::string& name) {
  activeScene_ = name;
  BeginBuild();
  scenes_[name]();
  EndBuild(nullptr);
}

void Engine::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  // The request is taken out before any scene code runs, so a LoadSceneAsync made by a teardown or
  // awake hook is kept as a new request for a later frame.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto op = std::move(pendingOp_);
  DestroySceneObjects();
  BuildScene(name);
  op->isDone = true;
  // Listeners run when the new objects are awake but before their OnStart, which follows in the
  // same frame.
  op->completed.Raise();
}

// Builds at once, without waiting for a frame, and removes nothing that already exists. The hooks
// run once per engine, even when the scene name was unknown.
void Engine::LoadFirstScene(const std::string& scene) {
  if (!scenes_.count(scene)) {
    Log::Error("LoadFirstScene: there is no scene named '{}'", scene);
  } else {
    BuildScene(scene);
  }
  if (!firstSceneLoaded_) {
    firstSceneLoaded_ = true;
    for (auto* hook : FirstSceneHooks()) hook();
  }
}

// --- static facades ---------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
float Time::fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
void Time::SetFixedDeltaTime(float s) { Engine::Current().SetFixedDeltaTime(s); }
double Time::time() { return Engine::Current().time(); }
double Time::unscaledTime() { return Engine::Current().unscaledTime(); }
int Time::frameCount() { return Engine::Current().frameCount(); }
float Time::maximumDeltaTime() { return Engine::Current().def().maximumDeltaTime; }

void SceneManager::Register(const std::string& name, std::function<void()> builder) {
  Engine::Current().RegisterScene(name, std::move(builder));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
const std::string& SceneManager::activeSceneName() { return Engine::Current().activeSceneName(); }
// Needs no engine, unlike the calls above, so it can be used during static initialisation.
void SceneManager::AfterFirstSceneLoad(void (*hook)()) { FirstSceneHooks().push_back(hook); }

const std::string& Application::identifier() { return Engine::Current().def().identifier; }
const std::string& Application::version() { return Engine::Current().def().version; }
const std::string& Application::productName() { return Engine::Current().def().productName; }
std::string Application::persistentDataPath() { return Engine::Current().dataFolder().string(); }
void Application::Quit() { Engine::Current().Quit(); }
bool Application::isFocused() { return Engine::Current().focused(); }

}  // namespace engine
