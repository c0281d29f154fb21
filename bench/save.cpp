// Costs of the save path: caching a record during play, flushing the cache on the save
// thread, and decoding the player record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "game/board/CellData.h"
#include "game/board/MergePlaceData.h"
#include "game/board/TurretGoWrapped.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveSystem.h"

using namespace game;

namespace {

// Times separate stages of saving and loading: handing a record to the cache, flushing a filled
// cache, decoding a player record from memory, and loading one from disk. Each benchmark first
// constructs an engine on the same temporary folder, then prepares its records outside the timed
// loop, so that only the SaveSystem call or the decoding is measured.
engine::EngineDef BenchDef() {
  engine::EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-save";
  def.seed = 1;
  return def;
}

TurretGoWrapped Turrets(int n) {
  TurretGoWrapped w;
  w.turretGOs = std::make_shared<engine::List<TurretGO>>();
  // Turret 14 gets 14 % 12 + 1 = 3, the name turret_14, the position (21, -2) and a last value of
  // 2. The first number stays within 1 to 12, in line with maxTurretLevel.
  for (int i = 0; i < n; ++i)
    w.turretGOs->Add(
        TurretGO{i % 12 + 1, "turret_" + std::to_string(i), std::make_shared<Vec2D>(i * 1.5f, -2.0f), i % 3});
  w.createdTurretCount = n;
  w.maxTurretLevel = 12;
  return w;
}

void BM_SaveDataTurrets20(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng(BenchDef());
  const TurretGoWrapped w = Turrets(20);
  // The same name and folder are used on every pass, so this measures saving one file again and
  // again, not a growing set of files.
  for (auto _ : state) SaveSystem::SaveData(w, "TurretData.tur", "map_0");
}
BENCHMARK(BM_SaveDataTurrets20)->Unit(benchmark::kMicrosecond);

// The files a two-map save holds: per map the turret lists, merge slots and grid cells.
void BM_Flush100Files(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng(BenchDef());
  int files = 0;
  // Each map adds 2 turret lists, 18 merge slots and 30 cells, 50 files, so two maps make the 100
  // checked below.
  for (int map = 0; map < 2; ++map) {
    const std::string folder = "map_" + std::to_string(map);
    SaveSystem::SaveData(Turrets(20), "TurretData.tur", folder);
    SaveSystem::SaveData(Turrets(8), "d_TurretData.tur", folder);
    files += 2;
    for (int i = 0; i < 18; ++i, ++files) {
      MergePlaceData slot;
      slot.level = i % 7;
      slot.name = "merge_area_" + std::to_string(i);
      SaveSystem::SaveData(slot, "merge_area_" + std::to_string(i), folder);
    }
    // The cells form a grid five wide: cell 13 is at (3, 2) and locked, since only cells 0 to 11
    // are unlocked. These go through the JSON call, unlike the records above.
    for (int i = 0; i < 30; ++i, ++files) {
      CellData cell;
      cell.name = "grid_" + std::to_string(i);
      cell.isUnlocked = i < 12;
      cell.posX = static_cast<float>(i % 5);
      cell.posY = static_cast<float>(i / 5);
      SaveSystem::SaveDataJson(cell, cell.name, folder);
    }
  }
  // files counts the save calls and CacheSize the entries that are really held, so two records
  // that shared a name and folder would show up here. A change to the loops above must keep both
  // numbers at 100.
  if (files != 100 || SaveSystem::CacheSize() != 100) state.SkipWithError("expected 100 cached files");
  for (auto _ : state) SaveSystem::FlushCache();
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_Flush100Files)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodePlayerRecord(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng(BenchDef());
  PlayerData p;
  p.coins = 123456789.5;
  p.totalSecondsPlayed = 7200;
  p.map = 3;
  p.maxUnlockedMap = 3;
  p.versionPlayed = "1.30.0";
  const std::string bytes = engine::NrbfWrite(p);
  for (auto _ : state) {
    // A new object for each pass, so no value from the previous decode is reused; its construction
    // and destruction are part of the time.
    PlayerData out;
    benchmark::DoNotOptimize(engine::NrbfRead(bytes, out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DecodePlayerRecord)->Unit(benchmark::kMicrosecond);

// The whole load: read "save2.dat" from the data folder and decode it.
void BM_LoadPlayerFromDisk(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng(BenchDef());
  PlayerData p;
  p.versionPlayed = "1.30.0";
  // Written straight to the file and not through the save cache, so the loop needs no flush to
  // have finished before its first load.
  engine::WriteFileAtomic(SaveSystem::persistentDataPath() + SaveSystem::playerFileName, engine::NrbfWrite(p));
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::LoadPlayer());
}
BENCHMARK(BM_LoadPlayerFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
