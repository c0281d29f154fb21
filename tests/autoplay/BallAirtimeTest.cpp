#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/io/RunFigures.h"
#include "autoplay/BallAirtime.h"
#include "tests/support/TestWorld.h"

namespace autoplay {
namespace {

class BallAirtimeTest : public engine::testing::TestWorld {
 protected:
  static engine::GameObject* Ball() {
    engine::GameObject* go = engine::GameObject::Create("Ball");
    go->SetTag("Ball");
    return go;
  }
};

// Each ball's time in play is its own: one that outstays the limit counts once, one that leaves
// play starts again from nothing when it comes back, and the longest time is kept.
TEST_F(BallAirtimeTest, EachBallCountsOnceWhenItOutstaysTheLimit) {
  engine::GameObject::Create("Watch")->AddComponent<BallAirtime>();
  Ball();
  engine::GameObject* b = Ball();
  StepSeconds(5);
  b->SetActive(false);
  StepSeconds(6);
  EXPECT_EQ(engine::RunFigures::Get(BallAirtime::stuckBalls), 1);
  b->SetActive(true);
  StepSeconds(9);
  EXPECT_EQ(engine::RunFigures::Get(BallAirtime::stuckBalls), 1);
  StepSeconds(2);
  EXPECT_EQ(engine::RunFigures::Get(BallAirtime::stuckBalls), 2);
  EXPECT_NEAR(engine::RunFigures::Get(BallAirtime::longestSeconds), 22.0f, 0.1f);
}

}  // namespace
}  // namespace autoplay
