#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace engine {

/// Connects a Window to Input: the left mouse button or the first finger down becomes the
/// primary pointer (other fingers are ignored until it lifts), and key names become Keys (names
/// without a Key are ignored). The window's top-left pixels become screen points from the
/// bottom-left through the renderer's output height. Pass it to Window::SetInputSink; it must
/// outlive that use, and `renderer` must outlive it. Main thread only.
class WindowInput final : public InputSink {
 public:
  explicit WindowInput(const Renderer& renderer) : renderer_(renderer) {}

  void OnPointer(const PointerEvent& event) override;
  void OnKey(const KeyEvent& event) override;
  void OnText(std::string_view utf8) override { Input::FeedText(utf8); }

  /// The Key for a window key name ("A", "7", "Space", "Return", "Left", "F5"), if any.
  static std::optional<Key> KeyFromName(std::string_view name);

 private:
  struct Source {
    bool touch;
    int64_t id;
    bool operator==(const Source&) const = default;
  };
  const Renderer& renderer_;
  std::optional<Source> primary_;  // who holds the pointer
};

}  // namespace engine
