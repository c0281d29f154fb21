#pragma once
#include <string>

namespace engine {

/// Facts about the running application, set by the executable at start.
struct Application {
  static const std::string& identifier();
  static const std::string& version();
  static const std::string& productName();
  /// The persistent data folder of the current engine.
  static std::string persistentDataPath();
  /// Asks the engine to stop after this frame (OnQuit runs first).
  static void Quit();
  static bool isFocused();
  /// Logs the address; a desktop build has no store to open.
  static void OpenURL(const std::string& url);
};

}  // namespace engine
