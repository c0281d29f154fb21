/*
 * Checks when the haptic manager lets a pulse through and what it plays. Calls and game events go
 * in at one end, and the engine's list of played haptics is compared at the other. The list is
 * shared, so tests that cause other pulses beforehand clear it before counting.
 */
#include <gtest/gtest.h>

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/RemoteConfigManager.h"
#include "platform/RemoteSettings.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using testing::GameTest;

class HapticManagerTest : public GameTest {
 protected:
  // Adds a new manager at each call, which lets a test create a duplicate on purpose.
  HapticManager* Make() { return engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>(); }
  static const std::vector<engine::HapticEvent>& played() { return engine::Haptics::played(); }
};

TEST_F(HapticManagerTest, BothTheRemoteSwitchAndTheVibrationPreferenceMustAllow) {
  GameManager& gm = StartGame();
  HapticManager* haptics = Make();
  struct Case {
    bool remoteUseHaptic;
    bool vibrationOn;
    bool plays;
  };
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    haptics->remoteUseHaptic = c.remoteUseHaptic;
    gm.SetVibrationOn(c.vibrationOn);
    // Cleared after the preference is switched, so that only the two calls below are counted: both
    // play, or neither does.
    engine::Haptics::ClearPlayed();
    haptics->ActivateHaptic(engine::HapticPreset::LightImpact);
    haptics->ActivateHapticFrequency(0.4f);
    EXPECT_EQ(played().size(), c.plays ? 2u : 0u) << "remote " << c.remoteUseHaptic << " vibration " << c.vibrationOn;
  }
}

TEST_F(HapticManagerTest, HitPulsesAreEmphasisAtFixedAmplitude) {
  HapticManager* haptics = Make();
  // Only the frequency follows the argument; the amplitude stays at 0.3 for both pulses.
  for (float freq : {0.2f, 0.6f}) haptics->ActivateHapticFrequency(freq);
  ASSERT_EQ(played().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(played()[i].kind, engine::HapticEvent::Kind::Emphasis);
    EXPECT_FLOAT_EQ(played()[i].amplitude, 0.3f);
  }
  EXPECT_FLOAT_EQ(played()[0].frequency, 0.2f);
  EXPECT_FLOAT_EQ(played()[1].frequency, 0.6f);
}

TEST_F(HapticManagerTest, LevelAdvanceAndRestartBuzzUntilTheManagerGoes) {
  StartGame();
  HapticManager* haptics = Make();
  HapticManager* duplicate = Make();
  // Gives the duplicate a frame to be removed. The first manager stays the instance, and a
  // duplicate still listening would double the count of two below.
  Step();
  EXPECT_EQ(HapticManager::Instance, haptics);
  EXPECT_NE(HapticManager::Instance, duplicate);
  engine::Haptics::ClearPlayed();
  EventManager::Instance->OnLevelAdvance.Raise();
  EventManager::Instance->OnLevelRestart.Raise();
  ASSERT_EQ(played().size(), 2u) << "the destroyed duplicate does not buzz as well";
  for (auto& e : played()) EXPECT_EQ(e.preset, engine::HapticPreset::Selection);

  engine::Destroy(&haptics->gameObject());
  Step();
  EXPECT_EQ(HapticManager::Instance, nullptr);
  // With the manager gone its handlers must be gone too: the event is raised once more and the
  // count stays at 2.
  EventManager::Instance->OnLevelAdvance.Raise();
  EXPECT_EQ(played().size(), 2u);
}

TEST_F(HapticManagerTest, TheRemoteSwitchIsReadAtCreation) {
  RemoteConfigManager::OverrideIsDev(false);
  platform::RemoteSettings::Current().Configure({true, 0.05f, false, R"({"UseHaptic": false})"});
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  // Gives the remote settings time to arrive. The manager reads the switch when it is created, so
  // it has to be made after this wait.
  StepSeconds(0.5f);
  HapticManager* haptics = Make();
  EXPECT_FALSE(haptics->remoteUseHaptic);
  haptics->ActivateHaptic(engine::HapticPreset::MediumImpact);
  EXPECT_TRUE(played().empty());
}

}  // namespace
}  // namespace game
