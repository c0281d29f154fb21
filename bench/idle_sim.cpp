// The economy simulator's own work beside the games it runs: reading a game's rows, judging the
// pacing goals and writing the report. A headless game-hour costs seconds; these are its share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "app/idle_sim/Goals.h"
#include "app/idle_sim/Report.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 80;
// The extra row closes the span: rows 0 to 2880 give t from 0 to 28800 s, both ends included.
constexpr int kRows = 8 * 360 + 1;  // eight hours, a row every 10 s

// A game's rows as the recorder writes them: the goals' figures first, then filler figures.
const fs::path& SeriesFile() {
  // The static is initialised on the first call, so the file is written once per process and later
  // calls only return the path. The stream closes as the lambda returns, before a caller can open
  // the file.
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / "bench-idle-sim-series.csv";
    std::ofstream out(p);
    const char* named[] = {"coins",
                           "nextTurretPrice",
                           "turretsBought",
                           "cellsUnlocked",
                           "gearsBought",
                           "highestMap",
                           "map",
                           "mapState",
                           "levelUpScreens",
                           "firstBlastSecond",
                           "offlineRewardFor8Hours",
                           "incomePerSecond"};
    out << "t";
    for (const char* n : named) out << "," << n;
    // The twelve names above are columns 0 to 11, so the fillers start at 12; with t in front a
    // row has 81 fields.
    for (int c = 12; c < kColumns; ++c) out << ",figure" << c;
    out << "\n";
    for (int r = 0; r < kRows; ++r) {
      const double t = r * 10.0, m = t / 60;
      // The values must keep the order of the names. Row 360, for example, has t = 3600 and m =
      // 60: coins e^6, about 403, 120 turrets, 7 cells, 9 gears, map 1. firstBlastSecond stays -1
      // through row 72 (m = 12) and is 720 from row 73 on.
      out << t << "," << std::exp(m / 10) << "," << std::exp(m / 10) * 1.1 << "," << r / 3 << "," << r / 50 << ","
          << r / 40 << "," << static_cast<int>(m / 60) << "," << static_cast<int>(m / 60) << "," << (r / 6) % 2 << ","
          << r / 30 << "," << (m > 12 ? 720 : -1) << "," << std::exp(m / 10) * 40 * 60 << "," << std::exp(m / 10);
      for (int c = 12; c < kColumns; ++c) out << "," << (r * c) % 977;
      out << "\n";
    }
    return p;
  }();
  return path;
}

std::vector<idle_sim::GameSet> Sets(int games) {
  std::string error;
  const auto series = idle_sim::ReadSeries(SeriesFile(), 1, error);
  std::vector<idle_sim::GameSet> sets = {{"shipped", "", "all", {}}, {"shipped", "", "noads", {}}};
  // The games are split evenly over the two sets and get the same series: 40 gives 20 each,
  // numbered 1 to 20. An odd number loses one game to the integer division.
  for (auto& s : sets)
    for (int g = 0; g < games / 2; ++g) s.games.push_back({g + 1, true, {}, {}, series});
  return sets;
}

void BM_ReadEightHourSeries(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(idle_sim::ReadSeries(SeriesFile(), 1, error));
}
BENCHMARK(BM_ReadEightHourSeries)->Unit(benchmark::kMillisecond);

void BM_CheckShippedGoals(benchmark::State& state) {
  std::string error;
  const auto goals = idle_sim::ReadGoals(fs::path(ZANDOR_SOURCE_DIR) / "app/idle_sim/pacing-goals.json", error);
  // The series is read here, ahead of the loop, so the timing covers CheckGoals alone.
  const auto sets = Sets(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(idle_sim::CheckGoals(*goals, sets, 480));
  state.SetLabel(fmt::format("{} games of 8 h", state.range(0)));
}
BENCHMARK(BM_CheckShippedGoals)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_WriteReport(benchmark::State& state) {
  const auto sets = Sets(static_cast<int>(state.range(0)));
  const fs::path dir = fs::temp_directory_path() / "bench-idle-sim-report";
  // Made once before the loop; an existing folder is no error here, and every pass writes into the
  // same one.
  fs::create_directories(dir);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(idle_sim::WriteReport(dir, sets, 480, error));
  state.SetLabel(fmt::format("{} games of 8 h", state.range(0)));
}
BENCHMARK(BM_WriteReport)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
