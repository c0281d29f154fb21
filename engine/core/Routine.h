#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

/// What a suspended routine waits for. Filled in by the awaitables below.
struct RoutineWait {
  enum Kind { None, NextFrame, Seconds, RealSeconds, FixedStep, Until } kind = None;
  int frame = 0;       // frame in which the wait began
  double until = 0.0;  // for Seconds (game time) and RealSeconds (unscaled time)
  std::function<bool()> predicate;
};

/// Scheduler-side state of one started routine, shared by the coroutines nested in it.
struct RoutineState {
  RoutineWait wait;
  co::coroutine_handle<> current;  // the innermost coroutine to resume
  bool done = false;
};

/// A routine: a coroutine that the engine resumes once per frame (or per fixed step) until it
/// returns. Write it as a function returning Routine that uses co_await on NextFrame{},
/// Seconds{t}, RealSeconds{t}, FixedStep{}, Until{pred} or another Routine (which runs to its
/// end first). Start it with Behaviour::StartRoutine; it belongs to that behaviour's object.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    co::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.state->current = p.continuation;
          return p.continuation;
        }
        if (p.state) p.state->done = true;
        return co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine from another routine runs it in place; the outer one resumes when it ends.
  bool await_ready() const noexcept { return !h_; }
  co::coroutine_handle<> await_suspend(Handle outer) noexcept {
    auto& p = h_.promise();
    p.state = outer.promise().state;
    p.continuation = outer;
    p.state->current = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Identifies a started routine, for StopRoutine. Null when starting was refused.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
int CurrentFrame();
double CurrentTime();
double CurrentUnscaledTime();
template <RoutineWait::Kind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().state->wait;
    w = RoutineWait{K, CurrentFrame(), 0.0, {}};
    h.promise().state->current = h;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's routine step.
struct NextFrame : detail::SimpleWait<RoutineWait::NextFrame> {};
/// Resumes after the next fixed step's physics and contact callbacks.
struct FixedStep : detail::SimpleWait<RoutineWait::FixedStep> {};

/// Resumes once `seconds` of game time have passed (never while the time scale stays 0).
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().state->wait =
        RoutineWait{RoutineWait::Seconds, detail::CurrentFrame(), detail::CurrentTime() + seconds, {}};
    h.promise().state->current = h;
  }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real (unscaled) time have passed.
struct RealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().state->wait =
        RoutineWait{RoutineWait::RealSeconds, detail::CurrentFrame(), detail::CurrentUnscaledTime() + seconds, {}};
    h.promise().state->current = h;
  }
  void await_resume() const noexcept {}
};

/// Goes on at once when `predicate` holds, else checks it in every frame's routine step.
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().state->wait = RoutineWait{RoutineWait::Until, detail::CurrentFrame(), 0.0, std::move(predicate)};
    h.promise().state->current = h;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
