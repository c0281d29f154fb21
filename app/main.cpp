// The game executable: opens the portrait window (or runs headless with the null renderer),
// builds the first scene and runs the frame loop until the window closes or a limit is reached.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "app/Away.h"
#include "app/Demo.h"
#include "app/Options.h"
#include "app/SdkDemo.h"
#include "engine/audio/SoundDevice.h"
#include "app/SdkServicesDemo.h"
#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quality.h"
#include "engine/core/Time.h"
#include "engine/io/RunStats.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Window.h"
#include "engine/input/WindowInput.h"
#include "platform/LocalFeedbackService.h"
#include "platform/Services.h"
#include "sdk/core/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"
#include "autoplay/Autoplay.h"
#include "autoplay/GameFigures.h"
#include "game/assembly/GameScenes.h"
#include "game/look/GameSounds.h"
#include "autoplay/SeriesRecorder.h"

using namespace engine;

namespace {

constexpr float kFps = 60.0f;
constexpr int kExitStartupFailed = 2;

// A headless game that stands still this long (its own clock) waits for a tap nobody will give.
constexpr double kLongestStandStill = 600.0;

struct RunLimits {
  int frames;
  double seconds;
  bool gameSeconds;  // headless runs count game time, windows count real time
  double startWall;
  bool Reached(Engine& eng, double wallNow) {
    if (frames > 0 && eng.frameCount() >= frames) return true;
    const double t = gameSeconds ? eng.time() : wallNow - startWall;
    if (seconds > 0 && t + 1e-9 >= seconds) return true;
    // Game time stands while a window waits for a tap, so a run counted in it would never end.
    if (!gameSeconds || seconds <= 0) return false;
    if (eng.time() != lastGameTime_) {
      lastGameTime_ = eng.time();
      movedAt_ = eng.unscaledTime();
      return false;
    }
    if (eng.unscaledTime() - movedAt_ < kLongestStandStill) return false;
    Log::Warning("The game has stood still for {:.0f} s waiting for a tap; ending the run at {:.0f} s of game time",
                 kLongestStandStill, eng.time());
    return true;
  }
  double lastGameTime_ = -1, movedAt_ = 0;  // when game time last moved, on the engine's own clock
};

// Ctrl-C and SIGTERM end the run as a closed window does: the loop stops, then the engine's
// quit saves the session.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int sig) { stopSignal = sig; }

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zandor_idle: %s\n\n%s", error.c_str(), app::Usage().c_str());
    return kExitStartupFailed;
  }
  if (options->help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  std::error_code ec;
  if (!options->content.empty() && !std::filesystem::is_directory(options->content, ec)) {
    std::fprintf(stderr, "zandor_idle: --content '%s' is not a folder\n", options->content.string().c_str());
    return kExitStartupFailed;
  }

  engine::Log::SetVerbose(options->verbose);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const double startWall = WallSeconds();
  EngineDef def;
  // Saves written before this version are migrated at start.
  def.version = "1.25.0";
  def.seed = options->seed;
  def.dataFolder = options->data;
  def.contentOverride = options->content;
  def.deviceMemoryMB = options->memoryMb;
  Engine engine(def);
  // Nobody sits at a headless run's screen: what it would open in a browser is only logged.
  if (options->headless) Application::SetUrlOpener([](const std::string&) { return false; });
  RunStats::Register("frames", [&] { return RunStats::Value(int64_t{engine.frameCount()}); });
  RunStats::Register("simulatedSeconds", [&] { return RunStats::Value(engine.time()); });
  RunStats::Register("wallSeconds", [&] { return RunStats::Value(WallSeconds() - startWall); });
  RunStats::Register("objectsAlive", [&] { return RunStats::Value(static_cast<int64_t>(engine.objectCount())); });
  // What the physics step works on: most of a headless frame's cost follows these.
  RunStats::Register("physicsBodies", [&] {
    auto* physics = engine.FindSystem<engine::Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->bodyCount() : 0});
  });
  RunStats::Register("physicsAwakeBodies", [&] {
    auto* physics = engine.FindSystem<engine::Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->awakeBodyCount() : 0});
  });
  RunStats::Register("physicsTouchingContacts", [&] {
    auto* physics = engine.FindSystem<engine::Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->touchingContactCount() : 0});
  });
  // Frames per second of wall time: what a window run's player saw (a headless run's is its speed).
  RunStats::Register("fps", [&] {
    const double wall = WallSeconds() - startWall;
    return RunStats::Value(wall > 0 ? engine.frameCount() / wall : 0.0);
  });
  RunStats::Register("qualityTier", [] { return RunStats::Value(std::string(Quality::Name(Quality::tier()))); });
  RunStats::Register("demoBalls", [] { return RunStats::Value(int64_t{app::Demo::balls()}); });

  std::unique_ptr<Renderer> nullRenderer;
  std::unique_ptr<Window> window;
  std::unique_ptr<SoundDevice> sound;
  if (options->headless) {
    nullRenderer = std::make_unique<NullRenderer>(glm::vec2(options->width, options->height));
    engine.GetSystem<RenderSystem>().SetRenderer(nullRenderer.get());
  } else {
    WindowDef wd;
    wd.width = options->width;
    wd.height = options->height;
    if (!options->fonts.empty()) wd.fonts = FontFiles::In(options->fonts);
    window = Window::Open(wd, error);
    if (!window) {
      std::fprintf(stderr,
                   "zandor_idle: %s\nRun with --headless to play without a window, or set "
                   "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software to render without a display.\n",
                   error.c_str());
      return kExitStartupFailed;
    }
    engine.GetSystem<RenderSystem>().SetRenderer(&window->renderer());
    // A player in a window watches the adverts and closes them, and hears the game.
    platform::Services::ShowAdvertsOnScreen();
    std::string soundError;
    sound = SoundDevice::Open(soundError);
    if (sound) game::GameSounds::Synthesise(*sound);
    else Log::Info("Playing without sound: {}", soundError);
  }
  RenderSystem& renderSystem = engine.GetSystem<RenderSystem>();

  if (!options->services.empty() && !platform::Services::UseConfigFile(options->services, &error)) {
    std::fprintf(stderr, "zandor_idle: --services '%s' %s\n", options->services.string().c_str(), error.c_str());
    return kExitStartupFailed;
  }
  if (options->away > 0) app::ShiftLastSeen(options->away);
  // The local feedback stand-in takes a free port; the SDK's reports go to it in this run.
  if (platform::LocalFeedbackService::StartIfConfigured() && platform::LocalFeedbackService::running())
    Zandor::Settings::Instance().parlixFeedbackHost = platform::LocalFeedbackService::address();
  app::RegisterSdkServicesStats();
  app::Demo::Register();
  game::GameScenes::Register();
  autoplay::RegisterGameFigures();
  // The SDK demo drives the demo scene's buttons.
  const bool demo = options->scene == "demo" || options->sdkDemo;
  engine.LoadFirstScene(demo ? app::Demo::kScene : game::GameScenes::kBootScene);
  if (options->sdkDemo) app::AddSdkDemo();
  if (options->autoplay && !demo) {
    autoplay::Autoplay::shotFolder = options->shots;
    if (!options->shots.empty()) std::filesystem::create_directories(options->shots, ec);
    autoplay::Autoplay::Begin();
  }
  if (!options->series.empty() && !demo && !autoplay::SeriesRecorder::Begin(options->series)) return kExitStartupFailed;

  if (window || options->realtime) {
    // How evenly the paced loop starts its frames (60 fps is 16.7 ms apart).
    const auto& times = engine.frameTimes();
    for (auto [name, p] : {std::pair{"frameIntervalMsP50", 0.5}, {"frameIntervalMsP99", 0.99}, {"frameIntervalMsP999", 0.999}})
      RunStats::Register(name, [&times, p = p] { return RunStats::Value(times.Percentile(p)); });
    RunStats::Register("frameIntervalMsMax", [&times] { return RunStats::Value(times.maxMs); });
  }
  RunLimits limits{options->frames, options->seconds, options->headless, startWall};
  std::optional<bool> screenshotOk;  // unset until the screenshot frame is drawn
  // How long a player waits for the picture: from the start to the first frame the window shows.
  double firstFrameSeconds = -1;
  RunStats::Register("firstFrameSeconds", [&] { return RunStats::Value(firstFrameSeconds); });
  auto beforeFrame = [&] {
    if (window && firstFrameSeconds < 0 && renderSystem.framesDrawn() > 0) {
      firstFrameSeconds = WallSeconds() - startWall;
      Log::Info("First frame shown {:.0f} ms after the start", firstFrameSeconds * 1000.0);
    }
    if (stopSignal || limits.Reached(engine, WallSeconds())) return false;
    // The last frame of a counted run is the one the screenshot shows.
    if (window && !options->screenshot.empty() && options->frames > 0 && engine.frameCount() + 1 == options->frames)
      renderSystem.RequestScreenshot(options->screenshot, [&](bool ok) { screenshotOk = ok; });
    return true;
  };

  if (window) {
    WindowInput input(window->renderer());
    window->SetInputSink(&input);
    engine.RunRealtime(kFps, [&] { return window->PumpEvents() && beforeFrame(); });
    window->SetInputSink(nullptr);
    // A run limited by seconds has no known last frame: draw one more for the screenshot.
    if (!options->screenshot.empty() && options->frames == 0) {
      renderSystem.RequestScreenshot(options->screenshot, [&](bool ok) { screenshotOk = ok; });
      renderSystem.DrawFrame();
    }
  } else if (options->realtime) {
    engine.RunRealtime(kFps, beforeFrame);
  } else {
    // Under a full-screen advert the game is paused and only posted answers run: those frames
    // skip ahead to the next answer (a second at most), as the wall clock would get there.
    while (!engine.quitRequested() && beforeFrame()) {
      float dt = 1.0f / kFps;
      if (engine.paused())
        dt = static_cast<float>(std::clamp(engine.dispatcher().SecondsUntilDue(engine.unscaledTime()), double{dt}, 1.0));
      engine.Frame(dt);
    }
  }
  if (!window && !options->screenshot.empty() && !stopSignal) {
    // Pixels only for the picture: the last frame's state drawn once by the software renderer.
    FontFiles fonts;
    if (!options->fonts.empty()) fonts = FontFiles::In(options->fonts);
    auto target = SoftwareTarget::Create({options->width, options->height}, fonts, error);
    if (!target) {
      std::fprintf(stderr, "zandor_idle: no screenshot: %s\n", error.c_str());
      screenshotOk = false;
    } else {
      renderSystem.SetRenderer(&target->renderer());
      renderSystem.RequestScreenshot(options->screenshot, [&](bool ok) { screenshotOk = ok; });
      renderSystem.DrawFrame();
      renderSystem.SetRenderer(nullRenderer.get());
    }
  }
  if (stopSignal) Log::Info("Stopped by signal {}; saving the session", static_cast<int>(stopSignal));

  engine.Quit();
  if (!options->stats.empty() && !RunStats::Write(options->stats)) return 1;
  const std::string tally = demo ? fmt::format("{} balls", app::Demo::balls())
                                 : game::GameManager::Instance
                                       ? fmt::format("${}", game::Utility::FormatBigNumbers(game::GameManager::Instance->Coins()))
                                       : std::string("no game");
  std::printf("%s: %d frames, %.2f s simulated, %.2f s wall, %zu objects alive, %s\n",
              options->headless ? "headless" : "window", engine.frameCount(), engine.time(),
              WallSeconds() - startWall, engine.objectCount(), tally.c_str());
  if (!options->screenshot.empty() && !screenshotOk) {
    std::fprintf(stderr, "zandor_idle: no screenshot written: the run ended before its last frame\n");
    return 1;
  }
  return screenshotOk.value_or(true) ? 0 : 1;
}
