#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor {

/// The unqualified class name of T ("InternetConnectionController").
template <class T>
std::string SingletonTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string name = status == 0 && full ? full.get() : typeid(T).name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace detail {
// Recursive: a component's OnCreate may itself ask for another singleton while one is created.
inline std::recursive_mutex& SingletonLock() {
  static std::recursive_mutex m;
  return m;
}
/// Registers `self` as the instance or, when another one lives, destroys `self`'s object.
template <class T>
bool ClaimInstance(engine::Ref<T>& instance, T* self) {
  if (instance && instance.get() != self) {
    ZandorLogger::Log("ZandorSingleton",
                      "Multiple Instances of type " + SingletonTypeName<T>() + " are found, so Destroying this one",
                      AdLogType::Warn);
    engine::Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  return true;
}
}  // namespace detail

/// A find-or-create singleton component (SDK services): Instance() returns the known instance,
/// else a live one found in the scene, else a new object "<Type> (Singleton)" carrying one.
/// A second instance destroys its own object when it awakes. Derived classes that override
/// OnCreate call ZandorSingleton<T>::OnCreate first. The instance reads null once its object is freed.
template <class T>
class ZandorSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(detail::SingletonLock());
    if (T* known = instance_.get()) return known;
    if (T* found = engine::FindFirst<T>()) {
      instance_ = found;
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(SingletonTypeName<T>() + " (Singleton)");
    return go->template AddComponent<T>();
  }
  /// The instance if one exists; never creates.
  static T* TryInstance() { return instance_.get(); }

  void OnCreate() override { detail::ClaimInstance(instance_, static_cast<T*>(this)); }

 private:
  static inline engine::Ref<T> instance_;
};

/// A find-only singleton for overlay UI components: Instance() searches the scene and may
/// return null; it never creates one.
template <class T>
class UISingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(detail::SingletonLock());
    if (T* known = instance_.get()) return known;
    if (T* found = engine::FindFirst<T>()) instance_ = found;
    return instance_.get();
  }

  void OnCreate() override { detail::ClaimInstance(instance_, static_cast<T*>(this)); }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace Zandor
