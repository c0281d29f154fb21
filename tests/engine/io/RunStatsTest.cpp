/*
 * Checks that run figures, whether supplied by a callback or raised through a RunFigure handle,
 * come out as one JSON object and do not outlive the World they were made in. Each test fills its
 * figures in an inner scope, so that the first World is gone before the second is built and the
 * reset can be seen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/RunFigures.h"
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
    // JSON has no way to write infinity, so the output is expected to hold null.
    RunStats::Register("ratio", [] { return RunStats::Value(std::numeric_limits<double>::infinity()); });
    RunStats::Register("frames", [&] { return RunStats::Value(int64_t{frames * 2}); });  // replaced in place
    RunStats::Register("gone", [] { return RunStats::Value(true); });
    RunStats::Unregister("gone");
    EXPECT_EQ(RunStats::ToJson(), R"({"frames":6,"mode":"headless","ratio":null})");
    const auto path = world.dataDir() / "out" / "stats.json";
    ASSERT_TRUE(RunStats::Write(path));
  }
  World next;
  EXPECT_EQ(RunStats::ToJson(), "{}");
}

namespace {
const RunFigure kHits{"testHits"};
const RunFigure kSeconds{"testSeconds", RunFigure::Kind::Amount};
const RunFigure kLowest{"testLowest", RunFigure::Kind::Amount, std::numeric_limits<double>::infinity()};
}  // namespace

// A figure is raised by its handle, written under its own name (a count as an integer) and
// starts again from its initial value in the next world.
TEST(RunFigures, RaisedByHandleWrittenByNameAndResetWithTheWorld) {
  {
    World world;
    // Add without an amount raises the figure by one, so 1 + 2 gives the 3 expected below.
    RunFigures::Add(kHits);
    RunFigures::Add(kHits, 2);
    RunFigures::Add(kSeconds, 0.25);
    RunFigures::Set(kLowest, 7);
    RunStats::Register(kHits);
    RunStats::Register(kSeconds);
    RunStats::Register(kLowest);
    EXPECT_EQ(RunStats::ToJson(), R"({"testHits":3,"testSeconds":0.25,"testLowest":7.0})");
  }
  World next;
  EXPECT_EQ(RunFigures::Get(kHits), 0);
  EXPECT_EQ(RunFigures::Get(kSeconds), 0);
  EXPECT_TRUE(std::isinf(RunFigures::Get(kLowest)));
}
