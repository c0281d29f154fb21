#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/startup/Options.h"
#include "platform/ServicesConfig.h"

namespace engine {
class Engine;
}

namespace app {

/// Exit code of a run refused at its start: a bad command line, or a folder or file it names
/// that cannot be used.
inline constexpr int kExitStartupFailed = 2;

/// Starts the game the same way on every platform: the options' folders and files, the engine
/// with the figures every run shows, the service stand-ins and the SDK's settings, the game's
/// scenes and the first scene, and the bot when asked. The platform around it opens its screen
/// between CreateEngine and Begin and runs the frames after Begin. Main thread only.
class Startup {
 public:
  /// Checks what `options` name before anything is written: the content folder, the services
  /// file, the data folder (created when missing; it must take a file) and the bot's picture
  /// folder. Null, with `error` one line naming the option and what is wrong, when one of them
  /// cannot be used.
  static std::unique_ptr<Startup> Prepare(Options options, std::string& error);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  /// Creates the engine, owned here and alive as long as this object, and registers the run's
  /// figures of frames, time, objects and physics. Call once, before Begin.
  engine::Engine& CreateEngine();
  /// Puts the services file in force, moves the last-seen stamp for --away, starts the local
  /// feedback stand-in, registers the game's scenes and figures and loads `firstScene` (empty:
  /// the game's boot scene). In the game's scene the bot and the series file start when the
  /// options ask for them. False, logged, when the series file cannot be opened.
  bool Begin(std::string_view firstScene = {});

  const Options& options() const { return options_; }
  engine::Engine& engine() { return *engine_; }
  /// Seconds on a steady clock since Prepare.
  double WallSeconds() const;

 private:
  explicit Startup(Options options) : options_(std::move(options)) {}
  Options options_;
  std::optional<platform::ServicesConfig> services_;
  std::unique_ptr<engine::Engine> engine_;
  double startWall_ = 0;
};

/// Seconds on a steady clock; only differences mean anything.
double SteadySeconds();

/// The frame a headless run advances by, 60 a second.
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
/// Runs one frame of a headless run as fast as it goes: a frame of kHeadlessFrameSeconds, or,
/// while a full-screen advert pauses the game, a skip to the next posted answer.
void HeadlessFrame(engine::Engine& eng);

}  // namespace app
