/*
 * Checks the number formatting, the timer routines and the small vector type. The timer tests
 * start routines on a bare host object in a test world and step its clock by hand, counting
 * callbacks to tell real time from game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Utility.h"
#include "game/core/Vec2D.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// Values below 1000 round to whole numbers, and 999.5 rolls over to 1K. Larger ones keep one
// decimal, and 999999 stays in thousands as 1000K instead of becoming 1M. With `upTo10k`, numbers
// are written out until 10000.
TEST(FormatBigNumbers, Table) {
  struct Case {
    double num;
    bool upTo10k;
    const char* text;
  };
  const Case cases[] = {
      {0.05, false, "0"},          {0.3, false, ""},         {0.5, false, "1"},         {42, false, "42"},
      {999, false, "999"},         {999.5, false, "1K"},     {1000, false, "1K"},       {1500, false, "1.5K"},
      {999999, false, "1000K"},    {1000000, false, "1M"},   {1250000, false, "1.3M"},  {999999999, false, "1000M"},
      {1e18, false, "1000Q"},      {2.5e18, false, "2.5S"},  {-1500, false, "-1.5K"},   {-50, false, "0"},
      {5000, true, "5000"},        {9999, true, "9999"},     {10000, true, "10K"},      {1.05e3, false, "1.1K"},
      {1.5e9, false, "1.5B"},      {2.25e12, false, "2.3T"}, {-2e15 - 1, false, "-2Q"}, {1e6 + 49999, false, "1M"},
      {12345.678, false, "12.3K"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utility::FormatBigNumbers(c.num, c.upTo10k), c.text) << c.num << (c.upTo10k ? " up to 10k" : "");
}

class Behaviourless final : public engine::Behaviour {};

class UtilityTimers : public TestWorld {
 protected:
  // Member initialisers run after the `TestWorld` base is built, so the world exists by the time
  // the object is created.
  Behaviourless& host = *engine::GameObject::Create("host")->AddComponent<Behaviourless>();
  int calls = 0;
};

TEST_F(UtilityTimers, RepeatingUnscaledCallsAtOnceThenPerMinuteAndIgnoresSuspension) {
  host.StartRoutine(Utility::InvokeRepeatingUnscaled([this] { ++calls; }, 0, 60));
  EXPECT_EQ(calls, 1);  // inside the start call
  StepSeconds(30);
  Step(1, 300.0f);  // a five-minute suspension in one frame
  EXPECT_EQ(calls, 1);
  // The long frame is not counted, so about 30 + 29 = 59 seconds have passed; the next two cross
  // 60.
  StepSeconds(29);
  EXPECT_EQ(calls, 1);
  StepSeconds(2);
  EXPECT_EQ(calls, 2);
  engine::Time::SetTimeScale(0);  // game pause does not stop real time
  StepSeconds(61);
  EXPECT_EQ(calls, 3);
}

TEST_F(UtilityTimers, RepeatingUnscaledWaitsForItsStart) {
  host.StartRoutine(Utility::InvokeRepeatingUnscaled([this] { ++calls; }, 1, 1));
  EXPECT_EQ(calls, 0);
  StepSeconds(0.9f);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  StepSeconds(1.1f);
  EXPECT_EQ(calls, 2);
}

TEST_F(UtilityTimers, DelayCountsGameTimeOnly) {
  host.StartRoutine(Utility::Delay(1, [this] { ++calls; }));
  StepSeconds(0.5f);
  engine::Time::SetTimeScale(0);
  StepSeconds(5);
  EXPECT_EQ(calls, 0);
  engine::Time::SetTimeScale(1);
  // 0.5 + 0.6 seconds of game time pass the one-second delay; the five paused seconds add nothing.
  StepSeconds(0.6f);
  EXPECT_EQ(calls, 1);
  host.StartRoutine(Utility::Delay(0, [this] { ++calls; }));
  // A zero delay calls back inside `StartRoutine`, with no frame in between.
  EXPECT_EQ(calls, 2);
  host.StartRoutine(Utility::Delay(0.1f, nullptr));  // no callback is fine
  StepSeconds(0.2f);
}

TEST_F(UtilityTimers, RoutinesEndWithTheirObject) {
  host.StartRoutine(Utility::InvokeRepeatingUnscaled([this] { ++calls; }, 0, 1));
  engine::Destroy(&host.gameObject());
  StepSeconds(3);
  // The one call came at the start, before the object was destroyed.
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilityTimers, RandomVectorStaysInItsBox) {
  for (int i = 0; i < 100; ++i) {
    // The arguments are a minimum and maximum per axis; equal bounds pin z to exactly 5.
    auto v = Utility::RandomVector(-1, 1, 2, 3, 5, 5);
    EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 2 && v.y <= 3 && v.z == 5);
  }
}

// Parity follows the sum of the coordinates: 0.5 + 1.5 = 2 is even, 1 + 2 = 3 is odd. Conversion
// from a `Vec3` drops z, so 7 comes back as 0.
TEST(Vec2D, ParityAndConversions) {
  EXPECT_TRUE(Vec2D(1, 1).IsEven());
  EXPECT_FALSE(Vec2D(1, 2).IsEven());
  EXPECT_TRUE(Vec2D(0.5f, 1.5f).IsEven());
  EXPECT_TRUE(Vec2D(-1, -1).IsEven());
  Vec2D v(engine::Vec3(1.5f, -2, 7));
  EXPECT_TRUE(v.Compare(Vec2D(1.5f, -2)));
  EXPECT_EQ(v.GetVector3(), engine::Vec3(1.5f, -2, 0));
}

}  // namespace
}  // namespace game
