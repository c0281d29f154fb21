/*
 * Turns window events into Input's single primary pointer and its Keys. OnPointer remembers in
 * primary_ which source pressed first and obeys only that source until it lifts; OnKey drops
 * auto-repeats and feeds the names that KeyFromName resolves. Input queues what it is fed, so
 * readers see nothing change before its next frame start.
 */
#include "engine/input/WindowInput.h"

#include <utility>

namespace engine {

namespace {
constexpr std::pair<std::string_view, Key> kNamedKeys[] = {
    {"Space", Key::Space},      {"Return", Key::Return},       {"Escape", Key::Escape},
    {"Tab", Key::Tab},          {"Backspace", Key::Backspace}, {"Left", Key::LeftArrow},
    {"Right", Key::RightArrow}, {"Up", Key::UpArrow},          {"Down", Key::DownArrow},
};
}  // namespace

std::optional<Key> WindowInput::KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    // The arithmetic here and below needs A to Z, Alpha0 to Alpha9 and F1 to F12 to stay
    // consecutive in Key.
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
  }
  // "F10" gives n = 10 and so F1 + 9; "F0" and "F13" give no key. A lone "F" was already taken as
  // the letter.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    return std::nullopt;
  }
  for (auto& [n, key] : kNamedKeys)
    if (n == name) return key;
  return std::nullopt;
}

void WindowInput::OnPointer(const PointerEvent& event) {
  const Source from{event.touch, event.pointerId};
  // With an output 720 pixels high, a window y of 20 becomes 700.
  const glm::vec2 p(event.position.x, renderer_.outputSize().y - event.position.y);
  switch (event.phase) {
    case PointerEvent::Phase::Down:
      if (primary_) return;  // a second finger, or the mouse while a finger holds the pointer
      primary_ = from;
      Input::FeedPointer(p.x, p.y, true);
      return;
    case PointerEvent::Phase::Move:
      // A hovering mouse moves the pointer; otherwise only the holder does.
      if (primary_ ? *primary_ == from : !event.touch) Input::FeedPointer(p.x, p.y, primary_.has_value());
      return;
    case PointerEvent::Phase::Up:
      if (!primary_ || !(*primary_ == from)) return;
      primary_.reset();
      Input::FeedPointer(p.x, p.y, false);
      return;
  }
}

void WindowInput::OnKey(const KeyEvent& event) {
  if (event.repeat) return;
  if (auto key = KeyFromName(event.key)) Input::FeedKey(*key, event.down);
}

}  // namespace engine
