/*
 * Gives each test an engine with its own temporary folder and fake clock, and handles its
 * stepping, restart and removal.
 */
#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {
std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("zandor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears what an earlier process with the same id may have left behind.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}
}  // namespace

World::World(EngineDef def) : def_(std::move(def)), dataDir_(MakeTempDir()) {
  if (def_.dataFolder.empty()) def_.dataFolder = dataDir_ / "data";
  def_.clock = &clock_;
  if (def_.seed == 0) def_.seed = 12345;
  // The same device on every machine that runs the tests: a high quality tier.
  if (def_.deviceMemoryMB == 0) def_.deviceMemoryMB = 16384;
  Log::Clear();
  engine_ = std::make_unique<Engine>(def_);
  RecordUrls();
}

void World::RecordUrls() {
  Application::SetUrlOpener([this](const std::string& url) {
    openedUrls_.push_back(url);
    return true;
  });
}

World::~World() {
  // The engine goes before its folder is deleted; the error code keeps a failed removal from
  // throwing.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void World::StepSeconds(float seconds, float dt) {
  // Adding a half rounds to the nearest frame: 2 s at 0.05 s gives 40.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames, dt);
}

void World::Restart() {
  engine_->Quit();
  engine_.reset();
  // def_ still holds the folder and clock set by the constructor, so stored data carries over.
  engine_ = std::make_unique<Engine>(def_);
  RecordUrls();
}

}  // namespace engine::testing
