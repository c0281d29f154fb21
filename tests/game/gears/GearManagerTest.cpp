/*
 * Assembles a ball machine by hand, with one dropper, one gear manager and two mouths at x = -3
 * and 3, then steps simulated time to see when balls appear, which mouth receives them, what they
 * are worth and how long a speed-up lasts. A test has to call BuildMachine before anything else,
 * because the fixture's pointers are null until then. The number of balls made is read from
 * RunFigures, while the balls themselves are reached through the mouths that hold them.
 */
#include <gtest/gtest.h>

#include "engine/io/RunFigures.h"
#include "engine/spline/SplineFollower.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/FieldStats.h"
#include "game/gears/CreatePoint.h"
#include "game/gears/GearManager.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

class GearManagerTest : public FieldTest {
 protected:
  void BuildMachine() {
    dropper = engine::GameObject::Create("Dropper")->AddComponent<BallDropperNew>();
    gears = engine::GameObject::Create("Gears")->AddComponent<GearManager>();
    gears->ballDropperNew = dropper;
    for (float x : {-3.0f, 3.0f}) {
      auto* mouth = engine::GameObject::Create("Mouth");
      mouth->transform().SetPosition({x, 9, 0});
      auto* point = mouth->AddComponent<CreatePoint>();
      auto* carrier = engine::GameObject::Create("Carrier", &mouth->transform());
      // The carrier starts at its mouth and moves down and inward: for x = 3 from (3, 9) to (1.5,
      // 8), mirrored for x = -3.
      point->splineFollower =
          carrier->AddComponent<engine::SplineFollower>(engine::SplinePath({{x, 9, 0}, {x * 0.5f, 8, 0}}), 1.0f);
      gears->createPoints.push_back(point);
      mouths.push_back(point);
    }
  }
  BallDropperNew* dropper = nullptr;
  GearManager* gears = nullptr;
  std::vector<CreatePoint*> mouths;
};

TEST_F(GearManagerTest, FirstBallOnTheFirstFrameThenEveryIntervalToTheMouthsInTurn) {
  BuildMachine();
  Step();
  ASSERT_EQ(engine::RunFigures::Get(FieldStats::ballsMade), 1);
  BallNew* first = mouths[0]->ballNew.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->rb2d->isKinematic());
  EXPECT_EQ(first->gameObject().tag(), "BallInitial");
  EXPECT_DOUBLE_EQ(first->DollarValue(), 1);

  const double interval = dropper->frequency();
  // The extra 0.05 s carries the clock past the due moment, so rounding to whole frames cannot
  // leave the second ball unmade. It still counts in the next wait, which therefore needs no
  // margin.
  StepSeconds(static_cast<float>(interval) + 0.05f);
  ASSERT_EQ(engine::RunFigures::Get(FieldStats::ballsMade), 2);
  EXPECT_NE(mouths[1]->ballNew.get(), nullptr);
  // The first mouth's path has ended: its ball falls freely.
  EXPECT_EQ(mouths[0]->ballNew.get(), nullptr);
  EXPECT_FALSE(first->rb2d->isKinematic());
  EXPECT_EQ(first->transform().parent(), nullptr);

  StepSeconds(static_cast<float>(interval));
  EXPECT_EQ(engine::RunFigures::Get(FieldStats::ballsMade), 3);
  EXPECT_NE(mouths[0]->ballNew.get(), nullptr);
  // The index keeps counting up instead of wrapping at two: the third ball, made at index 2, went
  // back to mouth 0.
  EXPECT_EQ(gears->createPointIndex, 3);
}

TEST_F(GearManagerTest, BallValueIsOnePlusTheMachinesBonus) {
  BuildMachine();
  Step();
  ASSERT_NE(mouths[0]->ballNew.get(), nullptr);
  EXPECT_DOUBLE_EQ(mouths[0]->ballNew->DollarValue(), 1) << "no gear turns";
  // Set after the first ball exists, so it shows only in the second: 1 + 2.7 gives 3, the fraction
  // being dropped where rounding would give 4.
  gears->dollarValueIncrease = 2.7;
  StepSeconds(static_cast<float>(dropper->frequency()) + 0.05f);
  ASSERT_NE(mouths[1]->ballNew.get(), nullptr);
  EXPECT_DOUBLE_EQ(mouths[1]->ballNew->DollarValue(), 3);
}

TEST_F(GearManagerTest, SpeedUpDoublesTheClockForHalfASecond) {
  BuildMachine();
  Step();
  gears->IncreaseTurnSpeed();
  Step();
  EXPECT_FLOAT_EQ(GearManager::timeMultiplier, 2);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(GearManager::timeMultiplier, 1);
}

}  // namespace
}  // namespace game::testing
