#pragma once
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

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
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine
