/*
 * Runs small coroutines on a Host behaviour and checks in which frame the scheduler resumes or
 * drops them. They write their progress through references to locals of the test, which reads them
 * between steps, so a routine must not be resumed once those locals are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {
struct Host : Behaviour {};

Routine CountFrames(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame{};
  }
}

Routine WaitGame(float s, bool& done) {
  co_await Seconds{s};
  done = true;
}

Routine WaitReal(float s, bool& done) {
  co_await RealSeconds{s};
  done = true;
}

Routine Inner(std::vector<int>& log) {
  log.push_back(2);
  co_await NextFrame{};
  log.push_back(3);
}

// Waiting for Inner costs no frame of its own: 1 and 2 are logged at the start, 3 and 4 together
// in the next frame.
Routine Outer(std::vector<int>& log) {
  log.push_back(1);
  co_await Inner(log);
  log.push_back(4);
}

class RoutineTest : public TestWorld {
 protected:
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  int n = 0;
  host->StartRoutine(CountFrames(n));
  EXPECT_EQ(n, 1);
  Step(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZero) {
  bool game = false, real = false;
  host->StartRoutine(WaitGame(1.0f, game));
  host->StartRoutine(WaitReal(1.0f, real));
  Time::SetTimeScale(0);
  // Real time runs 2 s while game time stands still; the game wait only starts counting
  // afterwards, and 1.1 s covers its 1 s.
  StepSeconds(2.0f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  StepSeconds(1.1f);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  std::vector<int> log;
  host->StartRoutine(Outer(log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(engine().routines().running(), 0u);
}

TEST_F(RoutineTest, EndsWithItsOwner) {
  int n = 0;
  host->StartRoutine(CountFrames(n));
  host->gameObject().SetActive(false);
  Step(2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(engine().routines().running(), 0u);
  host->gameObject().SetActive(true);
  // The routine stopped above does not come back with its owner; this new one adds 1 at once,
  // making 2, and is not resumed after Destroy.
  host->StartRoutine(CountFrames(n));
  Destroy(&host->gameObject());
  Step(3);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(engine().routines().running(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerRefusesAndStopWorks) {
  int n = 0;
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartRoutine(CountFrames(n)));
  EXPECT_TRUE(Log::Contains("inactive"));
  host->gameObject().SetActive(true);
  RoutineHandle h = host->StartRoutine(CountFrames(n));
  host->StopRoutine(h);
  Step(2);
  EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, UntilAndFixedStep) {
  bool flag = false;
  int phase = 0;
  // State comes in as parameters, which are copied into the coroutine frame; captures would stay
  // in the closure object.
  auto r = [](bool& f, int& p) -> Routine {
    co_await Until{[&f] { return f; }};
    p = 1;
    co_await FixedStep{};
    p = 2;
  };
  host->StartRoutine(r(flag, phase));
  Step(2);
  EXPECT_EQ(phase, 0);
  flag = true;
  Step();
  EXPECT_EQ(phase, 1);
  Step(1, 0.02f);
  EXPECT_EQ(phase, 2);
}
