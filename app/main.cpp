// The game executable: opens the portrait window (or runs headless with the null renderer),
// starts the game as the browser page does and runs the frame loop until the window closes or a
// limit is reached.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/SdkDemo.h"
#include "app/SdkServicesDemo.h"
#include "app/startup/Startup.h"
#include "engine/audio/SoundDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/WindowInput.h"
#include "engine/io/RunStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Window.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"
#include "game/look/GameSounds.h"
#include "platform/Services.h"

using namespace engine;

namespace {

constexpr float kFps = 60.0f;

// A headless game that stands still this long (its own clock) waits for a tap nobody will give.
constexpr double kLongestStandStill = 600.0;

struct RunLimits {
  int frames;
  double seconds;
  bool gameSeconds;  // headless runs count game time, windows count real time
  bool Reached(Engine& eng, double wallSeconds) {
    if (frames > 0 && eng.frameCount() >= frames) return true;
    const double t = gameSeconds ? eng.time() : wallSeconds;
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

int Refuse(const std::string& line) {
  std::fprintf(stderr, "zandor_idle: %s\n", line.c_str());
  return app::kExitStartupFailed;
}

// What the player sees and hears: a window with sound, or the null renderer of a headless run.
struct Screen {
  std::unique_ptr<Renderer> nullRenderer;
  std::unique_ptr<Window> window;
  std::unique_ptr<SoundDevice> sound;

  bool Open(const app::Options& o, Engine& engine, std::string& error) {
    if (o.headless) {
      nullRenderer = std::make_unique<NullRenderer>(glm::vec2(o.width, o.height));
      engine.GetSystem<RenderSystem>().SetRenderer(nullRenderer.get());
      return true;
    }
    WindowDef wd;
    wd.width = o.width;
    wd.height = o.height;
    if (!o.fonts.empty()) wd.fonts = FontFiles::In(o.fonts);
    window = Window::Open(wd, error);
    if (!window) {
      error +=
          "\nRun with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen "
          "SDL_RENDER_DRIVER=software to render without a display.";
      return false;
    }
    engine.GetSystem<RenderSystem>().SetRenderer(&window->renderer());
    // A player in a window watches the adverts and closes them, and hears the game.
    platform::Services::ShowAdvertsOnScreen();
    std::string soundError;
    sound = SoundDevice::Open(soundError);
    if (sound) game::GameSounds::Synthesise(*sound);
    else Log::Info("Playing without sound: {}", soundError);
    return true;
  }
};

// The run from its first frame to its last: paced in a window or with --realtime, as fast as it
// goes headless; then the screenshot, the quit that saves, the figures and the summary line.
class Play {
 public:
  Play(app::Startup& startup, Screen& screen)
      : s_(startup), o_(startup.options()), screen_(screen), engine_(startup.engine()),
        render_(engine_.GetSystem<RenderSystem>()), limits_{o_.frames, o_.seconds, o_.headless} {}

  void Frames() {
    if (screen_.window || o_.realtime) {
      // How evenly the paced loop starts its frames (60 fps is 16.7 ms apart).
      const auto& times = engine_.frameTimes();
      for (auto [name, p] :
           {std::pair{"frameIntervalMsP50", 0.5}, {"frameIntervalMsP99", 0.99}, {"frameIntervalMsP999", 0.999}})
        RunStats::Register(name, [&times, p = p] { return RunStats::Value(times.Percentile(p)); });
      RunStats::Register("frameIntervalMsMax", [&times] { return RunStats::Value(times.maxMs); });
    }
    // How long a player waits for the picture: from the start to the first frame the window shows.
    RunStats::Register("firstFrameSeconds", [this] { return RunStats::Value(firstFrameSeconds_); });
    if (Window* window = screen_.window.get()) {
      WindowInput input(window->renderer());
      window->SetInputSink(&input);
      engine_.RunRealtime(kFps, [&] { return window->PumpEvents() && BeforeFrame(); });
      window->SetInputSink(nullptr);
      // A run limited by seconds has no known last frame: draw one more for the screenshot.
      if (!o_.screenshot.empty() && o_.frames == 0) Shoot(render_);
    } else if (o_.realtime) {
      engine_.RunRealtime(kFps, [this] { return BeforeFrame(); });
    } else {
      while (!engine_.quitRequested() && BeforeFrame()) app::HeadlessFrame(engine_);
    }
    if (!screen_.window && !o_.screenshot.empty() && !stopSignal) ShootHeadless();
  }

  int Finish() {
    if (stopSignal) Log::Info("Stopped by signal {}; saving the session", static_cast<int>(stopSignal));
    engine_.Quit();
    if (!o_.stats.empty() && !RunStats::Write(o_.stats)) return 1;
    const bool demo = o_.scene == "demo" || o_.sdkDemo;
    auto* gm = game::GameManager::Instance;
    const std::string tally = demo ? fmt::format("{} balls", app::Demo::balls())
                              : gm ? fmt::format("${}", game::Utility::FormatBigNumbers(gm->Coins()))
                                   : std::string("no game");
    std::printf("%s: %d frames, %.2f s simulated, %.2f s wall, %zu objects alive, %s\n",
                o_.headless ? "headless" : "window", engine_.frameCount(), engine_.time(), s_.WallSeconds(),
                engine_.objectCount(), tally.c_str());
    if (!o_.screenshot.empty() && !screenshotOk_) {
      std::fprintf(stderr, "zandor_idle: no screenshot written: the run ended before its last frame\n");
      return 1;
    }
    return screenshotOk_.value_or(true) ? 0 : 1;
  }

 private:
  bool BeforeFrame() {
    if (screen_.window && firstFrameSeconds_ < 0 && render_.framesDrawn() > 0) {
      firstFrameSeconds_ = s_.WallSeconds();
      Log::Info("First frame shown {:.0f} ms after the start", firstFrameSeconds_ * 1000.0);
    }
    if (stopSignal || limits_.Reached(engine_, s_.WallSeconds())) return false;
    // The last frame of a counted run is the one the screenshot shows.
    if (screen_.window && !o_.screenshot.empty() && o_.frames > 0 && engine_.frameCount() + 1 == o_.frames)
      render_.RequestScreenshot(o_.screenshot, [this](bool ok) { screenshotOk_ = ok; });
    return true;
  }

  void Shoot(RenderSystem& render) {
    render.RequestScreenshot(o_.screenshot, [this](bool ok) { screenshotOk_ = ok; });
    render.DrawFrame();
  }

  // Pixels only for the picture: the last frame's state drawn once by the software renderer.
  void ShootHeadless() {
    FontFiles fonts;
    if (!o_.fonts.empty()) fonts = FontFiles::In(o_.fonts);
    std::string error;
    auto target = SoftwareTarget::Create({o_.width, o_.height}, fonts, error);
    if (!target) {
      std::fprintf(stderr, "zandor_idle: no screenshot: %s\n", error.c_str());
      screenshotOk_ = false;
      return;
    }
    render_.SetRenderer(&target->renderer());
    Shoot(render_);
    render_.SetRenderer(screen_.nullRenderer.get());
  }

  app::Startup& s_;
  const app::Options& o_;
  Screen& screen_;
  Engine& engine_;
  RenderSystem& render_;
  RunLimits limits_;
  std::optional<bool> screenshotOk_;  // unset until the screenshot frame is drawn
  double firstFrameSeconds_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) return Refuse(error);
  if (options->help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  auto startup = app::Startup::Prepare(*options, error);
  if (!startup) return Refuse(error);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  Engine& engine = startup->CreateEngine();
  RunStats::Register("demoBalls", [] { return RunStats::Value(int64_t{app::Demo::balls()}); });
  Screen screen;
  if (!screen.Open(startup->options(), engine, error)) return Refuse(error);
  app::RegisterSdkServicesStats();
  app::Demo::Register();
  // The SDK demo drives the demo scene's buttons.
  const bool demo = options->scene == "demo" || options->sdkDemo;
  if (!startup->Begin(demo ? app::Demo::kScene : "")) return app::kExitStartupFailed;
  if (options->sdkDemo) app::AddSdkDemo();

  Play play(*startup, screen);
  play.Frames();
  return play.Finish();
}
