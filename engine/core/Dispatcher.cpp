#include "engine/core/Dispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Dispatcher::PostAfter(float seconds, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  incoming_.push_back({-1.0, std::max(0.0f, seconds), ++seq_, std::move(callback)});
}

void Dispatcher::RunDue(double unscaledNow) {
  {
    std::lock_guard lock(mutex_);
    for (auto& item : incoming_) {
      item.due = unscaledNow + item.delay;
      waiting_.push_back(std::move(item));
    }
    incoming_.clear();
  }
  if (waiting_.empty()) return;
  std::vector<Item> due;
  auto split = std::stable_partition(waiting_.begin(), waiting_.end(),
                                     [&](const Item& i) { return i.due > unscaledNow; });
  std::move(split, waiting_.end(), std::back_inserter(due));
  waiting_.erase(split, waiting_.end());
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& item : due) item.fn();
}

size_t Dispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return incoming_.size() + waiting_.size();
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
