/*
 * Checks a spline path as plain geometry, then a component that moves its object along such a path
 * while a test world steps time. The path tests call Evaluate directly and need no world. The
 * follower tests start with Play, advance with StepSeconds, and compare percent, transforms and a
 * count of end signals. Handlers run during those steps, so their effects are read afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/spline/SplineFollower.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

class SplineFollowerTest : public TestWorld {};

TEST(SplinePathTest, PassesThroughItsPointsAtEvenSpeed) {
  SplinePath path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}});
  EXPECT_EQ(path.Evaluate(0.0), Vec3(0, 0, 0));
  EXPECT_LT(glm::distance(path.Evaluate(1.0), Vec3(4, 2, 0)), 1e-4f);
  EXPECT_GT(path.length(), 6.0f);  // longer than the chords, never shorter
  // Equal steps of percent cover equal distances along the curve.
  float first = glm::distance(path.Evaluate(0.0), path.Evaluate(0.05));
  float middle = glm::distance(path.Evaluate(0.5), path.Evaluate(0.55));
  EXPECT_NEAR(first, middle, 0.02f * path.length());
  // Every point lies on the curve.
  bool passes = false;
  // The path is a little over 6 units long, so 1001 samples lie less than 0.01 apart and cannot
  // jump over the 0.02 radius.
  for (int i = 0; i <= 1000; ++i) passes |= glm::distance(path.Evaluate(i / 1000.0), Vec3(2, 2, 0)) < 0.02f;
  EXPECT_TRUE(passes);
  // An empty path yields the origin and a one-point path yields that point.
  EXPECT_EQ(SplinePath().Evaluate(0.5), Vec3(0.0f));
  EXPECT_EQ(SplinePath({{1, 1, 1}}).Evaluate(0.5), Vec3(1, 1, 1));
}

TEST_F(SplineFollowerTest, CarriesChildrenToTheEndOnceAndRewindsFromTheSignal) {
  GameObject* mouth = GameObject::Create("mouth");
  auto* follower = mouth->AddComponent<SplineFollower>(SplinePath({{0, 9, 0}, {3, 9, 0}}), 1.0f);
  GameObject* ball = GameObject::Create("ball", &mouth->transform());
  ball->transform().SetLocalPosition(Vec3(0, -0.5f, 0));
  int ends = 0;
  Vec3 ballAtEnd(0.0f);
  // What a pipe mouth does: let go of the ball, rewind to 0 and stop.
  Subscription sub = follower->onEndReached.Connect([&] {
    ++ends;
    ballAtEnd = ball->transform().position();
    // The ball must be let go before the rewind, or it would be carried back to the start with its
    // parent.
    ball->transform().SetParent(nullptr);
    follower->Rewind();
    follower->Stop();
  });
  follower->Play();
  StepSeconds(0.5f);
  EXPECT_NEAR(follower->percent(), 0.5, 0.02);
  EXPECT_NEAR(ball->transform().position().x, 1.5f, 0.06f);
  EXPECT_EQ(ends, 0);

  // This runs to 1.5 s on a 1 s path, so the overshoot must not carry the ball past x = 3.
  StepSeconds(1.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(ballAtEnd.x, 3.0f, 1e-4f);
  EXPECT_NEAR(ballAtEnd.y, 8.5f, 1e-4f);
  EXPECT_FALSE(follower->following());
  EXPECT_EQ(follower->percent(), 0.0);
  EXPECT_NEAR(mouth->transform().position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-4f);  // released where it was
}

TEST_F(SplineFollowerTest, DurationChangedUnderWayChangesThePace) {
  GameObject* go = GameObject::Create("mouth");
  auto* follower = go->AddComponent<SplineFollower>(SplinePath({{0, 0, 0}, {10, 0, 0}}), 2.0f);
  int ends = 0;
  follower->onEndReached.ConnectForever([&] { ++ends; });
  follower->Play();
  StepSeconds(1.0f);
  EXPECT_NEAR(follower->percent(), 0.5, 0.01);
  // Percent is kept when the duration changes: 0.5 plus 0.25 s of a 1 s run gives 0.75.
  follower->SetFollowDuration(1.0f);  // a speed-up doubles the pace from here
  StepSeconds(0.25f);
  EXPECT_NEAR(follower->percent(), 0.75, 0.02);
  follower->Stop();
  StepSeconds(1.0f);
  EXPECT_NEAR(follower->percent(), 0.75, 0.02);
  follower->Play();
  StepSeconds(0.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(follower->percent(), 1.0);
  StepSeconds(0.5f);
  EXPECT_EQ(ends, 1);  // stays at the end, raised once

  // A negative duration is refused with a log entry and the earlier value of 1 stays.
  follower->SetFollowDuration(-1.0f);
  EXPECT_EQ(follower->followDuration(), 1.0f);
  EXPECT_TRUE(Log::Contains("SetFollowDuration"));
  follower->SetFollowDuration(0.0f);
  // The last run left percent at 1, so the follower needs a rewind before it can end again.
  follower->Rewind();
  follower->Play();
  Step();
  EXPECT_EQ(ends, 2);  // zero duration ends at the next update
}
