// The game in the browser: the same boot scene as the desktop executable, drawn into the page's
// canvas, driven by the page's animation frames, with its data folder in the browser's storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "app/startup/Startup.h"
#include "engine/audio/SoundDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/BrowserInput.h"
#include "engine/input/WindowInput.h"
#include "engine/io/BrowserStorage.h"
#include "engine/io/RunStats.h"
#include "engine/render/BrowserRenderer.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "autoplay/Autoplay.h"
#include "game/look/GameSounds.h"
#include "web/PageBench.h"

using namespace engine;

namespace {

constexpr const char* kCanvas = "game";
constexpr const char* kDataFolder = "/data";
// A tab can be closed at any moment without a word to the page, so the browser build saves the
// player every few seconds of play as well as when the page is hidden.
constexpr double kAutosaveMs = 3000;

struct Game {
  std::unique_ptr<app::Startup> startup;
  Engine* engine = nullptr;  // the start-up's
  std::unique_ptr<BrowserRenderer> renderer;
  std::unique_ptr<WindowInput> windowInput;
  std::unique_ptr<BrowserInput> input;
  std::unique_ptr<SoundDevice> sound;
  double last = 0;     // the page clock at the last frame, ms
  double frameMs = 0;  // what the last frame cost, ms
  bool wasHidden = false;
  double lastSave = 0;  // the page clock at the last autosave, ms
  int autosaves = 0;
};
Game* gGame = nullptr;  // lives as long as the page

// clang-format off
EM_JS(void, zw_page_ready, (const char* problem), {
  if (Module.onGameStarted) Module.onGameStarted(UTF8ToString(problem));
});
// clang-format on

// The game's synthesised sounds through the page's audio, heard from the player's first touch.
void OpenSound(Game& g) {
  std::string error;
  g.sound = SoundDevice::Open(error);
  if (g.sound) game::GameSounds::Synthesise(*g.sound);
  else Log::Info("Playing without sound: {}", error);
}

void Frame() {
  Game& g = *gGame;
  const double now = emscripten_get_now();
  // A hidden page draws no frames; the pause it had is not game time (the game's own offline
  // rules count it through the wall clock), so the first frame back is a normal one.
  if (BrowserInput::hidden()) {
    g.wasHidden = true;
    return;
  }
  double dt = (now - g.last) / 1000.0;
  if (g.wasHidden || g.last == 0) dt = 1.0 / 60.0;
  g.wasHidden = false;
  g.last = now;
  g.engine->Frame(static_cast<float>(dt));
  g.frameMs = emscripten_get_now() - now;
  if (now - g.lastSave >= kAutosaveMs && game::GameManager::Instance) {
    g.lastSave = now;
    ++g.autosaves;
    game::GameManager::Instance->SavePlayer();
    // A player who has bought something has progress worth keeping: the browser is asked not
    // to clear it.
    if (game::GameManager::Instance->totalCoinsSpent > 0) BrowserStorage::KeepSaves();
  }
}

void Start() {
  Game& g = *gGame;
  app::Options options;
  options.data = kDataFolder;
  // "?seed=N" repeats a run (the browser test compares one with the desktop's); else a new one.
  const int seed = static_cast<int>(web::QueryNumber("seed", -1));
  options.seed = seed >= 0 ? seed : static_cast<int>(emscripten_date_now()) & 0x7fffffff;
  std::string error;
  g.startup = app::Startup::Prepare(options, error);
  if (!g.startup) {
    Log::Error("The game cannot start: {}", error);
    zw_page_ready(error.c_str());
    return;
  }
  g.engine = &g.startup->CreateEngine();
  g.renderer = BrowserRenderer::Create(kCanvas, error);
  if (!g.renderer) {
    Log::Error("The game cannot draw: {}", error);
    zw_page_ready(error.c_str());
    return;
  }
  g.engine->GetSystem<RenderSystem>().SetRenderer(g.renderer.get());
  g.windowInput = std::make_unique<WindowInput>(*g.renderer);
  g.input = std::make_unique<BrowserInput>(kCanvas, *g.windowInput);
  OpenSound(g);
  RunStats::Register("frameMs", [] { return RunStats::Value(gGame->frameMs); });
  RunStats::Register("drawCalls", [] { return RunStats::Value(int64_t{gGame->renderer->lastFrameCalls()}); });
  RunStats::Register("spritesFromArt", [] { return RunStats::Value(int64_t{gGame->renderer->lastFrameArt()}); });
  RunStats::Register("spritePlaceholders",
                     [] { return RunStats::Value(int64_t{gGame->renderer->lastFramePlaceholders()}); });
  RunStats::Register("spriteNamesWithoutArt",
                     [] { return RunStats::Value(int64_t{gGame->renderer->namesWithoutArt()}); });
  RunStats::Register("storageSaving", [] { return RunStats::Value(BrowserStorage::saving()); });
  RunStats::Register("storageFlushes", [] { return RunStats::Value(int64_t{BrowserStorage::flushes()}); });
  RunStats::Register("autosaves", [] { return RunStats::Value(int64_t{gGame->autosaves}); });
  RunStats::Register("storageLasting", [] { return RunStats::Value(BrowserStorage::lasting()); });
  RunStats::Register("soundRunning", [] { return RunStats::Value(gGame->sound && !SoundDevice::Current()->muted()); });
  RunStats::Register("soundDevicePlays",
                     [] { return RunStats::Value(int64_t{gGame->sound ? gGame->sound->plays() : 0}); });
  RunStats::Register("pageHidden", [] { return RunStats::Value(int64_t{BrowserInput::timesHidden()}); });
  g.startup->Begin();
  zw_page_ready(BrowserStorage::problem().c_str());
  emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

extern "C" {

/// The run's figures as one JSON object (the same ones `--stats` writes on the desktop).
EMSCRIPTEN_KEEPALIVE const char* zandor_stats() {
  static std::string json;
  json = RunStats::ToJson();
  return json.c_str();
}

/// Where the `index`-th (from 0) active object shows whose UI text contains `needle` or whose
/// name is `needle`: "x,y,w,h" in canvas pixels from the top-left (a world object is a point, w
/// and h 0), or "" when there is none. The page's tests find buttons, slots and cells by it, as
/// a player finds them by eye.
EMSCRIPTEN_KEEPALIVE const char* zandor_locate(const char* needle, int index) {
  static std::string out;
  out.clear();
  if (!gGame || !gGame->engine) return out.c_str();
  const float height = gGame->renderer->outputSize().y;
  const Camera& camera = gGame->engine->GetSystem<RenderSystem>().camera();
  for (const auto& obj : gGame->engine->objects()) {
    if (!obj->activeInHierarchy()) continue;
    auto* text = obj->GetComponent<Text>();
    const bool named = obj->name() == needle;
    if (!named && !(text && text->text().find(needle) != std::string::npos)) continue;
    if (index-- > 0) continue;
    if (auto* rt = obj->GetComponent<RectTransform>()) {
      const Rect r = rt->screenRect();
      out = fmt::format("{},{},{},{}", r.x, height - (r.y + r.h), r.w, r.h);
    } else {
      const glm::vec2 p = camera.WorldToScreenPoint(glm::vec2(obj->transform().position()));
      out = fmt::format("{},{},0,0", p.x, height - p.y);
    }
    break;
  }
  return out.c_str();
}
}

int main() {
  gGame = new Game();
  if (const double seconds = web::BenchSeconds(); seconds > 0) {
    web::RunBench(seconds);
    return 0;
  }
  BrowserStorage::Mount(kDataFolder, Start);
  return 0;
}
