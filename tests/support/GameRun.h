#pragma once
// A test that runs the game executable as a player or a tester starts it, on the world's data
// folder, with the offscreen drivers when it opens a window.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

class GameRunTest : public TestWorld {
 protected:
  /// Every folder the game leaves is one idle-save calls healthy (a test that damages its folder
  /// on purpose says so here).
  bool dataLeftHealthy = true;
  void TearDown() override {
    std::error_code ec;
    if (!dataLeftHealthy || !std::filesystem::is_directory(Data(), ec)) return;
    const CommandRun check = Captured(Exe("app/idle_save/idle-save") + " check '" + Data().string() + "'");
    EXPECT_EQ(check.status, 0) << check.out;
  }
  std::filesystem::path Data() const { return world.dataDir() / "game"; }
  std::filesystem::path OutFile() const { return world.dataDir() / "out.txt"; }
  /// The command line, without redirections.
  std::string Command(const std::string& args) const {
    return "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy " + Exe("app/zandor_idle") +
           " --data '" + Data().string() + "' " + args;
  }
  /// Runs the game with its output kept in OutFile(); the exit code.
  int Play(const std::string& args) const { return Shell(Command(args) + " >'" + OutFile().string() + "' 2>&1"); }
  /// What the last run printed, cut to a length a failure message can show.
  std::string Out(size_t most = std::string::npos) const { return Slurp(OutFile()).substr(0, most); }
  /// Runs the game with `--stats` and reads them back; a discarded value when there are none.
  nlohmann::json Stats(const std::string& args) const {
    const std::filesystem::path stats = world.dataDir() / "stats.json";
    std::filesystem::remove(stats);
    EXPECT_EQ(Play(args + " --stats '" + stats.string() + "'"), 0) << Out(3000);
    return nlohmann::json::parse(Slurp(stats), nullptr, false);
  }
};

}  // namespace engine::testing
