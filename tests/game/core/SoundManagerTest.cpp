/*
 * Checks how a trigger name or value finds its audio source, and when a sound that is already
 * playing may be restarted. Before each test a one-second source is registered for
 * SoundTrigger::Switch, and its isPlaying and time readings show what a call did. The last test
 * covers two small scene components, one that raises events and one that plays a source.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/AnimationEventCaller.h"
#include "game/core/AudioHelp.h"
#include "game/core/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class SoundManagerTest : public engine::testing::TestWorld {
 protected:
  engine::AudioSource* switchSound = engine::GameObject::Create("Switch")->AddComponent<engine::AudioSource>(1.0f);
  SoundManager* sounds = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();

  void SetUp() override { sounds->sounds[SoundTrigger::Switch] = switchSound; }
};

TEST_F(SoundManagerTest, TriggerNamesMatchExactly) {
  // Near misses in case and a trailing space, plus the empty name: the lookup neither folds case
  // nor trims.
  for (const char* name : {"switch", "SWITCH", "", "Switch "}) {
    sounds->TryPlaySound(name);
    EXPECT_FALSE(switchSound->isPlaying()) << '"' << name << '"';
  }
  sounds->TryPlaySound("Switch");
  EXPECT_TRUE(switchSound->isPlaying());
}

TEST_F(SoundManagerTest, PlayingGuardsKeepARunningSoundGoing) {
  sounds->PlaySound(SoundTrigger::Switch);
  StepSeconds(0.5f);
  const float into = switchSound->time();
  // The position has to be well above zero, or the checks below could not tell a sound that kept
  // going from one that restarted.
  ASSERT_GT(into, 0.4f);

  sounds->PlaySound(SoundTrigger::Switch, true, false);
  EXPECT_GE(switchSound->time(), into) << "not restarted while it plays";
  sounds->PlaySound(SoundTrigger::Switch, false, true);
  EXPECT_GE(switchSound->time(), into) << "not restarted while any interface sound plays";
  sounds->PlaySound(SoundTrigger::Switch);
  EXPECT_LT(switchSound->time(), 0.01f) << "unguarded, it plays from the start";

  // The unguarded call put the sound back to zero, so 1.2 seconds carry it past its one-second
  // length.
  StepSeconds(1.2f);
  EXPECT_FALSE(switchSound->isPlaying());
  sounds->PlaySound(SoundTrigger::Switch, true, true);
  EXPECT_TRUE(switchSound->isPlaying()) << "the guards let a finished sound play again";
}

TEST_F(SoundManagerTest, ATriggerWithoutASourcePlaysNothing) {
  sounds->sounds.clear();
  sounds->PlaySound(SoundTrigger::Switch);
  sounds->sounds[SoundTrigger::Switch] = switchSound;
  // The other way to lack a source: the entry stays in the map, but after the step its object is
  // destroyed.
  engine::Destroy(&switchSound->gameObject());
  Step();
  sounds->TryPlaySound("Switch");  // its source is gone
  // Getting here without a crash is the whole check.
  SUCCEED();
}

TEST_F(SoundManagerTest, SceneHelpersCallTheirListsAndPlayTheirSource) {
  auto* caller = engine::GameObject::Create("Animated")->AddComponent<AnimationEventCaller>();
  int events = 0, boss = 0;
  caller->Event.ConnectForever([&] { ++events; });
  caller->BossAnimationEvent.ConnectForever([&] { ++boss; });
  caller->CallEvent();
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(engine::Log::Contains("Event invoked"));
  caller->BossEvent();
  EXPECT_EQ(boss, 1);
  EXPECT_TRUE(engine::Log::Contains("Boss event"));

  auto* go = engine::GameObject::Create("Button");
  auto* source = go->AddComponent<engine::AudioSource>(0.5f);
  // The component is handed no source, so it has to find the one on its own game object.
  go->AddComponent<AudioHelp>()->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace game
