// A process killed at random instants of its saves: after each kill and a restart, every file
// decodes and the player record and the board files come from one and the same save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"
#include "game/board/MergePlaceData.h"
#include "game/board/PriceData.h"
#include "game/board/TurretGoWrapped.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vec2D.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {
namespace fs = std::filesystem;

int Runs() {
  const char* env = std::getenv("ZANDOR_KILL_RUNS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 30;
}

constexpr const char* kOldLayout = "secondLevelTurretGoData";

// One save of round `r`: the player record says r seconds played, every board file says r too.
// Odd rounds also leave an old layout behind and even rounds migrate it away (its removal goes
// in the same commit as the records), so a kill inside a migration is among the kills.
void SaveRound(int r) {
  TurretGoWrapped board;
  board.turretGOs = std::make_shared<engine::List<TurretGO>>();
  for (int t = 0; t < 60; ++t) board.turretGOs->Add(TurretGO{r % 29, "turret", std::make_shared<Vec2D>(1, 2), 0});
  board.createdTurretCount = r;
  SaveSystem::SaveData(board, "TurretData.tur", "map_0");
  SaveSystem::SaveData(board, "d_TurretData.tur", "map_0");
  if (r % 2 == 1) SaveSystem::SaveData(board, kOldLayout);
  else SaveSystem::DeleteData(kOldLayout);
  for (int slot = 0; slot < 8; ++slot)
    SaveSystem::SaveData(MergePlaceData{r, "slot", 0}, "MergePlace" + std::to_string(slot), "map_0");
  SaveSystem::SaveDataJson(LastTurretPrice{r, 10.0 * r}, "last_turret_price", "map_0");
  engine::Preferences::SetInt("round", r);
  engine::Preferences::Save();  // asks for a save; the one below carries the preferences
  PlayerData p;
  p.totalSecondsPlayed = r;
  p.coins = r;
  SaveSystem::SavePlayer(p);
  SaveSystem::WaitForSaves();
}

struct Outcome {
  int undecodable = 0;
  int mixed = 0;
  int leftovers = 0;
};

// Reads every file as a new run would (after the folder's recovery) and compares rounds.
void Check(const std::string& root, Outcome& out) {
  std::string bytes;
  PlayerData player;
  if (!engine::ReadFile(root + "/save2.dat", bytes) || !engine::NrbfRead(bytes, player)) {
    ++out.undecodable;
    return;
  }
  const int round = player.totalSecondsPlayed;
  auto binary = [&](const std::string& rel, auto record, auto roundOf) {
    if (!engine::ReadFile(root + "/map_0/" + rel, bytes) || !engine::NrbfRead(bytes, record)) {
      ++out.undecodable;
      ADD_FAILURE() << rel << " does not decode";
      return;
    }
    if (roundOf(record) != round) {
      ++out.mixed;
      ADD_FAILURE() << rel << " is from save " << roundOf(record) << ", the player record from save " << round;
    }
  };
  for (const char* f : {"TurretData.tur", "d_TurretData.tur"})
    binary(f, TurretGoWrapped{}, [](const TurretGoWrapped& w) { return w.createdTurretCount; });
  // The old layout is there after exactly the odd rounds, and from that round.
  const bool oldThere = fs::exists(root + "/" + kOldLayout);
  if (oldThere != (round % 2 == 1)) {
    ++out.mixed;
    ADD_FAILURE() << "the old layout is " << (oldThere ? "still there" : "gone") << " after save " << round;
  } else if (oldThere) {
    TurretGoWrapped old;
    if (!engine::ReadFile(root + "/" + kOldLayout, bytes) || !engine::NrbfRead(bytes, old)) {
      ++out.undecodable;
      ADD_FAILURE() << "the old layout does not decode";
    } else if (old.createdTurretCount != round) {
      ++out.mixed;
      ADD_FAILURE() << "the old layout is from save " << old.createdTurretCount << ", the player record from " << round;
    }
  }
  for (int slot = 0; slot < 8; ++slot)
    binary("MergePlace" + std::to_string(slot), MergePlaceData{}, [](const MergePlaceData& m) { return m.level; });
  LastTurretPrice price;
  if (!engine::ReadFile(root + "/map_0/last_turret_price.json", bytes) || !engine::JsonRead(bytes, price)) {
    ++out.undecodable;
    ADD_FAILURE() << "last_turret_price.json does not decode";
  } else if (price.level != round) {
    ++out.mixed;
    ADD_FAILURE() << "last_turret_price.json is from save " << price.level << ", the player record from " << round;
  }
  int prefsRound = -1;
  if (engine::ReadFile(root + "/prefs.json", bytes)) {
    auto j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_object() && j["int"].is_object()) prefsRound = j["int"].value("round", -1);
  }
  if (prefsRound != round) {
    ++out.mixed;
    ADD_FAILURE() << "prefs.json is from save " << prefsRound << ", the player record from save " << round;
  }
  for (auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos || name == engine::kCommitJournal) {
      ++out.leftovers;
      ADD_FAILURE() << "left over after the restart: " << e.path();
    }
  }
}

class SaveKill : public engine::testing::TestWorld {
 protected:
  void TearDown() override { SaveSystem::WaitForSaves(); }
};

TEST_F(SaveKill, EveryKillLeavesOneWholeSave) {
  const int runs = Runs();
  SaveRound(0);
  std::mt19937 rng(std::random_device{}());
  Outcome outcome;
  int newer = 0;
  int lastRound = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string root = SaveSystem::persistentDataPath();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int r = lastRound + 1;; ++r) SaveRound(r);
    }
    // Random instants spread over the first saves of the child, most of them inside a commit.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(rng)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    world.Restart();  // the next run's first look at the folder finishes or drops the torn save
    Check(SaveSystem::persistentDataPath(), outcome);
    auto player = SaveSystem::LoadPlayer();
    ASSERT_TRUE(player);
    if (player->totalSecondsPlayed > lastRound) ++newer;
    lastRound = player->totalSecondsPlayed;
  }
  std::printf("kill test: %d kills, %d undecodable, %d mixed, %d leftovers, %d runs committed a newer save\n", runs,
              outcome.undecodable, outcome.mixed, outcome.leftovers, newer);
  EXPECT_EQ(outcome.undecodable + outcome.mixed + outcome.leftovers, 0);
  EXPECT_GT(newer, 0);  // the kills did not all land before the first commit
}

}  // namespace
}  // namespace game
