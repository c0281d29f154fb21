/*
 * Checks that run figures registered under a name come out as one JSON object in order of first
 * registration, and that a new World starts with none of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/RunStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::World;

TEST(RunStats, FiguresKeepTheirPlaceAndStartCleanInEachWorld) {
  {
    World world;
    int frames = 3;
    RunStats::Register("frames", [&] { return RunStats::Value(int64_t{frames}); });
    RunStats::Register("mode", [] { return RunStats::Value(std::string("headless")); });
    RunStats::Register("ratio", [] { return RunStats::Value(std::numeric_limits<double>::infinity()); });
    RunStats::Register("frames", [&] { return RunStats::Value(int64_t{frames * 2}); });  // replaced in place
    RunStats::Register("gone", [] { return RunStats::Value(true); });
    RunStats::Unregister("gone");
    // The replaced frames figure gives 3 * 2 = 6 and still comes first; infinity becomes null
    // because JSON has no number for it.
    EXPECT_EQ(RunStats::ToJson(), R"({"frames":6,"mode":"headless","ratio":null})");
    const auto path = world.dataDir() / "out" / "stats.json";
    ASSERT_TRUE(RunStats::Write(path));
  }
  World next;
  EXPECT_EQ(RunStats::ToJson(), "{}");
}
