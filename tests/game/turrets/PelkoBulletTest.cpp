/*
 * Tests bullets from the draw of their type to their hits, and two turrets that fire special ones.
 * The type is drawn from weights held in static members of PelkoBullet, which the tests overwrite
 * to force a result and which the running game rebuilds every three seconds. Flight tests take a
 * bullet from the pool, call Shoot and then set its fields, so the expected sums don't depend on a
 * draw. The digit text and the weighted draw are tested without the field.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/turrets/DigiBullet.h"
#include "game/turrets/PelkoBullet.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

class PelkoBulletTest : public FieldTest {
 protected:
  // Every draw special: only the stun weight and no normal chance left to speak of.
  void OnlySpecials() {
    PelkoBullet::weights = std::vector<std::pair<BulletType, double>>{{BulletType::Stun, 1.0}};
    // The entry with weight 0 is needed: a table with a single entry returns 0 whatever its key,
    // so Stun alone would not be drawn.
    PelkoBullet::weightedRandom = WeightedRandomIncrementType({{static_cast<int>(BulletType::Stun), 1.0}, {0, 0.0}});
  }
};

TEST_F(PelkoBulletTest, SpecialDrawsAreCappedAndTheCapResetsAfterEightSeconds) {
  // Reads the limits that the cap works with; without this call draws are not capped, as the next
  // test shows.
  PelkoBullet::ReadDrawLimits();
  OnlySpecials();
  EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Stun);
  EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Stun);
  EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Normal) << "a third special in a row";
  StepSeconds(7.5f);
  EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Normal) << "within 8 s of the last special";
  // Brings the time since the last special to 8.2 s. The normal draws in between have not
  // restarted the eight seconds.
  StepSeconds(0.7f);
  OnlySpecials();  // the level-up manager has rebuilt the weights meanwhile
  EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Stun);
}

TEST_F(PelkoBulletTest, DrawsBeforeTheLimitsAreReadAreNotCapped) {
  OnlySpecials();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PelkoBullet::GetBulletType(), BulletType::Stun);
}

// The order of the entries is shuffled, so they are recognised by type and not by index. Normal
// weighs 1.0, so a total above 1.0 means that at least one special has a weight of its own.
TEST_F(PelkoBulletTest, WeightsFollowTheUpgradesInSomeOrder) {
  PelkoBullet::ShuffleWeights();
  ASSERT_TRUE(PelkoBullet::weights.has_value());
  ASSERT_EQ(PelkoBullet::weights->size(), 5u);
  double total = 0;
  for (auto& [type, w] : *PelkoBullet::weights) {
    if (type == BulletType::Normal) {
      EXPECT_EQ(w, 1.0);
    }
    if (type == BulletType::Stun) {
      EXPECT_EQ(w, progress->GetIncrementValue(IncrementType::StunBullet));
    }
    total += w;
  }
  EXPECT_GT(total, 1.0);
}

TEST_F(PelkoBulletTest, WeightsAreRebuiltEveryThreeSeconds) {
  // Emptied by hand, so a value can come back through the timed rebuild alone: still none after
  // 2.9 s, there after 3.1 s.
  PelkoBullet::weights.reset();
  StepSeconds(2.9f);
  EXPECT_FALSE(PelkoBullet::weights.has_value());
  StepSeconds(0.2f);
  EXPECT_TRUE(PelkoBullet::weights.has_value());
}

TEST_F(PelkoBulletTest, RicochetSkipsTheBallJustHit) {
  auto* go = ObjectPooler::Instance->SpawnObject(PooleableObject::Bullet1, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto* bullet = go->GetComponent<PelkoBullet>();
  BallNew* first = MakeBall(5, {0, 2, 0});
  // Marks the first ball as just hit. With no other ball there is nowhere to turn, and once a
  // second exists it is chosen over the first.
  bullet->lastShotObject = &first->gameObject();
  EXPECT_EQ(bullet->NextBall(), nullptr) << "fewer than two balls";
  BallNew* second = MakeBall(5, {2, 2, 0});
  EXPECT_EQ(bullet->NextBall(), &second->gameObject());

  // In flight: hits the first, turns to the second, hits it, never the first again.
  bullet->Shoot(nullptr, false, nullptr, TurretType::Default);
  // Set after Shoot, so these values hold for the flight whatever Shoot chose. lastFramePosition
  // moves along with the bullet, so the jump to y 0.5 does not count as distance flown.
  bullet->transform().SetPosition({0, 0.5f, 0});
  bullet->lastFramePosition = bullet->transform().position();
  bullet->lastShotObject.reset();
  bullet->bulletType = BulletType::Richochet;
  bullet->dmg = 1;
  bullet->multiplier = 1;
  PelkoBullet::weights = std::vector<std::pair<BulletType, double>>{{BulletType::Normal, 1.0}};
  PelkoBullet::weightedRandom = WeightedRandomIncrementType({{0, 1.0}});
  StepSeconds(0.5f);
  // Each ball goes from 5 to 6, one hit of damage 1 times multiplier 1; a second hit on the first
  // ball would make it 7. The bullet is inactive once it has spent both hits.
  EXPECT_DOUBLE_EQ(first->DollarValue(), 6);
  EXPECT_DOUBLE_EQ(second->DollarValue(), 6);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(PelkoBulletTest, ABulletWhoseTurretWasMergedAwayStillHits) {
  auto* go = ObjectPooler::Instance->SpawnObject(PooleableObject::Bullet1, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto* bullet = go->GetComponent<PelkoBullet>();
  BallNew* ball = MakeBall(5, {0, 2, 0});
  engine::GameObject* muzzle = engine::GameObject::Create("Muzzle");
  bullet->Shoot(&muzzle->transform(), false, nullptr, TurretType::Default);
  bullet->bulletType = BulletType::Normal;
  bullet->dmg = 1;
  bullet->multiplier = 1;
  // The bullet was given the muzzle's transform, which disappears while it flies. The hit must not
  // need it: the ball still goes from 5 to 6.
  engine::Destroy(muzzle);
  StepSeconds(0.5f);
  EXPECT_DOUBLE_EQ(ball->DollarValue(), 6);
}

TEST(DigiBullet, Texts) {
  // Addition cuts the fraction off, so 2.7 reads +2. Multiplication keeps up to two decimals
  // without trailing zeros, which also hides the rounding error of the float product 1.3 * 1.3.
  EXPECT_EQ(DigiBullet::Text(2.7f, TurretType::DigitAddition), "+2");
  EXPECT_EQ(DigiBullet::Text(1.5f, TurretType::DigitMultiplication), "x1.5");
  EXPECT_EQ(DigiBullet::Text(1.3f * 1.3f, TurretType::DigitMultiplication), "x1.69");
  EXPECT_EQ(DigiBullet::Text(1.5f, TurretType::Default), "");
}

TEST(WeightedRandomIncrementType, EdgesAndProportions) {
  WeightedRandomIncrementType empty;
  EXPECT_EQ(empty.NextUsingAllLevels(), 0);
  WeightedRandomIncrementType one({{7, 1.0}});
  EXPECT_EQ(one.NextUsingAllLevels(), 0) << "a single entry leaves nothing to choose";
  WeightedRandomIncrementType draw({{1, 1.0}, {2, 3.0}}, 5);
  int twos = 0;
  for (int i = 0; i < 4000; ++i) twos += draw.NextUsingAllLevels() == 2;
  // Weights 1 and 3 give the second entry 3 of 4 draws, about 3000 of 4000; 2880 to 3120 are
  // accepted.
  EXPECT_NEAR(twos / 4000.0, 0.75, 0.03);
  EXPECT_EQ(draw.Next(1, 1), 1) << "the excluded entry is never drawn";
}

}  // namespace
}  // namespace game::testing

#include "game/turrets/CloneTurret.h"
#include "game/turrets/Turret.h"

namespace game::testing {
namespace {

TEST_F(PelkoBulletTest, CloneTurretBulletsMakeBallsCloneThemselves) {
  auto* go = engine::GameObject::Create("CloneTurret");
  auto* clone = go->AddComponent<CloneTurret>();
  // Rotator and muzzle are both the turret's own transform, so it fires from the origin at a ball
  // 2 units away, inside its range of 4.
  clone->rotator = &go->transform();
  clone->muzzle = &go->transform();
  clone->ballLayer = engine::Layers::GetMask({"Ball"});
  EXPECT_FLOAT_EQ(clone->shootFrequency, 5);
  EXPECT_FLOAT_EQ(clone->shootRange, 4);
  MakeBall(8, {0, 2, 0});
  StepSeconds(0.5f);
  auto balls = engine::GameObject::FindGameObjectsWithTag("Ball");
  // One hit turns one ball into two, and both carry the full 8: the value is copied, not shared
  // out.
  ASSERT_EQ(balls.size(), 2u);
  for (auto* b : balls) EXPECT_DOUBLE_EQ(b->GetComponent<BallNew>()->DollarValue(), 8) << "a clone hit adds nothing";
}

TEST_F(PelkoBulletTest, MissileTurretRocketsShrinkBallsOnTheDestructSide) {
  // The map is switched to the destruct side before the turret is created and starts firing.
  LevelLoader::Instance->mapState = MapState::Destruct;
  engine::Transform* t = turrets->CreateTurret(0, {0, -20, 0}, TurretType::DestructMissile);
  ASSERT_TRUE(t->gameObject().GetComponent<Turret>()->isDestructTurret);
  BallNew* ball = MakeBall(1000, {0, -17.5f, 0});
  const double before = gm->Coins();
  StepSeconds(1.0f);
  // Hits on this side work the other way round from growth: the ball loses value and the player
  // gains coins.
  EXPECT_LT(ball->DollarValue(), 1000);
  EXPECT_GT(gm->Coins(), before);
}

}  // namespace
}  // namespace game::testing
