#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

/// A first-in first-out queue on one growing buffer: once it has grown to the most it held,
/// pushing and popping allocate nothing (a pool cycles its free list all the time).
template <class T>
class RingQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  T& front() { return buf_[head_]; }
  void pop_front() {
    buf_[head_] = T();
    head_ = (head_ + 1) % buf_.size();
    --count_;
  }
  void push_back(T value) {
    if (count_ == buf_.size()) {
      std::vector<T> grown(buf_.empty() ? 8 : buf_.size() * 2);
      for (size_t i = 0; i < count_; ++i) grown[i] = std::move(buf_[(head_ + i) % buf_.size()]);
      buf_ = std::move(grown);
      head_ = 0;
    }
    buf_[(head_ + count_) % buf_.size()] = std::move(value);
    ++count_;
  }
  void clear() {
    for (auto& v : buf_) v = T();
    head_ = count_ = 0;
  }

 private:
  std::vector<T> buf_;
  size_t head_ = 0, count_ = 0;
};

/// The instances of one pooled kind: free ones (inactive, reused oldest-returned first) and
/// in-use ones. Grows on demand, never shrinks. Owned by the ObjectPooler.
class Pool {
 public:
  engine::Template ObjectPrefab;
  int initialPoolCount = 0;
  /// Free plus in-use instances, for display.
  int currentPoolCount = 0;

  /// Creates the initial instances, inactive, under `objectsParent`.
  void Initialize(engine::Transform* objectsParent);
  /// An active instance placed at the pose; null when the template makes nothing.
  engine::GameObject* Spawn(engine::Vec3 position, engine::Quat rotation);
  /// Takes back an instance that this pool handed out; anything else is left alone.
  void DeSpawn(engine::GameObject* despawnObject);

  size_t freeCount() const { return m_FreeObjects.size(); }
  size_t inUseCount() const { return m_LockedObjects.size(); }

 private:
  engine::GameObject* Create();
  RingQueue<engine::Ref<engine::GameObject>> m_FreeObjects;
  std::vector<engine::Ref<engine::GameObject>> m_LockedObjects;
  // The same objects as plain addresses, slot for slot: a return looks for its object among
  // these, checking the reference only where the address matches.
  std::vector<engine::GameObject*> m_LockedAddresses;
  engine::Transform* m_ObjectsParent = nullptr;
};

}  // namespace game
