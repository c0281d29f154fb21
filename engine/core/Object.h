#pragma once
#include <cstddef>
#include <memory>

namespace engine {

/// Base of everything the engine owns (game objects and components): a unique instance id,
/// increasing in creation order within one engine, and a lifetime that Ref<T> can watch.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return id_; }
  /// Expires when the object is freed (at the end of the frame it was destroyed in).
  std::weak_ptr<const void> lifetime() const { return life_; }

 private:
  int id_;
  std::shared_ptr<const void> life_;
};

/// A non-owning reference that reads as null once its object is gone, so code that keeps a
/// reference across frames can test it as the engine's objects are tested.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = p->lifetime();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return p_ && !life_.expired() ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
