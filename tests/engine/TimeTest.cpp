#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <chrono>
#include <thread>
#include <vector>

using namespace engine;
using engine::testing::TestWorld;

namespace {
struct FixedCounter : Behaviour {
  int fixed = 0;
  void OnPhysicsStep() override {
    ++fixed;
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
  }
};
class TimeTest : public TestWorld {};
}  // namespace

TEST_F(TimeTest, FixedStepsFollowTheTimeScale) {
  struct Case {
    float scale;
    int frames;
    int expected;
  };
  for (Case c : {Case{1.0f, 50, 50}, Case{0.5f, 50, 25}, Case{0.0f, 50, 0}}) {
    auto* counter = GameObject::Create("f")->AddComponent<FixedCounter>();
    Time::SetTimeScale(c.scale);
    Step();  // OnStart runs before the first fixed step
    counter->fixed = 0;
    Step(c.frames, 0.02f);
    EXPECT_EQ(counter->fixed, c.expected) << "scale " << c.scale;
    Destroy(&counter->gameObject());
    Step(1, 0.0f);
  }
}

TEST_F(TimeTest, LongAndNegativeFramesAreBounded) {
  auto* counter = GameObject::Create("f")->AddComponent<FixedCounter>();
  Step();
  counter->fixed = 0;
  double before = Time::time();
  double realBefore = Time::unscaledTime();
  // Game time moves on by no more than maximumDeltaTime, while the unscaled clock takes the full 5
  // s. The cap on fixed steps keeps one long frame from causing a burst of them.
  Step(1, 5.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
  EXPECT_NEAR(Time::time() - before, Time::maximumDeltaTime(), 1e-6);
  EXPECT_NEAR(Time::unscaledTime() - realBefore, 5.0, 1e-6);
  EXPECT_LE(counter->fixed, engine().def().maxFixedStepsPerFrame);
  // A negative length is logged and counts as zero, so game time does not run backwards.
  Step(1, -1.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_TRUE(Log::Contains("negative"));
}

TEST_F(TimeTest, DispatcherRunsPostsFromOtherThreadsOnTheMainThread) {
  std::vector<int> order;
  auto id = std::this_thread::get_id();
  // The capture is initialised here, on the main thread, so the worker only uses the dispatcher it
  // was handed.
  std::thread t([d = MainThread::Get(), &order, id] {
    d->Post([&order, id] {
      EXPECT_EQ(std::this_thread::get_id(), id);
      order.push_back(1);
    });
  });
  // Joining first puts the worker's post ahead of the ones below, which fixes the order 1, 2.
  t.join();
  MainThread::PostAfter(0.5f, [&] { order.push_back(3); });
  MainThread::Post([&] {
    order.push_back(2);
    MainThread::Post([&] { order.push_back(4); });  // waits for the next frame
  });
  Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // 4 was posted later than 3 but is due in the next frame, while 3 has to wait out its half
  // second.
  StepSeconds(0.6f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
}

// A headless run skips paused frames ahead to the next due callback. A post from a save or a
// request thread lands whenever that thread gets there, so it must not cut the skip short:
// otherwise the frames of two runs of one seed part on a loaded machine.
TEST_F(TimeTest, OnlyTheMainThreadsPostsCutASkipShort) {
  Dispatcher d;
  d.PostAfter(2.0f, [] {});
  d.RunDue(10.0);
  EXPECT_DOUBLE_EQ(d.SecondsUntilDue(10.5), 1.5);
  std::thread([&d] { d.Post([] {}); }).join();
  EXPECT_DOUBLE_EQ(d.SecondsUntilDue(10.5), 1.5);
  d.Post([] {});
  EXPECT_EQ(d.SecondsUntilDue(10.5), 0.0);
  d.RunDue(10.5);
  EXPECT_EQ(d.pending(), 1u);  // both posts ran; the delayed one still waits
}

TEST_F(TimeTest, RandomIsDeterministicForASeed) {
  Random::InitState(42);
  float a = Random::value();
  int b = Random::Range(0, 10);
  // Equal results need the same seed and the same sequence of draws, so value comes before Range
  // again.
  Random::InitState(42);
  EXPECT_EQ(Random::value(), a);
  EXPECT_EQ(Random::Range(0, 10), b);
  RandomGenerator g(7);
  for (int i = 0; i < 1000; ++i) {
    float v = g.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // The integer range leaves out its upper bound, so this gives 3, 4 or 5. With equal bounds, as
    // below, the bound itself comes back.
    int r = g.Range(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
  }
  EXPECT_EQ(g.Range(5, 5), 5);
  float f = g.Range(2.0f, 2.0f);
  EXPECT_EQ(f, 2.0f);
}

TEST_F(TimeTest, FakeClockFollowsFramesAndConvertsToCivilTime) {
  world.clock().SetUnixSeconds(1'700'000'000);
  StepSeconds(2.0f);
  EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'002);
  // The LL suffix keeps the product in 64 bits: 1.7e9 seconds are 1.7e15 microseconds.
  auto civil = DateTime::FromUnixMicros(1'700'000'000LL * 1'000'000).ToCivil();
  EXPECT_EQ(civil.year, 2023);
  EXPECT_EQ(civil.month, 11);
  EXPECT_EQ(civil.day, 14);
  EXPECT_EQ(civil.hour, 22);
  EXPECT_EQ(DateTime::FromUnixMicros(0).ticks, DateTime::kUnixEpochTicks);
}

namespace {
// Records when each frame starts; one frame runs `slowMs` long.
struct FrameClock : Behaviour {
  std::vector<std::chrono::steady_clock::time_point> starts;
  int slowFrame = 3;
  int slowMs = 0;
  void OnFrame() override {
    starts.push_back(std::chrono::steady_clock::now());
    if (static_cast<int>(starts.size()) == slowFrame) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
  }
  double GapMs(size_t i) const { return std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count(); }
};
}  // namespace

// A late frame is made up by starting the next ones at once, so the rate holds; a stall much
// longer than a frame starts the schedule afresh instead of rushing frames out.
TEST_F(TimeTest, PacedFramesMakeUpALateFrameButNotAStall) {
  for (int slowMs : {50, 300}) {
    auto* clock = GameObject::Create("clock")->AddComponent<FrameClock>();
    clock->slowMs = slowMs;
    Step();
    // Drops the start recorded by Step, so that slowFrame counts from the first paced frame.
    clock->starts.clear();
    // At 50 frames a second starts lie 20 ms apart. The third frame, index 2, is the slow one, so
    // gap 3 contains the delay and gap 4 shows whether the schedule catches up or begins afresh.
    Engine::Current().RunRealtime(50.0f, [&] { return clock->starts.size() < 8; });
    ASSERT_GE(clock->starts.size(), 6u);
    EXPECT_GE(clock->GapMs(3), slowMs);  // the frame after the slow one
    if (slowMs < 80) {
      EXPECT_LT(clock->GapMs(4), 12.0) << "the next frame started on time instead of at once";
    } else {
      EXPECT_GE(clock->GapMs(4), 15.0) << "frames were rushed after a stall";
    }
    Destroy(&clock->gameObject());
    Step();
  }
  const auto& times = Engine::Current().frameTimes();
  // The figures span both rounds: the 300 ms stall sets the maximum, while two slow frames are too
  // few to move the median.
  EXPECT_GT(times.frames, 10);
  EXPECT_GE(times.maxMs, 300.0);
  EXPECT_LE(times.Percentile(0.5), 25.0);
  EXPECT_EQ(times.Percentile(1.0), times.maxMs);
}

// A paused app (minimised, or covered by a full-screen advert) runs no game: game time, hooks,
// routines and fixed steps stand still, while posted answers still arrive. Each holder pairs its
// own calls, and the behaviours hear one pause and one resume.
TEST_F(TimeTest, APausedAppStandsStillUntilEveryHolderLetsGo) {
  struct Watcher : Behaviour {
    int frames = 0, fixed = 0;
    std::vector<bool> pauses;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++fixed; }
    void OnPause(bool paused) override { pauses.push_back(paused); }
  };
  auto* w = GameObject::Create("w")->AddComponent<Watcher>();
  Step(2);
  const int frames = w->frames, fixed = w->fixed;
  const double gameTime = Time::time(), realTime = Time::unscaledTime();
  bool posted = false;
  engine().SetPaused(true);  // the window is minimised
  engine().SetPaused(true);  // and an advert is up
  MainThread::PostAfter(0.5f, [&] { posted = true; });
  StepSeconds(1.0f);
  engine().SetPaused(false);  // the advert closes: still minimised
  StepSeconds(1.0f);
  EXPECT_TRUE(engine().paused());
  EXPECT_TRUE(posted);
  EXPECT_EQ(w->frames, frames);
  EXPECT_EQ(w->fixed, fixed);
  EXPECT_EQ(Time::time(), gameTime);
  EXPECT_NEAR(Time::unscaledTime() - realTime, 2.0, 0.05);
  EXPECT_NEAR(engine().pausedSeconds(), 2.0, 0.05);
  engine().SetPaused(false);
  Step(1);
  EXPECT_FALSE(engine().paused());
  EXPECT_EQ(w->frames, frames + 1);
  EXPECT_NEAR(Time::time() - gameTime, engine::testing::World::kDt,
              1e-6);  // the resume frame is a frame like any other
  EXPECT_EQ(w->pauses, (std::vector<bool>{true, false}));
}
