// Costs of the binary record envelope: reading the player record, writing a turret board.
#include <benchmark/benchmark.h>

#include "engine/io/NrbfToJson.h"
#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSamples.h"

using namespace samples;

namespace {

// Builds sample records in memory and times turning them into bytes or JSON, and bytes back into
// records. Board makes a record with the requested number of turrets, which the turret benchmarks
// receive through their Arg. The decoding runs encode their input before the timed loop, so only
// the read is measured, and they read into one object that is kept across iterations.
TurretGoWrapped Board(int turrets) {
  TurretGoWrapped w;
  // Turret 12 gets 1 + 12 % 7 = 6, the name cell_12, the position (2, 2) and a last value of 0.
  // The first number stays within 1 to 7, which agrees with maxTurretLevel below.
  for (int i = 0; i < turrets; ++i)
    w.turretGOs.Add(std::make_shared<TurretGO>(TurretGO{
        1 + i % 7, "cell_" + std::to_string(i), Vec2D{static_cast<float>(i % 5), static_cast<float>(i / 5)}, i % 3}));
  w.createdTurretCount = turrets;
  w.maxTurretLevel = 7;
  return w;
}

void BM_DecodePlayerData(benchmark::State& state) {
  std::string bytes = engine::NrbfWrite(MakePlayerData());
  PlayerData p;
  for (auto _ : state) {
    bool ok = engine::NrbfRead(bytes, p);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(p);
  }
  // Turns the result into throughput, counted in encoded bytes and not in the size of PlayerData
  // in memory.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodePlayerData);

void BM_EncodePlayerData(benchmark::State& state) {
  PlayerData p = MakePlayerData();
  for (auto _ : state) benchmark::DoNotOptimize(engine::NrbfWrite(p));
}
BENCHMARK(BM_EncodePlayerData);

void BM_EncodeTurretGoWrapped(benchmark::State& state) {
  TurretGoWrapped w = Board(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::NrbfWrite(w));
}
BENCHMARK(BM_EncodeTurretGoWrapped)->Arg(20);

void BM_DecodeTurretGoWrapped(benchmark::State& state) {
  std::string bytes = engine::NrbfWrite(Board(static_cast<int>(state.range(0))));
  TurretGoWrapped w;
  for (auto _ : state) {
    bool ok = engine::NrbfRead(bytes, w);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_DecodeTurretGoWrapped)->Arg(20);

void BM_JsonWriteTurretGoWrapped(benchmark::State& state) {
  TurretGoWrapped w = Board(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonWrite(w));
}
BENCHMARK(BM_JsonWriteTurretGoWrapped)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
