/*
 * Checks sound sources, the global listener pause and the record of haptic events. No sound needs
 * to be heard: a source is judged by isPlaying and by its position, which follow game time as the
 * world is stepped. The pause flag and the haptics are static, so the last test makes sure that a
 * new world does not inherit them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

class AudioTest : public TestWorld {};

TEST_F(AudioTest, PlaysForItsClipLengthInGameTimeAndHoldsDuringThePause) {
  GameObject* go = GameObject::Create("sound");
  auto* src = go->AddComponent<AudioSource>(1.0f);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  StepSeconds(0.5f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);

  // A paused source still counts as playing but its position stands still, so two seconds pass and
  // it remains at 0.5.
  AudioListener::SetPause(true);
  StepSeconds(2.0f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
  AudioListener::SetPause(false);
  // 0.5 + 0.4 = 0.9 s is still inside the clip of one second; the next 0.2 s makes 1.1 and ends
  // it.
  StepSeconds(0.4f);
  EXPECT_TRUE(src->isPlaying());
  StepSeconds(0.2f);
  EXPECT_FALSE(src->isPlaying());

  // Game time: a stopped clock (an open popup) holds the sound too.
  src->Play();
  Time::SetTimeScale(0.0f);
  StepSeconds(2.0f);
  EXPECT_TRUE(src->isPlaying());
  Time::SetTimeScale(1.0f);

  src->Play();  // from the start again
  StepSeconds(0.9f);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, InactiveObjectsDoNotPlay) {
  GameObject* go = GameObject::Create("sound");
  auto* src = go->AddComponent<AudioSource>(5.0f, true);
  src->Play();
  StepSeconds(6.0f);
  EXPECT_TRUE(src->isPlaying());  // looping
  go->SetActive(false);           // back into a pool
  EXPECT_FALSE(src->isPlaying());
  // Play on an inactive object is dropped and not remembered, so activating the object again does
  // not start the sound.
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  go->SetActive(true);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(go->AddComponent<AudioSource>(0.0f)->isPlaying());
}

TEST_F(AudioTest, HapticsRecordWhatPlaysWhileEnabled) {
  Haptics::PlayPreset(HapticPreset::LightImpact);
  Haptics::PlayEmphasis(0.3f, 0.45f);
  Haptics::SetEnabled(false);
  // Dropped and not held back for later, so it is missing from the list after haptics are enabled
  // again.
  Haptics::PlayPreset(HapticPreset::MediumImpact);
  Haptics::SetEnabled(true);
  // Values outside 0 to 1 are clamped: amplitude 2 becomes 1 and frequency -1 becomes 0. A NaN
  // cannot be clamped, so the call below records nothing, which leaves three events out of five
  // calls.
  Haptics::PlayEmphasis(2.0f, -1.0f);
  Haptics::PlayEmphasis(std::numeric_limits<float>::quiet_NaN(), 0.5f);

  const auto& played = Haptics::played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].kind, HapticEvent::Kind::Preset);
  EXPECT_EQ(played[0].preset, HapticPreset::LightImpact);
  EXPECT_EQ(played[1].kind, HapticEvent::Kind::Emphasis);
  EXPECT_FLOAT_EQ(played[1].amplitude, 0.3f);
  EXPECT_FLOAT_EQ(played[1].frequency, 0.45f);
  EXPECT_FLOAT_EQ(played[2].amplitude, 1.0f);
  EXPECT_FLOAT_EQ(played[2].frequency, 0.0f);
}

TEST(AudioStaticsTest, EveryEngineStartsUnpausedWithHapticsOnAndNothingPlayed) {
  {
    // This world changes both switches and is gone before the next one is built. The test uses no
    // fixture, so there is no third world alive beside them.
    engine::testing::World w;
    AudioListener::SetPause(true);
    Haptics::SetEnabled(false);
  }
  {
    engine::testing::World w;
    Haptics::PlayPreset(HapticPreset::Selection);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Haptics::played().size(), 1u);
  }
}
