#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

class ParticleSystemTest : public TestWorld {
 protected:
  // The object stays inactive while the component is set up, so an effect that plays on awake
  // starts with these values rather than its defaults.
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->burstCount = 10;
    ps->duration = 0.2f;
    ps->startLifetime = {0.4f, 0.5f};
    connection = ps->stopped.Connect([this] { ++stops; });
    go->SetActive(true);
    return ps;
  }
  int stops = 0;
  Subscription connection;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenStopsOnce) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  Step();
  EXPECT_EQ(ps->particleCount(), 10);
  // After about 0.3 s the 0.2 s duration is over, but the shortest lifetime is 0.4 s, so all ten
  // particles remain. Another 0.25 s passes the longest lifetime of 0.5 s.
  StepSeconds(0.3f);
  EXPECT_FALSE(ps->isEmitting());  // past its duration
  EXPECT_TRUE(ps->isPlaying());    // while its particles live
  EXPECT_EQ(ps->particleCount(), 10);
  StepSeconds(0.25f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(stops, 1);
  StepSeconds(1.0f);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, LeavesTheSharedRandomSequenceAlone) {
  // The copy is taken before the effect exists; a single draw by the effect from the shared
  // generator would make the two sequences differ.
  RandomGenerator expected = Random::generator();
  Make();
  StepSeconds(0.2f);
  EXPECT_EQ(Random::generator().NextU32(), expected.NextU32());
}

TEST_F(ParticleSystemTest, StreamEmitsAtItsRateAndRespectsTheCap) {
  ParticleSystem* ps = Make(false);
  ps->burstCount = 0;
  ps->rateOverTime = 50;
  ps->duration = 1.0f;
  // Lifetimes of 10 s mean no particle dies during the test, so the count shows emission alone: 50
  // per second for 0.5 s gives 25.
  ps->startLifetime = {10, 10};
  ps->Play();
  StepSeconds(0.5f);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
  ps->maxParticles = 30;
  StepSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleSystemTest, StopRestartAndDisable) {
  ParticleSystem* ps = Make();
  Step();
  ps->Stop();  // live particles finish their lives
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(stops, 0);
  StepSeconds(0.6f);
  EXPECT_EQ(stops, 1);

  ps->Restart();  // from time 0: a fresh burst
  Step();
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->isPlaying());
  StepSeconds(0.1f);
  // Restarting in mid-play clears the particles without raising stopped; the count of 2 further
  // down comes from the first stop and the clearing one.
  ps->Restart();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
  Step();
  EXPECT_EQ(ps->particleCount(), 10);

  ps->Stop(true);  // cleared: stopped at once
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stops, 2);

  ps->Play();
  Step();
  ps->gameObject().SetActive(false);  // a pooled effect put away: silent, empty
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, LoopingKeepsPlayingAndParticlesAreDrawnWhereTheyFly) {
  NullRenderer null;
  null.SetRecording(true);
  engine().GetSystem<RenderSystem>().SetRenderer(&null);
  ParticleSystem* ps = Make();
  ps->looping = true;
  ps->spreadDegrees = 0;  // straight up the object's up axis
  ps->startSpeed = {2, 2};
  ps->transform().SetPosition({1, 1, 0});
  ps->Restart();
  StepSeconds(1.0f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(stops, 0);
  ASSERT_GT(null.count(DrawKind::FillCircle), 0);
  float highest = 1e9f;
  for (const DrawCall& c : null.calls()) {
    EXPECT_NEAR(c.at.x, 270 + 48, 1e-2);  // x = 1
    EXPECT_LE(c.at.y, 480 - 48 + 1e-3);   // at or above y = 1 (a new burst starts there)
    highest = std::min(highest, c.at.y);
  }
  EXPECT_LT(highest, 480 - 48 - 10);
  engine().GetSystem<RenderSystem>().SetRenderer(nullptr);
}

// Without a listener on `stopped` the particles age only when drawn or asked about; what they
// show then is what a system simulated frame by frame shows.
TEST_F(ParticleSystemTest, WithNobodyWaitingTheParticlesCatchUpWhenLookedAt) {
  ParticleSystem* eager = Make();
  ParticleSystem* lazy = Make();
  lazy->stopped.Clear();
  const Subscription watching = eager->stopped.Connect([] {});
  for (ParticleSystem* ps : {eager, lazy}) {
    ps->burstCount = 10;
    ps->rateOverTime = 20;
    ps->duration = 0.5f;
    ps->startLifetime = {0.45f, 0.45f};
    ps->Restart();
  }
  for (float seconds : {0.1f, 0.3f, 0.4f, 0.6f}) {
    StepSeconds(seconds);
    EXPECT_EQ(lazy->particleCount(), eager->particleCount()) << "after " << seconds << " s more";
    EXPECT_EQ(lazy->isPlaying(), eager->isPlaying());
    EXPECT_EQ(lazy->isEmitting(), eager->isEmitting());
  }
  EXPECT_FALSE(lazy->isPlaying());

  // A looping one left undrawn for ten minutes catches up on its last cycles only.
  lazy->looping = true;
  lazy->Restart();
  StepSeconds(600.0f);
  NullRenderer null;
  null.SetRecording(true);
  engine().GetSystem<RenderSystem>().SetRenderer(&null);
  Step();
  engine().GetSystem<RenderSystem>().SetRenderer(nullptr);
  EXPECT_TRUE(lazy->isPlaying());
  EXPECT_GT(lazy->particleCount(), 0);
  EXPECT_LE(lazy->particleCount(), 3 * 10 + 20);  // a burst per cycle alive at most, and the stream
}

}  // namespace
