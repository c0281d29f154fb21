#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace engine {
namespace {

std::function<bool(const std::string&)> gOpener;
const StaticReset kReset([] { gOpener = nullptr; });

#ifdef __EMSCRIPTEN__
// The game's page stays; the address gets a tab of its own, which cannot reach back to it.
// clang-format off
EM_JS(void, zi_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
// clang-format on
#endif

bool OpenWithSystem(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // With "noopener" the page gets no handle on the tab, so a blocked one cannot be told apart.
  zi_open_url(url.c_str());
  return true;
#else
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("OpenURL: {} could not be opened: {}", url, SDL_GetError());
  return false;
#endif
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
  Log::Info("OpenURL: {}", url);
  return gOpener ? gOpener(url) : OpenWithSystem(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { gOpener = std::move(opener); }

}  // namespace engine
