#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SdlRenderer.h"

namespace engine {

class Renderer;

/// A pointer event in screen pixels (top-left origin, y down, the renderer's pixels).
struct PointerEvent {
  enum class Phase { Down, Move, Up };
  Phase phase;
  glm::vec2 position;
  /// 0 for the mouse; a touch's finger id otherwise.
  int64_t pointerId = 0;
  bool touch = false;
  /// For Move: whether the button or finger is held.
  bool held = false;
};

/// A key going down or up; `key` is the key's name ("Space", "A", "Escape", "F1").
struct KeyEvent {
  std::string key;
  bool down = true;
  bool repeat = false;
};

/// Receives the window's pointer and key events (the input module implements it).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void OnPointer(const PointerEvent& event) = 0;
  virtual void OnKey(const KeyEvent& event) = 0;
  /// Text typed or pasted (UTF-8), with "\b" for a backspace and "\n" for a return.
  virtual void OnText(std::string_view /*utf8*/) {}
};

/// Creation parameters of a Window.
struct WindowDef {
  std::string title = "Zandor Idle";
  int width = 540;
  int height = 960;
  bool resizable = true;
  FontFiles fonts;
};

/// The game's desktop window with its SDL renderer. Opens SDL's video subsystem; honours
/// SDL_VIDEODRIVER (offscreen works without a display) and SDL_RENDER_DRIVER. One at a time;
/// main thread only.
class Window {
 public:
  /// Opens the window; null with `error` set when SDL, the window, its renderer or the fonts
  /// cannot be set up.
  static std::unique_ptr<Window> Open(const WindowDef& def, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Renderer& renderer();
  /// Where pointer and key events go; not owned, null drops them.
  void SetInputSink(InputSink* sink) { sink_ = sink; }
  /// Handles every pending event: closing the window quits the current engine, focus changes
  /// reach Engine::SetFocused, minimising and restoring reach Engine::SetPaused, pointer and
  /// key events go to the sink. False once the window was asked to close.
  bool PumpEvents();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  InputSink* sink_ = nullptr;
};

}  // namespace engine
