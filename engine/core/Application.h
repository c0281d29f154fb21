#pragma once
#include <functional>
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
  /// Opens `url` in the system's browser (the browser build: in a new tab), or with the opener
  /// that SetUrlOpener installed. False, with a warning, when nothing could open it.
  static bool OpenURL(const std::string& url);
  /// Replaces how addresses are opened for the rest of this engine (tests record them; a run
  /// with nobody at the screen only logs them); an empty opener goes back to the system's.
  static void SetUrlOpener(std::function<bool(const std::string& url)> opener);
};

}  // namespace engine
