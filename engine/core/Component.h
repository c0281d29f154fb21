#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
/// A small dense number per component class, handed out on first use.
int NextComponentTypeId();
template <class T>
int ComponentTypeId() {
  static const int id = NextComponentTypeId();
  return id;
}
}  // namespace detail

/// A part of a game object. Created only through GameObject::AddComponent, owned by its game
/// object and destroyed with it.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren() const;

 protected:
  Component() = default;

 protected:
  friend class GameObject;
  friend class Engine;
  /// Called when the owner's active-in-hierarchy state may have changed.
  virtual void RefreshEnabled() {}
  /// Called once when the component or its object is destroyed, before it is freed.
  virtual void Teardown() {}

 private:
  template <class T>
  friend bool IsComponentOf(const Component& c);
  GameObject* gameObject_ = nullptr;
  int typeId_ = -1;  // the class it was created as (see detail::ComponentTypeId)
};

/// Whether `c` is a T (or derives from it), without a dynamic_cast once the answer for c's class
/// is known: the answer is kept per pair of classes. Main thread only.
template <class T>
bool IsComponentOf(const Component& c) {
  if constexpr (std::is_final_v<T>) {
    if (c.typeId_ >= 0) return c.typeId_ == detail::ComponentTypeId<T>();
  }
  // 0 unknown, 1 a T, 2 not a T; indexed by the component's class.
  static std::vector<signed char> known;
  const auto i = static_cast<size_t>(c.typeId_);
  if (c.typeId_ >= 0 && i < known.size() && known[i] != 0) return known[i] == 1;
  const bool is = dynamic_cast<const T*>(&c) != nullptr;
  if (c.typeId_ >= 0) {
    if (i >= known.size()) known.resize(i + 1, 0);
    known[i] = is ? 1 : 2;
  }
  return is;
}

/// `c` as a T; `c` must be one (see IsComponentOf).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);  // an interface beside Component
  }
}

}  // namespace engine
