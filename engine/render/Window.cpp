#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quality.h"
#include "engine/core/Screen.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  bool closed = false;
  // Remembered so that the engine is paused and resumed once per change, though SDL can report one
  // change with two events.
  bool minimised = false;
  // The screen-saver state last handed to SDL (none yet).
  int appliedSleepTimeout = 0;

  // Releases in reverse order of creation: the wrapper uses the SDL renderer, which in turn
  // belongs to the window. The null checks matter because a failed Open also ends here with only
  // some of the members set.
  ~Impl() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Window coordinates to renderer pixels (they differ on high-density displays).
  // Pixels of the band the frame draws into (a pillarboxed window starts it right of the bar).
  glm::vec2 InBand(glm::vec2 p) const {
    const Rect band = renderer->viewport();
    return {p.x - band.x, p.y - band.y};
  }
  glm::vec2 ToPixels(float x, float y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return InBand(
        {x * static_cast<float>(pw) / static_cast<float>(ww), y * static_cast<float>(ph) / static_cast<float>(wh)});
  }
  glm::vec2 TouchToPixels(float nx, float ny) const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl, &pw, &ph);
    return InBand({nx * static_cast<float>(pw), ny * static_cast<float>(ph)});
  }
};

std::unique_ptr<Window> Window::Open(const WindowDef& def, std::string& error) {
  // A software renderer draws into the window's own surface; presenting that surface through a
  // second, GL-backed renderer only costs time (and a GL stack when there is no display).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the video system could not start: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Without a display SDL quietly falls back to a driver that shows nothing; a player would
  // wait at an invisible window. Only a run that asked for such a driver gets one.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    error = "no display was found (the video system fell back to '" + driver + "')";
    return nullptr;
  }
  IMG_Init(IMG_INIT_PNG);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  impl->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, def.width), std::max(1, def.height), flags);
  if (!impl->window) {
    error = std::string("the window could not be created: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 90, 160);
  impl->sdl = SDL_CreateRenderer(impl->window, -1, 0);
  if (!impl->sdl) {
    error = std::string("the window's renderer could not be created: ") + SDL_GetError();
    return nullptr;
  }
  impl->renderer = SdlRenderer::Create(impl->sdl, def.fonts, error);
  if (!impl->renderer) return nullptr;
  // A portrait game in a landscape window keeps its shape; the sides stay empty.
  impl->renderer->SetMaxAspect(9.0f / 16.0f);
  impl->renderer->SetAntialiasing(Quality::antiAliasing());
  // The display's density in drawn pixels: a high-density window draws more pixels per point.
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(impl->window);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    int pw = 0, ww = 0, wh = 0, ph = 0;
    SDL_GetRendererOutputSize(impl->sdl, &pw, &ph);
    SDL_GetWindowSize(impl->window, &ww, &wh);
    Screen::SetDpi(ww > 0 && pw > 0 ? ddpi * static_cast<float>(pw) / static_cast<float>(ww) : ddpi);
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->sdl, &info);
  Log::Info("Window {}x{} open (video '{}', renderer '{}', quality {} for {} MB of memory)", def.width, def.height,
            SDL_GetCurrentVideoDriver(), info.name ? info.name : "?", Quality::Name(Quality::tier()),
            Quality::memoryMB());
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Renderer& Window::renderer() { return *impl_->renderer; }

namespace {
// Editing keys repeat while held, as they do in every text field.
void TextKey(InputSink& sink, const SDL_Keysym& key) {
  // Backspace and return produce no SDL_TEXTINPUT event, so they are passed on as characters from
  // the key event.
  if (key.sym == SDLK_BACKSPACE) sink.OnText("\b");
  if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) sink.OnText("\n");
  // Takes Ctrl+V as well as the GUI (Command) key with V. SDL hands out a copy of the clipboard
  // that must be released with SDL_free.
  if (key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    if (text) sink.OnText(text);
    SDL_free(text);
  }
}
}  // namespace

bool Window::PumpEvents() {
  Engine* eng = Engine::TryCurrent();
  if (const int wanted = Screen::sleepTimeout(); wanted != impl_->appliedSleepTimeout) {
    impl_->appliedSleepTimeout = wanted;
    if (wanted == Screen::NeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    Log::Info("Screen: {}", wanted == Screen::NeverSleep ? "kept awake" : "sleeps as the device is set");
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        impl_->closed = true;
        if (eng) eng->Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            impl_->closed = true;
            if (eng) eng->Quit();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (eng) eng->SetFocused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (eng) eng->SetFocused(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (!impl_->minimised && eng) eng->SetPaused(true);
            impl_->minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (impl_->minimised && eng) eng->SetPaused(false);
            impl_->minimised = false;
            break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events carry them.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !sink_) break;
        sink_->OnPointer({ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                          impl_->ToPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)), 0, false,
                          ev.type == SDL_MOUSEBUTTONDOWN});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !sink_) break;
        sink_->OnPointer({PointerEvent::Phase::Move,
                          impl_->ToPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), 0, false,
                          (ev.motion.state & SDL_BUTTON_LMASK) != 0});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (!sink_) break;
        const auto phase = ev.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                           : ev.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                     : PointerEvent::Phase::Move;
        sink_->OnPointer({phase, impl_->TouchToPixels(ev.tfinger.x, ev.tfinger.y),
                          static_cast<int64_t>(ev.tfinger.fingerId), true, ev.type != SDL_FINGERUP});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!sink_) break;
        sink_->OnKey({SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0});
        if (ev.type == SDL_KEYDOWN) TextKey(*sink_, ev.key.keysym);
        break;
      case SDL_TEXTINPUT:
        if (sink_) sink_->OnText(ev.text.text);
        break;
      default: break;
    }
  }
  return !impl_->closed;
}

}  // namespace engine
