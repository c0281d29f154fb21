#include "engine/input/Input.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
size_t KeyIndex(Key key) { return static_cast<size_t>(key); }
bool ValidKey(Key key) { return key >= Key::A && key < Key::Count; }
}  // namespace

Input& Input::Get() { return Engine::Current().GetSystem<Input>(); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && Get().pressed_; }
bool Input::GetMouseButton(int button) { return button == 0 && Get().held_; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Get().released_; }
Vec3 Input::mousePosition() { return Vec3(Get().position_, 0.0f); }
int Input::touchCount() { return Get().held_ ? 1 : 0; }

bool Input::GetKeyDown(Key key) { return ValidKey(key) && Get().keyDown_[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return ValidKey(key) && Get().keyHeld_[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && Get().keyUp_[KeyIndex(key)]; }

void Input::FeedPointer(float x, float y, bool down) { Get().pointerEvents_.push_back({Vec2(x, y), down}); }

void Input::FeedKey(Key key, bool down) {
  if (!ValidKey(key)) {
    Log::Warning("Input: ignored an unknown key code {}", static_cast<int>(key));
    return;
  }
  Get().keyEvents_.push_back({key, down});
}

const std::string& Input::inputString() { return Get().text_; }

void Input::FeedText(std::string_view utf8) { Get().pendingText_.append(utf8); }

void Input::QueuePointer(Vec2 position, bool down, int frames) {
  if (frames <= 0) return;
  Get().script_.push_back({position, down, frames});
}

void Input::QueueKey(Key key, bool down) { FeedKey(key, down); }

bool Input::scriptPending() { return !Get().script_.empty(); }

void Input::ApplyPointer(Vec2 position, bool down) {
  position_ = position;
  if (down == held_) return;
  held_ = down;
  pressed_ = down;
  released_ = !down;
  pointerChanged_ = true;
}

void Input::OnFrameStart() {
  pressed_ = released_ = pointerChanged_ = false;
  if (!script_.empty()) {
    // The script drives the pointer alone, so a bot's run cannot be disturbed by the mouse.
    pointerEvents_.clear();
    ScriptStep& step = script_.front();
    ApplyPointer(step.position, step.down);
    if (--step.frames == 0) script_.pop_front();
  }
  // Window events: moves coalesce, but a second button change waits for the next frame so
  // that a tap shorter than a frame is still seen as a press and then a release.
  while (!pointerEvents_.empty()) {
    const PointerEvent e = pointerEvents_.front();
    if (pointerChanged_ && e.down != held_) break;
    pointerEvents_.pop_front();
    ApplyPointer(e.position, e.down);
  }

  text_.clear();
  text_.swap(pendingText_);

  keyDown_.fill(false);
  keyUp_.fill(false);
  std::array<bool, static_cast<size_t>(Key::Count)> changed{};
  while (!keyEvents_.empty()) {
    const KeyEvent e = keyEvents_.front();
    const size_t k = KeyIndex(e.key);
    if (keyHeld_[k] == e.down) {  // a repeat or a release of a key never pressed
      keyEvents_.pop_front();
      continue;
    }
    if (changed[k]) break;
    keyEvents_.pop_front();
    changed[k] = true;
    keyHeld_[k] = e.down;
    (e.down ? keyDown_ : keyUp_)[k] = true;
  }
}

}  // namespace engine
