/*
 * Holds callbacks posted from any thread until the main thread runs them. PostAfter appends to
 * incoming_ under the mutex; RunDue moves those items to waiting_, gives them a due time and runs
 * the ones that are due. The callbacks run with the mutex released, so they may post again without
 * deadlock.
 */
#include "engine/core/Dispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Dispatcher::PostAfter(float seconds, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  incoming_.push_back(
      {-1.0, std::max(0.0f, seconds), ++seq_, std::this_thread::get_id() == mainThread_, std::move(callback)});
}

void Dispatcher::RunDue(double unscaledNow) {
  {
    std::lock_guard lock(mutex_);
    for (auto& item : incoming_) {
      // The delay starts here, not at the post: 0.5 s first seen at time 10.0 falls due at 10.5.
      item.due = unscaledNow + item.delay;
      waiting_.push_back(std::move(item));
    }
    incoming_.clear();
  }
  if (waiting_.empty()) return;
  // Most frames something waits and nothing is due: split in place, into a kept list, since a
  // stable partition would take a buffer from the heap on every frame.
  std::vector<Item> due = std::move(due_);
  due.clear();
  size_t kept = 0;
  for (size_t i = 0; i < waiting_.size(); ++i) {
    if (waiting_[i].due <= unscaledNow) {
      due.push_back(std::move(waiting_[i]));
    } else {
      // The test avoids moving an item onto itself, which could empty its callback.
      if (kept != i) waiting_[kept] = std::move(waiting_[i]);
      ++kept;
    }
  }
  waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept), waiting_.end());
  // std::sort is not stable, so seq keeps posting order among equal due times.
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& item : due) item.fn();
  due.clear();
  due_ = std::move(due);  // a callback that ran the dispatcher again kept its own list
}

size_t Dispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return incoming_.size() + waiting_.size();
}

double Dispatcher::SecondsUntilDue(double unscaledNow) const {
  {
    std::lock_guard lock(mutex_);
    // An item still in incoming_ has no real due time yet, so it cannot enter the minimum below.
    for (const Item& item : incoming_)
      if (item.fromMain) return 0.0;
  }
  double next = 1e300;
  for (const Item& item : waiting_) next = std::min(next, item.due);
  return std::max(0.0, next - unscaledNow);
}

void Dispatcher::Clear() {
  std::lock_guard lock(mutex_);
  incoming_.clear();
  waiting_.clear();
}

void MainThread::Post(std::function<void()> callback) { Engine::Current().dispatcher().Post(std::move(callback)); }
void MainThread::PostAfter(float seconds, std::function<void()> callback) {
  Engine::Current().dispatcher().PostAfter(seconds, std::move(callback));
}
std::shared_ptr<Dispatcher> MainThread::Get() { return Engine::Current().dispatcherPtr(); }

}  // namespace engine
