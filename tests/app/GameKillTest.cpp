// The game itself killed while it plays and saves (every minute of play, headless runs play
// fast): after each kill the next start finds one whole save, every file decodes, and no
// temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "game/core/SaveSystem.h"
#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

// What idle-save says of a folder it does not find healthy; empty when it exits 0.
std::string Broken(const std::string& dir) {
  const auto run = engine::testing::Captured(engine::testing::Exe("app/idle_save/idle-save") + " check " + dir);
  return run.status == 0 ? "" : run.out;
}

TEST(GameKill, AKilledGameLeavesOneWholeSave) {
  const fs::path dir = fs::temp_directory_path() / ("zandor-gamekill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string game = std::string(ZANDOR_BINARY_DIR) + "/app/zandor_idle";
  std::mt19937 rng(std::random_device{}());
  int played = 0;
  for (int run = 0; run < 5; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::freopen("/dev/null", "w", stdout);
      ::freopen("/dev/null", "w", stderr);
      ::execl(game.c_str(), "zandor_idle", "--headless", "--autoplay", "--seconds", "100000", "--seed",
              std::to_string(run).c_str(), "--data", dir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Until the run has committed a save of its own (a minute of play: well under a second in
    // an optimised build), then a random instant within the next saves.
    const fs::path record = dir / "save2.dat";
    std::error_code ec;
    const auto before = fs::last_write_time(record, ec);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto now = fs::last_write_time(record, ec);
      if (!ec && now != before) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
    ::kill(child, SIGKILL);
    int st = 0;
    ::waitpid(child, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st)) << "the game ended before it was killed";
    // Straight after the kill, before any start has tidied the folder: a pending save is no fault.
    EXPECT_EQ(Broken(dir.string()), "");
    {
      engine::EngineDef def;
      def.dataFolder = dir;
      engine::testing::World world(def);
      (void)game::SaveSystem::persistentDataPath();  // what the next start does first
      auto player = game::SaveSystem::LoadPlayer();
      if (player) played = player->totalSecondsPlayed;
    }
    for (auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << e.path();
      EXPECT_NE(name, engine::kCommitJournal);
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << e.path();
    }
    EXPECT_EQ(Broken(dir.string()), "");
  }
  EXPECT_GT(played, 0);  // some minute of play was saved before a kill
  fs::remove_all(dir);
}

}  // namespace
