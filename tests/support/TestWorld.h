#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace engine::testing {

/// A fresh engine for one test: its own temporary data folder (removed afterwards), a fake
/// clock that follows the frames, a fixed frame time and a seeded random generator. Every
/// registered static is reset when it starts.
class World {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  explicit World(EngineDef def = {});
  ~World();

  Engine& engine() { return *engine_; }
  FakeClock& clock() { return clock_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  /// Runs `frames` frames of `dt` seconds.
  void Step(int frames = 1, float dt = kDt) { engine_->RunFrames(frames, dt); }
  /// Runs frames of `dt` until `seconds` of real time have passed.
  void StepSeconds(float seconds, float dt = kDt);
  /// Ends this engine and starts another on the same data folder (an application restart).
  void Restart();
  /// Addresses the engine was asked to open, in order; a test world opens no browser.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  EngineDef def_;
  FakeClock clock_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> openedUrls_;
  void RecordUrls();
};

/// GoogleTest fixture around World.
class TestWorld : public ::testing::Test {
 protected:
  World world;
  Engine& engine() { return world.engine(); }
  void Step(int frames = 1, float dt = World::kDt) { world.Step(frames, dt); }
  void StepSeconds(float seconds, float dt = World::kDt) { world.StepSeconds(seconds, dt); }
};

}  // namespace engine::testing
