#pragma once
#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

/// Keys the engine reports, for debug shortcuts. The window maps its own key codes onto these.
enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// The primary pointer (left mouse button or first touch) and the debug keys, sampled once at
/// the start of every frame so that every reader in a frame sees the same state.
///
/// Screen space is in pixels with the origin at the bottom-left corner of the window and y
/// pointing up; the camera (ScreenToWorldPoint) and the UI ray tests take the same points. Only
/// the renderer's own pixels run from the top-left. Events arrive from the window
/// (FeedPointer, FeedKey) or from a script (QueuePointer, QueueKey) and take effect at the next
/// frame start. A button or key changes at most once per frame, so a press and release that
/// both arrive between two frames show as "down" in one frame and "up" in the next.
///
/// The input system of the current engine; all functions are main thread only.
class Input final : public EngineSystem {
 public:
  /// Pressed this frame. Only button 0 (the primary pointer) exists; other buttons read false.
  static bool GetMouseButtonDown(int button);
  /// Held this frame.
  static bool GetMouseButton(int button);
  /// Released this frame.
  static bool GetMouseButtonUp(int button);
  /// The pointer position in screen pixels (bottom-left origin); z is 0.
  static Vec3 mousePosition();
  /// 1 while the primary pointer is held, else 0 (touches are reduced to the first one).
  static int touchCount();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);

  /// Window feed: the pointer is at (x, y) screen pixels, bottom-left origin (a window's
  /// top-left y becomes height - y), with the primary button held when `down`. Call it for
  /// every move, press and release, in the order the window reports them. WindowInput does
  /// this for a Window.
  static void FeedPointer(float x, float y, bool down);
  /// Window feed: `key` went down or up.
  static void FeedKey(Key key, bool down);

  /// Script: holds the pointer at `position` (pressed when `down`) for the next `frames` frames,
  /// one queued step per frame, after any steps already queued. A tap is QueuePointer(p, true)
  /// then QueuePointer(p, false). While steps are queued the window's pointer events are dropped.
  static void QueuePointer(Vec2 position, bool down, int frames = 1);
  /// Text entered since the last frame start, as UTF-8: typed and pasted characters, "\b" for
  /// each backspace and "\n" for each return (text fields read it; it is empty most frames).
  static const std::string& inputString();
  /// Window feed: text typed or pasted, with "\b" for a backspace and "\n" for a return.
  static void FeedText(std::string_view utf8);
  /// Script: the same as FeedText (a bot types this way).
  static void QueueText(std::string_view utf8) { FeedText(utf8); }

  /// Script: `key` goes down or up at the next frame start that has no earlier key step.
  static void QueueKey(Key key, bool down);
  /// True while scripted pointer steps wait to be applied.
  static bool scriptPending();

  void OnFrameStart() override;

 private:
  struct PointerEvent {
    Vec2 position;
    bool down;
  };
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct ScriptStep {
    Vec2 position;
    bool down;
    int frames;
  };
  static Input& Get();
  void ApplyPointer(Vec2 position, bool down);

  std::deque<PointerEvent> pointerEvents_;
  std::deque<KeyEvent> keyEvents_;
  std::deque<ScriptStep> script_;
  std::string pendingText_, text_;

  Vec2 position_{0.0f};
  bool held_ = false, pressed_ = false, released_ = false;
  bool pointerChanged_ = false;  // the button already changed this frame
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{}, keyDown_{}, keyUp_{};
};

}  // namespace engine
