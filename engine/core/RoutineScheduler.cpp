/*
 * Runs started routines as entries that each own a coroutine frame and the wait state its nested
 * routines share. Start runs a routine at once up to its first wait; ResumeFrame and ResumeFixed
 * later resume those whose wait is over. Stopping only marks an entry, and Compact frees the
 * marked ones once depth_ is back to 0, so a pass never loses an entry it is still using.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Returning from here sends the coroutine to its final suspend, so a failed routine ends as if it
// had returned and an outer routine awaiting it goes on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

namespace detail {
int CurrentFrame() { return Engine::Current().frameCount(); }
double CurrentTime() { return Engine::Current().time(); }
double CurrentUnscaledTime() { return Engine::Current().unscaledTime(); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->top) e->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = ++nextId_;
  e->owner = &owner;
  e->object = &owner.gameObject();
  e->top = routine.release();
  e->top.promise().state = &e->state;
  e->state.current = e->top;
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  // entries_ may grow while the new routine runs, so keep the raw pointer, not an index.
  ++depth_;
  Resume(*raw);
  --depth_;
  // The id is copied before Compact, which frees the entry if the routine has already finished.
  RoutineHandle h{raw->id};
  if (depth_ == 0 && dirty_) Compact();
  return h;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id) {
      e->stop = true;
      dirty_ = true;
    }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  // Also sweeps up entries whose owner reads as null.
  for (auto& e : entries_)
    if (e->owner.get() == &owner || !e->owner) {
      e->stop = true;
      dirty_ = true;
    }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAllOn(const GameObject& obj) {
  for (auto& e : entries_)
    if (e->object == &obj) {
      e->stop = true;
      dirty_ = true;
    }
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& e, bool fixedPhase) const {
  const auto& w = e.state.wait;
  const Engine& eng = Engine::Current();
  if (fixedPhase) return w.kind == RoutineWait::FixedStep;
  // A wait begun in frame 10 is first tested in frame 11, so even Seconds{0} takes a frame.
  if (eng.frameCount() <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return eng.time() >= w.until;
    case RoutineWait::RealSeconds: return eng.unscaledTime() >= w.until;
    case RoutineWait::Until: return w.predicate && w.predicate();
    default: return false;
  }
}

void RoutineScheduler::Resume(Entry& e) {
  Entry* outer = running_;
  running_ = &e;
  // Cleared before resuming because the coroutine records its next wait while it runs; clearing
  // afterwards would erase it.
  e.state.wait = {};
  e.state.current.resume();
  running_ = outer;
  if (e.state.done) {
    e.stop = true;
    dirty_ = true;
  }
}

void RoutineScheduler::ResumeFrame() {
  ++depth_;
  // Routines started during this pass land past n and wait for the next one; Start has already run
  // them once.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stop) continue;
    Behaviour* b = e.owner.get();
    // Deactivating the object ends its routines for good; they do not pause.
    if (!b || !b->gameObject().activeInHierarchy() || b->gameObject().destroying()) {
      e.stop = true;
      dirty_ = true;
      continue;
    }
    if (Ready(e, false)) Resume(e);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void RoutineScheduler::ResumeFixed() {
  ++depth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.stop && e.owner && Ready(e, true)) Resume(e);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    if (!e->stop) return false;
    // Start released the handle from its Routine, so the entry must destroy the frame itself.
    e->top.destroy();
    return true;
  });
  dirty_ = false;
}

}  // namespace engine
