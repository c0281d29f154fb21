/*
 * Carries the page's pointer, key and visibility events from JavaScript into the engine. The
 * constructor stores the sink and installs DOM listeners through zi_listen; these call the
 * exported C functions, which forward pointer and key events to the sink and turn a visibility
 * change into focus and pause on the current engine. The exports have no object to work on, so the
 * sink and the visibility state live in file-level variables. Module.zi keeps the listener
 * functions because zi_unlisten can only remove the same function objects that were added.
 */
#include "engine/input/BrowserInput.h"

#include <emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Null while no BrowserInput exists; the exported functions then drop pointer and key events.
InputSink* gSink = nullptr;
bool gHidden = false;
int gTimesHidden = 0;

}  // namespace
}  // namespace engine

extern "C" {

// Called by the page's listeners (below). Phase 0 down, 1 move, 2 up (and cancel).
EMSCRIPTEN_KEEPALIVE void zandor_pointer(int phase, float x, float y, int id, int touch, int held) {
  using engine::PointerEvent;
  if (!engine::gSink) return;
  // Any phase other than 0 or 1 counts as a release, so the page sends pointercancel as 2 too.
  const PointerEvent::Phase p = phase == 0   ? PointerEvent::Phase::Down
                                : phase == 1 ? PointerEvent::Phase::Move
                                             : PointerEvent::Phase::Up;
  // The page has already scaled x and y from CSS to canvas pixels, still from the top-left: on a
  // canvas 1600 pixels wide but shown 800 wide, an offset of 100 arrives as 200.
  engine::gSink->OnPointer({p, {x, y}, id, touch != 0, held != 0});
}

// The page frees `name` as soon as this returns, so nothing may hold on to the pointer.
EMSCRIPTEN_KEEPALIVE void zandor_key(const char* name, int down, int repeat) {
  if (engine::gSink) engine::gSink->OnKey({name, down != 0, repeat != 0});
}

EMSCRIPTEN_KEEPALIVE void zandor_visibility(int hidden) {
  // Only real changes pass. zi_listen reports the state once at the start, and for a visible page
  // that call ends here; a page that loads hidden is counted and pauses the engine.
  if ((hidden != 0) == engine::gHidden) return;
  engine::gHidden = hidden != 0;
  if (engine::gHidden) ++engine::gTimesHidden;
  engine::Log::Info("Page {}", engine::gHidden ? "hidden: the game pauses" : "shown: the game resumes");
  // Without a current engine the change is still recorded and counted.
  if (engine::Engine* eng = engine::Engine::TryCurrent()) {
    eng->SetFocused(!engine::gHidden);
    eng->SetPaused(engine::gHidden);
  }
}
}

namespace engine {
namespace {

// The desktop's key names for the keys the engine knows ("A", "7", "Space", "Left", "F5").
// clang-format off
EM_JS(void, zi_listen, (const char* id), {
  const canvas = document.getElementById(UTF8ToString(id));
  if (!canvas) return;
  canvas.style.touchAction = "none";
  const keyNames = {" ": "Space", "Enter": "Return", "Escape": "Escape", "Tab": "Tab", "Backspace": "Backspace",
                    "ArrowLeft": "Left", "ArrowRight": "Right", "ArrowUp": "Up", "ArrowDown": "Down"};
  const send = (phase, e) => {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / Math.max(1, r.width);
    const y = (e.clientY - r.top) * canvas.height / Math.max(1, r.height);
    const touch = e.pointerType === "touch" ? 1 : 0;
    const held = phase === 2 ? 0 : (phase === 0 || (e.buttons & 1) || touch) ? 1 : 0;
    Module._zandor_pointer(phase, x, y, e.pointerId | 0, touch, held);
  };
  const listeners = {
    pointerdown: (e) => {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      // Moves and the release keep coming here even when the finger leaves the canvas.
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      e.preventDefault();
      send(0, e);
    },
    pointermove: (e) => { send(1, e); },
    pointerup: (e) => { if (e.pointerType !== "mouse" || e.button === 0) send(2, e); },
    pointercancel: (e) => { send(2, e); },
    contextmenu: (e) => { e.preventDefault(); },
    touchstart: (e) => { e.preventDefault(); },
    touchmove: (e) => { e.preventDefault(); },
    gesturestart: (e) => { e.preventDefault(); },
    dblclick: (e) => { e.preventDefault(); },
  };
  for (const k in listeners) canvas.addEventListener(k, listeners[k], {passive: false});
  const key = (down) => (e) => {
    let name = keyNames[e.key];
    if (!name && e.key.length === 1) name = e.key.toUpperCase();
    if (!name && e.key.length <= 3 && e.key[0] === "F" && +e.key.slice(1) >= 1 && +e.key.slice(1) <= 12) name = e.key;
    if (!name) return;
    const bytes = lengthBytesUTF8(name) + 1, ptr = _malloc(bytes);
    stringToUTF8(name, ptr, bytes);
    Module._zandor_key(ptr, down ? 1 : 0, e.repeat ? 1 : 0);
    _free(ptr);
  };
  const onKeyDown = key(true), onKeyUp = key(false);
  window.addEventListener("keydown", onKeyDown);
  window.addEventListener("keyup", onKeyUp);
  const onVisibility = () => { Module._zandor_visibility(document.hidden ? 1 : 0); };
  document.addEventListener("visibilitychange", onVisibility);
  Module.zi = {canvas: canvas, listeners: listeners, onKeyDown: onKeyDown, onKeyUp: onKeyUp, onVisibility: onVisibility};
  onVisibility();
});
// clang-format on

// clang-format off
EM_JS(void, zi_unlisten, (), {
  const z = Module.zi;
  if (!z) return;
  for (const k in z.listeners) z.canvas.removeEventListener(k, z.listeners[k]);
  window.removeEventListener("keydown", z.onKeyDown);
  window.removeEventListener("keyup", z.onKeyUp);
  document.removeEventListener("visibilitychange", z.onVisibility);
  Module.zi = null;
});
// clang-format on

}  // namespace

// When no element has the id, zi_listen returns before adding any listener, the window's key
// listeners included.
BrowserInput::BrowserInput(const char* canvasId, InputSink& sink) {
  gSink = &sink;
  zi_listen(canvasId);
}

// The listeners go first, then the sink they feed. The hidden state and its count outlive the
// object.
BrowserInput::~BrowserInput() {
  zi_unlisten();
  gSink = nullptr;
}

bool BrowserInput::hidden() { return gHidden; }
int BrowserInput::timesHidden() { return gTimesHidden; }

}  // namespace engine
