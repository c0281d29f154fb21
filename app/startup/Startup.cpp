#include "app/startup/Startup.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Quality.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/startup/Away.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/RunStats.h"
#include "engine/physics/Physics2D.h"
#include "autoplay/Autoplay.h"
#include "autoplay/GameFigures.h"
#include "autoplay/SeriesRecorder.h"
#include "game/assembly/GameScenes.h"
#include "platform/LocalFeedbackService.h"
#include "platform/Services.h"
#include "sdk/core/Settings.h"
#include "zandor/Version.h"

namespace app {
namespace {
namespace fs = std::filesystem;

std::string Quoted(const char* option, const fs::path& path) {
  return std::string(option) + " '" + path.string() + "'";
}

struct Folder {
  std::string who;  // how the line names it: the option and the path
  fs::path path;
};

// A folder the game writes into must take a file now: one that cannot would lose every save of
// the run without a word. A path that names a file refuses the start before any folder is made.
// Empty when all can be used; else the one line that says why not.
std::string WritableFoldersProblem(const std::vector<Folder>& folders) {
  std::error_code ec;
  for (const Folder& f : folders)
    if (fs::exists(f.path, ec) && !fs::is_directory(f.path, ec)) return f.who + " is a file, not a folder";
  for (const Folder& f : folders) {
    fs::create_directories(f.path, ec);
    if (ec) return f.who + " cannot be created: " + ec.message();
    const fs::path probe = f.path / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return f.who + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
  }
  return {};
}

}  // namespace

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Startup> Startup::Prepare(Options options, std::string& error) {
  std::unique_ptr<Startup> s(new Startup(std::move(options)));
  s->startWall_ = SteadySeconds();
  Options& o = s->options_;
  std::error_code ec;
  if (!o.content.empty() && !fs::is_directory(o.content, ec)) {
    error = Quoted("--content", o.content) + " is not a folder";
    return nullptr;
  }
  if (!o.services.empty()) {
    platform::ServicesConfig config;
    std::string why;
    if (!platform::ServicesConfig::FromFile(o.services, config, &why)) {
      error = Quoted("--services", o.services) + " " + why;
      return nullptr;
    }
    s->services_ = std::move(config);
  }
  // The folders come last: checking them creates them.
  const bool named = !o.data.empty();
  if (!named) o.data = engine::DataFolder::Default(engine::EngineDef{}.productName);
  std::vector<Folder> folders{{named ? Quoted("--data", o.data) : Quoted("the data folder", o.data), o.data}};
  if (o.autoplay && !o.shots.empty()) folders.push_back({Quoted("--shots", o.shots), o.shots});
  error = WritableFoldersProblem(folders);
  if (!error.empty()) return nullptr;
  engine::Log::SetVerbose(o.verbose);
  return s;
}

Startup::~Startup() = default;

double Startup::WallSeconds() const { return SteadySeconds() - startWall_; }

engine::Engine& Startup::CreateEngine() {
  engine::EngineDef def;
  // Saves written before this version are migrated at start.
  def.version = zandor::kVersion;
  def.seed = options_.seed;
  def.dataFolder = options_.data;
  def.contentOverride = options_.content;
  def.deviceMemoryMB = options_.memoryMb;
  engine_ = std::make_unique<engine::Engine>(def);
  // Nobody sits at a headless run's screen: what it would open in a browser is only logged.
  if (options_.headless) engine::Application::SetUrlOpener([](const std::string&) { return false; });
  using engine::RunStats;
  engine::Engine& eng = *engine_;
  RunStats::Register("frames", [&eng] { return RunStats::Value(int64_t{eng.frameCount()}); });
  RunStats::Register("simulatedSeconds", [&eng] { return RunStats::Value(eng.time()); });
  RunStats::Register("wallSeconds", [this] { return RunStats::Value(WallSeconds()); });
  RunStats::Register("objectsAlive", [&eng] { return RunStats::Value(static_cast<int64_t>(eng.objectCount())); });
  // What the physics step works on: most of a headless frame's cost follows these.
  auto physics = [&eng](int (engine::Physics2D::*count)() const) {
    return [&eng, count] {
      auto* p = eng.FindSystem<engine::Physics2D>();
      return RunStats::Value(int64_t{p ? (p->*count)() : 0});
    };
  };
  RunStats::Register("physicsBodies", physics(&engine::Physics2D::bodyCount));
  RunStats::Register("physicsAwakeBodies", physics(&engine::Physics2D::awakeBodyCount));
  RunStats::Register("physicsTouchingContacts", physics(&engine::Physics2D::touchingContactCount));
  // Frames per second of wall time: what a window run's player saw (a headless run's is its speed).
  RunStats::Register("fps", [this, &eng] {
    const double wall = WallSeconds();
    return RunStats::Value(wall > 0 ? eng.frameCount() / wall : 0.0);
  });
  RunStats::Register("qualityTier",
                     [] { return RunStats::Value(std::string(engine::Quality::Name(engine::Quality::tier()))); });
  return eng;
}

void HeadlessFrame(engine::Engine& eng) {
  // Under a full-screen advert the game is paused and only posted answers run: those frames
  // skip ahead to the next answer (a second at most), as the wall clock would get there.
  float dt = kHeadlessFrameSeconds;
  if (eng.paused())
    dt = static_cast<float>(std::clamp(eng.dispatcher().SecondsUntilDue(eng.unscaledTime()), double{dt}, 1.0));
  eng.Frame(dt);
}

bool Startup::Begin(std::string_view firstScene) {
  if (services_) platform::Services::SetConfig(std::move(*services_));
  if (options_.away > 0) ShiftLastSeen(options_.away);
#ifndef __EMSCRIPTEN__
  // The local feedback stand-in takes a free port; the SDK's reports go to it in this run. A
  // page cannot listen on a socket, so the browser build sends its reports nowhere local.
  if (platform::LocalFeedbackService::StartIfConfigured() && platform::LocalFeedbackService::running())
    Zandor::Settings::Instance().parlixFeedbackHost = platform::LocalFeedbackService::address();
#endif
  game::GameScenes::Register();
  autoplay::RegisterGameFigures();
  const bool gameScene = firstScene.empty();
  engine_->LoadFirstScene(gameScene ? game::GameScenes::kBootScene : std::string(firstScene));
  if (!gameScene) return true;
  if (options_.autoplay) {
    autoplay::Autoplay::shotFolder = options_.shots;
    autoplay::Autoplay::noAds = options_.player == "noads";
    autoplay::Autoplay::Begin();
  }
  return options_.series.empty() || autoplay::SeriesRecorder::Begin(options_.series);
}

}  // namespace app
