#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Brings work onto the main thread: callbacks posted from any thread run at the start of a
/// frame, in posting order (delayed ones once their real-time delay has passed). A callback
/// posted while callbacks run waits for the next frame.
class Dispatcher {
 public:
  /// Thread-safe.
  void Post(std::function<void()> callback) { PostAfter(0.0f, std::move(callback)); }
  /// Thread-safe. `seconds` of real time, counted from the frame that first sees the post.
  void PostAfter(float seconds, std::function<void()> callback);
  /// Main thread: runs every callback that is due at `unscaledNow`.
  void RunDue(double unscaledNow);
  /// Posted callbacks that have not run yet.
  size_t pending() const;
  /// Main thread: real seconds from `unscaledNow` until the next callback is due; 0 when one is
  /// due or the main thread just posted one, a very large number when none waits. Posts from
  /// other threads do not count until a frame has seen them: when they arrive is the other
  /// thread's timing, and a frame length cut short by them would make a skipped-ahead run differ
  /// from one run to the next.
  double SecondsUntilDue(double unscaledNow) const;
  /// Drops every pending callback (the engine is shutting down).
  void Clear();

 private:
  struct Item {
    double due;  // < 0 until the main thread has seen it
    float delay;
    uint64_t seq;
    bool fromMain;  // posted by the thread that made the dispatcher
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::vector<Item> incoming_;
  std::vector<Item> waiting_;  // main thread only
  std::vector<Item> due_;      // main thread only: the storage of the last due list, kept
  uint64_t seq_ = 0;
  const std::thread::id mainThread_ = std::this_thread::get_id();
};

/// The current engine's dispatcher. Get() hands out a reference that other threads may keep
/// after the engine is gone (their posts are then dropped).
struct MainThread {
  static void Post(std::function<void()> callback);
  static void PostAfter(float seconds, std::function<void()> callback);
  static std::shared_ptr<Dispatcher> Get();
};

}  // namespace engine
