#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace engine {

/// Progress of one asynchronous scene load.
struct AsyncOperation {
  bool isDone = false;
  /// False when the scene does not exist; the op is then done at once and nothing changed.
  bool succeeded = true;
  /// Raised once, when the new scene is built.
  Signal<> completed;
};

/// Scenes are named builder functions that create the scene's objects.
struct SceneManager {
  /// Adds (or replaces) the scene `name` of the current engine.
  static void Register(const std::string& name, std::function<void()> builder);
  /// Starts loading `name`: at the start of the next frame every object that does not survive
  /// scene loads is destroyed and the builder runs. An unknown name logs and changes nothing.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static const std::string& activeSceneName();
  /// Registers, for the whole process, a hook that runs once in each engine right after its
  /// first scene has loaded (the publisher SDK creates itself there).
  static void AfterFirstSceneLoad(void (*hook)());
};

}  // namespace engine
