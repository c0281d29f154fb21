/*
 * Checks the object pools: instances are created ahead, handed out, taken back and reused, and
 * some return by themselves. The fixture builds a pooler with one pool of balls and one of sounds,
 * and the tests follow instances by pointer. The count of balls made tells reuse from growth, and
 * the active flag tells whether an instance is out or back in its pool.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/ObjectPooler.h"
#include "game/core/PoolableSound.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(PooleableObject, NumbersFollowTheList) {
  // Pins entries along the whole enumeration, so adding or removing one in the middle shifts the
  // later numbers and fails here.
  EXPECT_EQ(static_cast<int>(PooleableObject::Bullet1), 0);
  EXPECT_EQ(static_cast<int>(PooleableObject::Ball), 6);
  EXPECT_EQ(static_cast<int>(PooleableObject::DollarBill), 54);
  EXPECT_EQ(static_cast<int>(PooleableObject::StunStartVfx), 91);
  EXPECT_EQ(static_cast<int>(PooleableObject::DollarGain2), 111);
  EXPECT_EQ(static_cast<int>(PooleableObject::DollarValue), 190);
  EXPECT_EQ(static_cast<int>(PooleableObject::DigiBall), 198);
  EXPECT_EQ(static_cast<int>(PooleableObject::Growth2_11BulletVisual), 248);
  EXPECT_EQ(ToString(PooleableObject::Bulletvisual13), "Bulletvisual13");
  EXPECT_EQ(ParsePooleableObject("d_MuzzleSound4"), PooleableObject::d_MuzzleSound4);
  // Parsing respects case: Ball is an entry, ball is not.
  EXPECT_FALSE(ParsePooleableObject("ball"));
}

class PoolTest : public engine::testing::TestWorld {
 protected:
  // Counts the balls the factory has created; it stays the same when a spawn is served from the
  // pool.
  int made = 0;
  ObjectPooler* pooler = nullptr;

  void SetUp() override {
    // Filled before the pooler wakes, as the scene does.
    engine::Engine::Current().BeginBuild();
    auto* go = engine::GameObject::Create("Pooler");
    pooler = go->AddComponent<ObjectPooler>();
    Pool balls;
    balls.initialPoolCount = 2;
    // Captures the fixture to count and number the balls, so the fixture has to outlive the
    // pooler's use of this factory.
    balls.ObjectPrefab = [this] { return engine::GameObject::Create("ball" + std::to_string(made++)); };
    Pool sounds;
    sounds.initialPoolCount = 1;
    sounds.ObjectPrefab = [] {
      auto* s = engine::GameObject::Create("pop");
      auto* snd = s->AddComponent<PoolableSound>();
      snd->clipLength = 0.5f;
      snd->pooleableObjectType = PooleableObject::PopSound;
      return s;
    };
    pooler->m_PoolableObjectDictionary.emplace_back(PooleableObject::Ball, std::move(balls));
    pooler->m_PoolableObjectDictionary.emplace_back(PooleableObject::PopSound, std::move(sounds));
    // The pooler wakes when the build ends and fills its pools, so both entries must be in the
    // dictionary by now.
    engine::Engine::Current().EndBuild(go);
  }
  engine::GameObject* Spawn(PooleableObject k = PooleableObject::Ball) {
    return pooler->SpawnObject(k, engine::Vec3(1, 2, 0), engine::Quat(1, 0, 0, 0));
  }
};

TEST_F(PoolTest, InitialInstancesWaitInactiveUnderTheirHolder) {
  EXPECT_EQ(ObjectPooler::Instance, pooler);
  Pool* pool = pooler->FindPool(PooleableObject::Ball);
  EXPECT_EQ(pool->freeCount(), 2u);
  EXPECT_EQ(made, 2);
  // The holder carries the name of the pooled kind, which is how it can be found here.
  auto* holder = engine::GameObject::Find("Ball");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->transform().parent(), &pooler->transform());
}

TEST_F(PoolTest, GrowsOnDemandAndReusesInReturnOrder) {
  auto* a = Spawn();
  auto* b = Spawn();
  auto* c = Spawn();  // beyond the initial count
  EXPECT_EQ(made, 3);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(c->transform().position(), engine::Vec3(1, 2, 0));
  pooler->DeSpawnObject(PooleableObject::Ball, c);
  pooler->DeSpawnObject(PooleableObject::Ball, a);
  pooler->DeSpawnObject(PooleableObject::Ball, b);
  EXPECT_FALSE(a->activeSelf());
  // The free instances form a queue: returned as c, a, b, they come out in that same order, and no
  // fourth ball is made.
  EXPECT_EQ(Spawn(), c);
  EXPECT_EQ(Spawn(), a);
  EXPECT_EQ(Spawn(), b);
  EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, WrongOrRepeatedReturnsChangeNothing) {
  auto* a = Spawn();
  pooler->DeSpawnObject(PooleableObject::PopSound, a);  // wrong kind
  EXPECT_TRUE(a->activeSelf());
  pooler->DeSpawnObject(PooleableObject::Ball, a);
  pooler->DeSpawnObject(PooleableObject::Ball, a);  // twice
  Pool* pool = pooler->FindPool(PooleableObject::Ball);
  // Two are free, the untouched ball and a. Had the second return been accepted there would be
  // three, and a could be handed to two users at once.
  EXPECT_EQ(pool->freeCount(), 2u);
  auto* x = Spawn();
  auto* y = Spawn();
  EXPECT_NE(x, y);  // a comes out once, not twice
  EXPECT_TRUE(x == a || y == a);
  EXPECT_EQ(made, 2);
  // A kind without a pool gives a null pointer and a log entry, so callers have to check the
  // result.
  EXPECT_EQ(pooler->SpawnObject(PooleableObject::Turret, {}, {}), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no pool for Turret"));
}

TEST_F(PoolTest, DestroyedInstancesAreSkipped) {
  auto* a = Spawn();
  pooler->DeSpawnObject(PooleableObject::Ball, a);
  engine::Destroy(a);
  Step();
  auto* next = Spawn();
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(made, 2);
}

TEST_F(PoolTest, SoundsPlayFromTheStartAndReturnThemselves) {
  auto* s = Spawn(PooleableObject::PopSound);
  auto* snd = s->GetComponent<PoolableSound>();
  snd->OnSpawn();
  StepSeconds(0.2f);
  EXPECT_GT(snd->playbackTime, 0.1f);
  // The only sound made ahead is still playing, so the pool has to supply another one, which
  // starts at zero on its own.
  auto* again = Spawn(PooleableObject::PopSound);  // a second one in a row
  again->GetComponent<PoolableSound>()->OnSpawn();
  EXPECT_EQ(again->GetComponent<PoolableSound>()->playbackTime, 0.0f);
  // The first sound has now run for 0.2 + 0.4 = 0.6 seconds, past its clip length of 0.5.
  StepSeconds(0.4f);
  EXPECT_FALSE(s->activeSelf());  // back in its pool after its clip
  snd->tmpPoolableName = "MuzzleSound3";
  snd->HelpGetPoolableType();
  EXPECT_EQ(snd->pooleableObjectType, PooleableObject::MuzzleSound3);
  // An unknown name is only logged; the two messages checked below come from the good name and
  // from this one.
  snd->tmpPoolableName = "nope";
  snd->HelpGetPoolableType();
  EXPECT_TRUE(engine::Log::Contains("Success"));
  EXPECT_TRUE(engine::Log::Contains("Wrong Name"));
}

TEST_F(PoolTest, ParticleEffectsReturnThemselvesWhenTheirSystemStops) {
  Pool vfx;
  vfx.initialPoolCount = 1;
  vfx.ObjectPrefab = [] {
    auto* go = engine::GameObject::Create("pop");
    go->AddComponent<engine::ParticleSystem>()->duration = 0.1f;
    go->AddComponent<SpawnableParticleSystemHelper>()->pooleableType = PooleableObject::PopVfx;
    return go;
  };
  auto& entry = pooler->m_PoolableObjectDictionary.emplace_back(PooleableObject::PopVfx, std::move(vfx));
  // This pool is added after the pooler woke, so its instances have to be created by hand.
  entry.second.Initialize(&pooler->transform());
  auto* go = Spawn(PooleableObject::PopVfx);
  ASSERT_NE(go, nullptr);
  // Long enough for the 0.1 second system to stop and its helper to hand the object back.
  StepSeconds(2);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(entry.second.freeCount(), 1u);
}

TEST_F(PoolTest, ANewerPoolerReplacesTheOlder) {
  auto* second = engine::GameObject::Create("Pooler2")->AddComponent<ObjectPooler>();
  // The newest pooler wins and the older object is destroyed, the reverse of the game and haptic
  // managers, where the first one stays.
  EXPECT_EQ(ObjectPooler::Instance, second);
  Step();
  EXPECT_EQ(engine::GameObject::Find("Pooler"), nullptr);
}

}  // namespace
}  // namespace game
