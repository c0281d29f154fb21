#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

/// A named thing in the scene: a transform, a tag, a layer, an active flag and components.
/// Created with GameObject::Create or Instantiate; owned by the engine until Destroy frees it at
/// the end of a frame. Main thread only.
class GameObject final : public Object {
 public:
  /// Creates an active object at the origin, owned by the current engine.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Layer index in [0, 32), see Layers.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  /// Grows whenever any object's layer changes, so that caches sorted by layer know they are stale.
  static uint64_t layerChanges() { return layerChanges_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Changes the own active flag; OnActivate/OnDeactivate run for every behaviour whose state changes.
  void SetActive(bool active);
  /// True between Destroy and the end of the frame.
  bool destroying() const { return destroying_; }

  /// Adds a component built from `args`. Its OnCreate and OnActivate run at once when the object is
  /// active, or when the template or scene builder that creates the object returns.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* p = c.get();
    c->typeId_ = detail::ComponentTypeId<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) c->hooks_ = detail::HooksOf<T>();
    Attach(std::move(c));
    return p;
  }
  /// The first component that is a T, or null. A scan of small integers once each class of
  /// component has been asked about (see IsComponentOf).
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (IsComponentOf<T>(*c)) return ComponentAs<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// Replaces the contents of `out` with every component that is a T, in the order they were
  /// added; frames that reuse one buffer allocate nothing.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (IsComponentOf<T>(*c)) out.push_back(ComponentAs<T>(c.get()));
  }
  /// This object's component, else the nearest parent's.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* p = t->gameObject().GetComponent<T>()) return p;
    return nullptr;
  }
  /// This object's component, else the first found depth-first among its children.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* p = GetComponent<T>()) return p;
    for (Transform* c : transform_.children())
      if (includeInactive || c->gameObject().activeSelf())
        if (auto* p = c->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Active objects with `tag`, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  /// The same into `out` (its contents replaced): the engine keeps a list per tag, so this
  /// walks only the objects with that tag and allocates nothing once `out` is large enough.
  static void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);
  /// The first active object with `tag`, or null.
  static GameObject* FindWithTag(const std::string& tag);
  /// The first active object named `name`, or null.
  static GameObject* Find(const std::string& name);

 private:
  friend class Engine;
  friend class Transform;
  friend void KeepAcrossScenes(GameObject*);
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void HierarchyChanged();
  void AwakeAndEnable();
  void Teardown();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_)
      if (IsComponentOf<T>(*c)) out.push_back(ComponentAs<T>(c.get()));
    for (Transform* c : transform_.children())
      if (includeInactive || c->gameObject().activeSelf()) c->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren() const {
  return gameObject_->GetComponentInChildren<T>();
}

/// A template ("prefab"): a factory that builds a fresh object with its components.
using Template = std::function<GameObject*()>;

/// Builds an object from `tmpl`, places it (world pose) and parents it. OnCreate and OnActivate of
/// its components run after the factory returns. An empty template logs and returns null.
GameObject* Instantiate(const Template& tmpl, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1, 0, 0, 0),
                        Transform* parent = nullptr);
/// Destroys `obj` and its children at the end of the frame (or after `delay` seconds of game
/// time). Destroying an object twice logs and does nothing more.
void Destroy(GameObject* obj, float delay = 0.0f);
/// Removes a component at the end of the frame.
void Destroy(Component* component);
/// Keeps the root of `obj` alive through scene loads.
void KeepAcrossScenes(GameObject* obj);
/// The first component of type T on an active object, in creation order, or null.
template <class T>
T* FindFirst();
template <class T>
std::vector<T*> FindAll();
/// The same into `out` (cleared first), for callers that ask every frame.
template <class T>
void FindAll(std::vector<T*>& out);

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {
template <class T>
T* FindFirst() {
  for (auto& go : Engine::Current().objects())
    if (go->activeInHierarchy() && !go->destroying())
      if (auto* p = go->template GetComponent<T>()) return p;
  return nullptr;
}
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> out;
  FindAll(out);
  return out;
}
template <class T>
void FindAll(std::vector<T*>& out) {
  out.clear();
  for (auto& go : Engine::Current().objects())
    if (go->activeInHierarchy() && !go->destroying())
      for (auto& c : go->components())
        if (IsComponentOf<T>(*c)) out.push_back(ComponentAs<T>(c.get()));
}
}  // namespace engine
