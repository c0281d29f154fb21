/*
 * Checks what a hit does to a ball: its value, the coins paid, stun, cloning, label text and
 * vibration. The first tests call the value rules and the text helper directly and need no world.
 * The rest run on the field fixture: they make a ball, hit it with OnShot or a power, and compare
 * coins and ball state before and after. Tests of the destruct stage set the loader's mapState
 * before making the ball; the others keep the stage the fixture starts with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/BallNew.h"
#include "game/balls/BallValues.h"
#include "game/core/GameTypes.h"

namespace game {
namespace {

// One row of the growth table: the ball's value before the hit, the shot, and the value expected
// after it. The rows are filled by position, so the field order must not change.
struct GrowthCase {
  double value;
  float dmg;
  float multiplier;
  TurretType type;
  double expected;
};

// For default shots the larger of value + dmg and value * factor wins: 1 gives max(2, 4) = 4,
// while 10 gives max(20, 13) = 20. Somewhere between 5000 and 6000 the multiplier starts to lose
// force: at 6000 a multiplier of 2 counts as 1.5, at 200000 only as 1.015625.
TEST(BallValueRule, GrowthTable) {
  const GrowthCase cases[] = {
      {1, 3, 2, TurretType::Default, 4},        // 2 <= 4: the damage is added
      {10, 3, 2, TurretType::Default, 20},      // 20 > 13: multiplied
      {6000, 3, 2, TurretType::Default, 9000},  // factor 1.5
      {30000, 3, 2, TurretType::Default, 30000.0 * static_cast<double>(1.0f + 1.0f / 6.0f)},
      {200000, 3, 2, TurretType::Default, 203125},  // factor 1.015625
      {5000, 0, 2, TurretType::Default, 10000},     // 5000 is still in the untapered band
      {100000, 0, 2, TurretType::Default, 106250},  // 1 + 1/16
      {7, 2.9f, 1, TurretType::DigitAddition, 9},
      {7, -2.9f, 1, TurretType::DigitAddition, 5},  // truncation toward zero
      {4, 2.5f, 1, TurretType::DigitMultiplication, 10},
  };
  // In the digit addition rows the damage is truncated before it is added: 7 and -2.9 give 7 - 2 =
  // 5, where truncating the sum 4.1 would give 4. Digit multiplication keeps the fraction: 4 * 2.5
  // = 10, not 8.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(BallValueRule::Growth(c.value, c.dmg, c.multiplier, static_cast<int>(c.type)), c.expected)
        << c.value << " dmg " << c.dmg << " m " << c.multiplier;
}

// 1 + 1/6 in float lies slightly below the true value, so 30000 grows to about 34999.9988. Moving
// the taper to double would give 35000 and change the values balls reach.
TEST(BallValueRule, TaperIsSinglePrecision) {
  const double v = BallValueRule::Growth(30000, 3, 2, 0);
  EXPECT_NE(v, 35000.0);
  EXPECT_NEAR(v, 34999.9988, 1e-3);
}

// The smaller of the division and the subtraction is kept, then floored at 0. In the second row
// 100 / 1.05 is about 95.2, so 90 wins; in the third 5 - 10 = -5 becomes 0.
TEST(BallValueRule, DestructTable) {
  struct Case {
    double value;
    float dmg, multiplier;
    double expected;
  } cases[] = {
      {100, 1, 2, 50},      // min(100 / 2, 100 - 10)
      {100, 1, 1.05f, 90},  // the subtraction wins
      {5, 1, 1, 0},         // below 0 becomes 0
  };
  for (const auto& c : cases)
    EXPECT_NEAR(BallValueRule::Destruct(c.value, c.dmg, c.multiplier, 10), c.expected, 1e-9) << c.value;
}

// The size tag opens before the trailing letter and is not closed, since the letter ends the text.
// Text without a letter, or no text, passes through unchanged.
TEST(BallNewLooks, SuffixLetterIsSmaller) {
  EXPECT_EQ(BallNew::RichValueText("15M"), "15<size=70%>M");
  EXPECT_EQ(BallNew::RichValueText("42"), "42");
  EXPECT_EQ(BallNew::RichValueText(""), "");
}

}  // namespace
}  // namespace game

#include "engine/core/Log.h"
#include "game/balls/FieldStats.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextLabel.h"
#include "game/offers/PromptsManager.h"
#include "game/turrets/ChainLightning.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

using BallNewWorld = FieldTest;

TEST_F(BallNewWorld, DestructHitPaysTheRemovedPartAtOnce) {
  LevelLoader::Instance->mapState = MapState::Destruct;
  const double before = gm->Coins();
  BallNew* ball = MakeBall(100);
  // The multiplier of 2 halves 100, so 50 stays on the ball and the 50 removed is paid.
  // destructionStartValue keeps the 100 from before the hit.
  ball->OnShot({0, 1, 0}, 1, 2, BulletType::Normal, true, TurretType::Default);
  EXPECT_DOUBLE_EQ(ball->DollarValue(), 50);
  EXPECT_DOUBLE_EQ(gm->Coins() - before, 50 * gm->inflation());
  EXPECT_TRUE(ball->destructionStarted);
  EXPECT_DOUBLE_EQ(ball->destructionStartValue, 100);
  ASSERT_EQ(turrets->recentBallIncomes.incomes.size(), 1u);
  // Every hit on the destruct stage: a development line at most, not one for a normal run's log.
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.text == "is destruct") {
      EXPECT_EQ(line.level, engine::LogLevel::Debug);
    }
}

TEST_F(BallNewWorld, DestructHitBelowZeroPaysWhatIsLeftAndPops) {
  LevelLoader::Instance->mapState = MapState::Destruct;
  const double before = gm->Coins();
  BallNew* ball = MakeBall(5);
  // Dividing 5 by 1.05 would leave about 4.76, but the subtraction takes the ball below zero. The
  // payment is capped at the 5 that was there, however large the subtraction.
  ball->OnShot({0, 1, 0}, 1, 1.05f, BulletType::Normal, true, TurretType::Default);
  EXPECT_DOUBLE_EQ(gm->Coins() - before, 5 * gm->inflation());
  EXPECT_FALSE(ball->gameObject().activeSelf());
}

TEST_F(BallNewWorld, ABallThatFallsPastTheDestructStageLeavesUnpaidAndCountsAsEscaped) {
  LevelLoader::Instance->mapState = MapState::Destruct;
  const double before = gm->Coins();
  const double escapedBefore = engine::RunFigures::Get(FieldStats::valueEscaped);
  // The two balls bracket the lower limit: -39.9 stays in play, -40.5 is taken out on the next
  // frame. Only the second adds to the escaped value.
  BallNew* kept = MakeBall(7, {0, -39.9f, 0});
  BallNew* gone = MakeBall(40, {0, -40.5f, 0});
  Step();
  EXPECT_FALSE(gone->gameObject().activeSelf());
  EXPECT_TRUE(kept->gameObject().activeSelf());
  EXPECT_DOUBLE_EQ(engine::RunFigures::Get(FieldStats::valueEscaped) - escapedBefore, 40 * gm->inflation());
  EXPECT_DOUBLE_EQ(gm->Coins(), before);
}

TEST_F(BallNewWorld, GrowthStageDestructHitPaysWithBaseInflation) {
  BallNew* ball = MakeBall(100);
  const double before = gm->Coins();
  PromptsManager::doubleIncomePowerActive = true;
  ball->OnShot({0, 1, 0}, 1, 2, BulletType::Normal, true, TurretType::Default);
  // The 2 in this product is the doubled income power, not the shot's multiplier; that one halves
  // the ball and leaves 50 to pay.
  const double gained = gm->baseInflation * gm->inflation() * 2 * 50;
  EXPECT_DOUBLE_EQ(gm->Coins() - before, gained);
  // The income record leaves the boost out.
  EXPECT_DOUBLE_EQ(turrets->recentBallIncomes.incomes.back().value, gained * 0.5);
}

TEST_F(BallNewWorld, AStunShotOnAStunnedBallRestartsTheStun) {
  BallNew* ball = MakeBall(10);
  const float full = BallNew::iceValues.stunTime;
  ball->OnShot({0, 1, 0}, 0, 1, BulletType::Stun, false, TurretType::Default);
  EXPECT_TRUE(ball->isStunned);
  EXPECT_FLOAT_EQ(ball->maxSpeed, ball->orginalMaxSpeed / 6);
  // With a stun time T the second hit lands at 0.75 T and the check comes at 1.5 T, when the first
  // stun alone would have ended at T. The last step reaches 2 T, past the second stun's end at
  // 1.75 T.
  StepSeconds(full * 0.75f);
  ball->OnShot({0, 1, 0}, 0, 1, BulletType::Stun, false, TurretType::Default);
  StepSeconds(full * 0.75f);
  EXPECT_TRUE(ball->isStunned) << "a full stun time runs from the second hit";
  StepSeconds(full * 0.5f);
  EXPECT_FALSE(ball->isStunned);
  // The cap must return to its full value; it would not if the second hit had taken the already
  // lowered cap for the original.
  EXPECT_FLOAT_EQ(ball->maxSpeed, ball->orginalMaxSpeed);
}

TEST_F(BallNewWorld, CloneMakesASecondBallOfTheSameValueInPlay) {
  BallNew* ball = MakeBall(37, {0, 2, 0});
  // Damage of -1 is what asks for a clone here; neither ball's value changes.
  ball->OnShot({0, 3, 0}, -1, 1, BulletType::Normal, false, TurretType::Default);
  auto balls = engine::GameObject::FindGameObjectsWithTag("Ball");
  ASSERT_EQ(balls.size(), 2u);
  for (auto* go : balls) EXPECT_DOUBLE_EQ(go->GetComponent<BallNew>()->DollarValue(), 37);
  Step();
  // They are pushed apart and upwards.
  auto* other = balls[0] == &ball->gameObject() ? balls[1] : balls[0];
  // The clone goes right and the original left. The clone is picked by comparing addresses, so the
  // order of the tag search does not matter.
  EXPECT_GT(other->GetComponent<BallNew>()->rb2d->velocity().x, 0);
  EXPECT_LT(ball->rb2d->velocity().x, 0);
  EXPECT_GT(ball->rb2d->velocity().y, 0);
}

TEST_F(BallNewWorld, CloneWithAnEmptyPoolIsLoggedNotACrash) {
  BallNew* ball = MakeBall(3);
  // Cleared only after the first ball exists, so just the clone's spawn finds no pool.
  ObjectPooler::Instance->m_PoolableObjectDictionary.clear();
  ball->OnShot({0, 1, 0}, -1, 1, BulletType::Normal, false, TurretType::Default);
  EXPECT_TRUE(engine::Log::Contains("no ball to clone into"));
}

TEST_F(BallNewWorld, DigitBallShowsInflatedValueWithSmallerSuffixAndSizedCollider) {
  gm->map = 1;
  auto* go = ObjectPooler::Instance->SpawnObject(PooleableObject::DigiBall, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
  BallNew* ball = go->GetComponent<BallNew>();
  ball->Initialize(1500);
  // stringValue keeps the plain text; only the label receives the size tag.
  EXPECT_EQ(ball->stringValue, "15M");
  EXPECT_EQ(ball->valueText->text(), "15<size=70%>M");
  EXPECT_FLOAT_EQ(ball->boxCollider2D->size().x, 1.5f);
  EXPECT_FLOAT_EQ(ball->GetScaleValue(), BallNew::minScale);
}

TEST_F(BallNewWorld, ChainLightningTreatsYBelowMinus14AsTheDestructSide) {
  engine::GameObject::Create("Lightning")->AddComponent<ChainLightning>();
  BallNew* low = MakeBall(100, {-2, -15, 0});
  BallNew* high = MakeBall(100, {2, -14, 0});
  const double before = gm->Coins();
  // One activation hits both balls in the same stage, so their height alone decides the side. The
  // limit is strict: exactly -14 still grows.
  ChainLightning::Instance->ActivatePower();
  EXPECT_LT(low->DollarValue(), 100) << "destruct side: the value shrinks and is paid";
  EXPECT_GT(high->DollarValue(), 100) << "growth side: the value grows";
  EXPECT_GT(gm->Coins(), before);
}

}  // namespace
}  // namespace game::testing

#include "engine/audio/Haptics.h"
#include "game/balls/BallHitTimer.h"
#include "game/core/HapticManager.h"

namespace game::testing {
namespace {

TEST_F(BallNewWorld, HitsVibrateAtMostEveryFifthOfASecondClimbingInFrequency) {
  engine::GameObject::Create("Haptics")->AddComponent<HapticManager>();
  engine::GameObject::Create("HitTimer")->AddComponent<BallHitTimer>();
  BallNew* ball = MakeBall(10);
  StepSeconds(0.5f);
  engine::Haptics::ClearPlayed();
  // Damage 0 with multiplier 1 leaves the value as it is, so the same ball can take every hit.
  auto hit = [&](bool destruct) { ball->OnShot({0, 1, 0}, 0, 1, BulletType::Normal, destruct, TurretType::Default); };
  hit(false);
  Step();
  hit(false);  // a frame later is too soon: no second pulse
  ASSERT_EQ(engine::Haptics::played().size(), 1u);
  StepSeconds(0.25f);
  hit(false);  // within the series: one step higher
  ASSERT_EQ(engine::Haptics::played().size(), 2u);
  EXPECT_GT(engine::Haptics::played()[1].frequency, engine::Haptics::played()[0].frequency);
  // Again longer than the fifth of a second between pulses, so silence after the next hit comes
  // from the kind of shot and not from the interval.
  StepSeconds(0.25f);
  hit(true);  // a destruct shot in the growth stage never vibrates
  EXPECT_EQ(engine::Haptics::played().size(), 2u);
}

}  // namespace
}  // namespace game::testing
