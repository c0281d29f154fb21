/*
 * Tests turrets on the field: finding and dropping targets, shot timing, pick-up, merging, barrels
 * and labels, with the icon tables and the multi-barrel animation tested on their own. The firing
 * tests don't call a fire method; they place a ball, let frames pass and read shotsFired, target
 * or the ball's value. A turret fires as soon as it first has a target and then waits out its shot
 * time, so those tests depend on how much time is stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "game/offers/PromptsManager.h"
#include "game/turrets/ITurretAnimation.h"
#include "game/turrets/Turret.h"
#include "engine/ui/Animator.h"
#include "tests/support/TestWorld.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

class TurretTest : public FieldTest {
 protected:
  // A null from CreateTurret is passed on as null, which the first test asserts against.
  Turret* Make(int level, TurretType type = TurretType::Default, engine::Vec3 at = {0, 0, 0}) {
    engine::Transform* t = turrets->CreateTurret(level, at, type);
    return t ? t->gameObject().GetComponent<Turret>() : nullptr;
  }
};

TEST_F(TurretTest, FiresAtOnceOnItsFirstTargetThenAtItsShotTime) {
  Turret* turret = Make(0);
  ASSERT_NE(turret, nullptr);
  StepSeconds(1.0f);
  EXPECT_EQ(turret->shotsFired, 0) << "no target, no shot";
  MakeBall(5, {0, 2, 0});
  Step(3);
  EXPECT_EQ(turret->shotsFired, 1);
  const float shot = turret->turretData.ShootTime();
  // Measured in parts of the turret's own shot time, so a change in the table does not break the
  // test: at 0.9 the second shot is still due, at 1.1 it has been fired.
  StepSeconds(shot * 0.9f);
  EXPECT_EQ(turret->shotsFired, 1);
  StepSeconds(shot * 0.2f);
  EXPECT_EQ(turret->shotsFired, 2);
}

TEST_F(TurretTest, BulletRaisesTheBallsValue) {
  Make(0);
  BallNew* ball = MakeBall(5, {0, 2.5f, 0});
  StepSeconds(0.5f);
  EXPECT_GT(ball->DollarValue(), 5);
}

TEST_F(TurretTest, DoubleFireRateHalvesTheShotTime) {
  Turret* turret = Make(0);
  const float normal = turret->turretData.ShootTime();
  PromptsManager::doubleFireRatePowerActive = true;
  // The same turretData gives half the time without being rebuilt, so the flag is taken into
  // account when ShootTime is called.
  EXPECT_FLOAT_EQ(turret->turretData.ShootTime(), normal * 0.5f);
}

TEST_F(TurretTest, SearchFindsNothingOutOfRangeAndDropsATargetThatLeaves) {
  Turret* turret = Make(0);
  BallNew* ball = MakeBall(5, {0, 2, 0});
  Step(2);
  ASSERT_EQ(turret->target.get(), &ball->gameObject());
  // Placed relative to Range(), so the ball is out of reach whatever the table gives for this
  // level.
  ball->transform().SetPosition({0, turret->Range() + 2, 0});
  Step(2);
  EXPECT_EQ(turret->target.get(), nullptr);
}

TEST_F(TurretTest, PickedUpTurretNeitherSearchesNorFires) {
  Turret* turret = Make(0);
  turret->OnPickedUp();
  MakeBall(5, {0, 2, 0});
  Step(5);
  EXPECT_EQ(turret->shotsFired, 0);
  EXPECT_EQ(turret->gameObject().layer(), engine::Layers::NameToLayer("Default"));
  turret->OnReleased();
  // The ball has not moved, so the shot after the release shows that being held was what kept the
  // turret quiet.
  Step(3);
  EXPECT_EQ(turret->shotsFired, 1);
}

TEST_F(TurretTest, MergeSwapAndMaxLevel) {
  Turret* a = Make(2);
  Turret* b = Make(2);
  Turret* digit = Make(2, TurretType::DigitAddition);
  // Equal type and level merge and do not swap; the same level with another type swaps and does
  // not merge.
  EXPECT_TRUE(a->CheckMerge(*b));
  EXPECT_FALSE(a->CheckSwap(*b));
  EXPECT_FALSE(a->CheckMerge(*digit));
  EXPECT_TRUE(a->CheckSwap(*digit));
  const int last = static_cast<int>(a->turretData.turretDataInfoWrapper.wrappedTurretDataInfo.size()) - 1;
  Turret* top = Make(last);
  // The pair at the last level shares a type, so the refused merge below comes from the level and
  // not from a difference in type.
  Turret* top2 = Make(last, TurretType::DigitAddition);
  Turret* top3 = Make(last, TurretType::DigitAddition);
  EXPECT_TRUE(top->IsMaxLevel());
  EXPECT_TRUE(top2->IsMaxLevel());
  EXPECT_FALSE(top2->CheckMerge(*top3));
  a->MergeIntoTurret(*b);
  // The turret merged into keeps its place and rises from level 2 to 3, while the other one goes.
  // Of the six turrets made here, five are left after the 0.6 s.
  EXPECT_EQ(b->turretData.level, 3);
  StepSeconds(0.6f);
  EXPECT_EQ(engine::FindAll<Turret>().size(), 5u);
}

TEST_F(TurretTest, MoreBarrelsAsLevelsRise) {
  EXPECT_EQ(Make(0)->GetMuzzle().size(), 1u);
  EXPECT_EQ(Make(3)->GetMuzzle().size(), 2u);
  EXPECT_GT(Make(12)->GetMuzzle().size(), 3u);
}

TEST_F(TurretTest, Labels) {
  Turret* plain = Make(0);
  // The label counts from one, so level 0 reads 1. Digit turrets show their digit label in place
  // of the level label.
  EXPECT_EQ(plain->tmp->text(), "1");
  EXPECT_FALSE(plain->digitTmp->gameObject().activeSelf());
  Turret* add = Make(1, TurretType::DigitAddition);
  EXPECT_EQ(add->digitTmp->text(), "+2");
  EXPECT_FALSE(add->tmp->gameObject().activeSelf());
  Turret* mul = Make(4, TurretType::DigitMultiplication);
  EXPECT_EQ(mul->digitTmp->text(), "x1.06");  // the fifth entry of "TurretDataMultiplication"
}

}  // namespace
}  // namespace game::testing

#include "game/turrets/Icons.h"

namespace game {
namespace {

TEST(Icons, TablesByStageAndTypeWithClampedIndexes) {
  Icons icons;
  auto& w = icons.mapTurretIcons;
  // The outer index is the map and the inner one the level. The lists differ in length, so a clamp
  // against the wrong list would give another icon.
  w.growthIcons = {{{"g0a", "g0b"}}, {{"g1a", "g1b", "g1c"}}};
  w.growth2Icons = {{{"s0"}}, {{"s1"}}, {{"s2a", "s2b"}}};
  w.digitIconsAddition = {{{"add"}}};
  w.digitIconsMultiplication = {{{"mul"}}};
  w.destructIcons = {{{"d"}}};
  w.destructMissileIcons = {{{"m"}}};
  w.destructMinigunIcons = {{{"mg"}}};
  // Map 9 with level 9 is clamped to the second growth map and its third icon, g1c. Map 2 reads
  // the growth-2 table instead, where level 1 gives s2b. The digit tables have one map here, so
  // maps 2 and 1 are clamped to it. A state that is neither growth nor destruct gives no icon.
  struct Case {
    int map, level;
    MapState state;
    TurretType type;
    std::optional<std::string> icon;
  } cases[] = {
      {0, 1, MapState::Growth, TurretType::Default, "g0b"},
      {9, 9, MapState::Growth, TurretType::Default, "g1c"},  // past both ends: the last icon
      {2, 1, MapState::Growth, TurretType::Default, "s2b"},  // a growth-2 map
      {2, 0, MapState::Growth, TurretType::DigitAddition, "add"},
      {1, 0, MapState::Growth, TurretType::DigitMultiplication, "mul"},
      {0, 0, MapState::Destruct, TurretType::Default, "d"},
      {0, 0, MapState::Destruct, TurretType::DestructMissile, "m"},
      {0, 0, MapState::Destruct, TurretType::DestructMiniGun, "mg"},
      {0, 0, static_cast<MapState>(2), TurretType::Default, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(icons.GetIcon(c.map, c.level, c.state, c.type), c.icon) << c.map << "/" << c.level;
}

}  // namespace
}  // namespace game

namespace game::testing {
namespace {

TEST_F(TurretTest, ADestroyedTargetIsDroppedWithoutHarm) {
  Turret* turret = Make(0);
  BallNew* ball = MakeBall(5, {0, 2, 0});
  Step(2);
  ASSERT_EQ(turret->target.get(), &ball->gameObject());
  engine::Destroy(&ball->gameObject());
  Step(3);
  EXPECT_EQ(turret->target.get(), nullptr);
  // Nothing is asserted afterwards: the check is that the turret runs on for two seconds without
  // its target.
  StepSeconds(2);
}

}  // namespace
}  // namespace game::testing

TEST(TurretAnimationMultipleTest, PlaysEveryLiveBarrel) {
  engine::testing::World world;
  int plays = 0;
  auto* anim = engine::GameObject::Create("visual")->AddComponent<game::TurretAnimationMultiple>();
  for (int i = 0; i < 3; ++i) {
    auto* a = engine::GameObject::Create("barrel")->AddComponent<engine::Animator>();
    a->BindTrigger("Play", [&plays] { ++plays; });
    anim->barrels.push_back(a);
  }
  // The destroyed barrel keeps its slot in the list, which still has three entries, so Animate has
  // to skip it: two plays, not three.
  engine::Destroy(&anim->barrels[2]->gameObject());
  world.Step();
  anim->Animate();
  EXPECT_EQ(plays, 2);
}
