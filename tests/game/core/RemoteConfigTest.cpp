/*
 * Checks where a game setting comes from: the remote service, the fallback the caller passes, or a
 * document in the content folder. The fixture starts a world over a temporary content folder, and
 * a test then creates a RemoteConfig object and steps time so the fetch ends before values are
 * read. Tests that change the mode or the service do so before creating that object. Log lines
 * show how far the fetch got, which the returned values alone cannot tell.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/RemoteConfig.h"
#include "game/core/RemoteConfigManager.h"
#include "platform/RemoteSettings.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// The game's own documents come from a content folder that this test writes.
engine::EngineDef WithContent(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Levels.json") << R"({"levels":[]})";
  engine::EngineDef def;
  def.contentOverride = dir;
  return def;
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Declared before world because members are initialised in declaration order and world's
  // initialiser reads this path. The process id keeps test processes running side by side out of
  // each other's folder.
  std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("zandor-content-" + std::to_string(::getpid()));
  engine::testing::World world{WithContent(content)};
  platform::RemoteSettings& service = platform::RemoteSettings::Current();

  void Fetch(const std::string& values, bool online = true) {
    service.Configure({online, 0.05f, false, values});
    engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
    // Half a second is well past the 0.05 given to the service, so the fetch has ended when this
    // returns.
    world.StepSeconds(0.5f);
  }
  ~RemoteConfigTest() override { std::filesystem::remove_all(content); }
};

TEST_F(RemoteConfigTest, DevSwitchGivesDefaultsAndTheGamesOwnDocuments) {
  // No override is made, so this runs in the mode a fresh world starts with. The fetch brings 99,
  // yet GetFloat gives the fallback 30; the log checks show that the value did arrive and was
  // passed over.
  Fetch(R"({"StartMoney": 99, "Levels": "{\"remote\":1}", "UseHaptic": false})");
  EXPECT_TRUE(RemoteConfigManager::IsDev());
  EXPECT_EQ(RemoteConfigManager::GetFloat("StartMoney", 30), 30);
  EXPECT_EQ(RemoteConfigManager::GetBool("UseHaptic", true), true);
  EXPECT_EQ(RemoteConfigManager::GetJsonString("Levels"), R"({"levels":[]})");
  EXPECT_TRUE(engine::Log::Contains("ApplyRemoteSettings"));
  EXPECT_TRUE(engine::Log::Contains("\"StartMoney\":99"));
}

TEST_F(RemoteConfigTest, WithoutTheSwitchFetchedValuesWinAndDefaultsFillTheGaps) {
  RemoteConfigManager::OverrideIsDev(false);
  Fetch(R"({"StartMoney": 99.5, "NextLevelInflation": 10, "Name": "x", "Big": 5000000000, "Levels": ""})");
  EXPECT_EQ(RemoteConfigManager::GetFloat("StartMoney", 30), 99.5f);
  EXPECT_EQ(RemoteConfigManager::GetInt("NextLevelInflation", 100), 10);
  EXPECT_EQ(RemoteConfigManager::GetString("Name", "d"), "x");
  // 5000000000 does not fit a 32-bit integer, so it must not pass through one on its way to the
  // caller.
  EXPECT_EQ(RemoteConfigManager::GetDouble("Big", 1), 5e9);
  EXPECT_EQ(RemoteConfigManager::GetDouble("Missing", 3.9), 3.0);  // the fallback is truncated
  EXPECT_EQ(RemoteConfigManager::GetInt("Missing", 7), 7);
  EXPECT_EQ(RemoteConfigManager::GetBool("StartMoney", true), true);  // wrong kind: default
  // An empty remote document falls back to the game's own.
  EXPECT_EQ(RemoteConfigManager::GetJsonString("Levels"), R"({"levels":[]})");
  // Neither the fetched values nor the content folder has this document, so the result is an empty
  // string and a log line, not a failure.
  EXPECT_EQ(RemoteConfigManager::GetJsonString("Nothing"), "");
  EXPECT_TRUE(engine::Log::Contains("Json string was null for key: Nothing"));
}

TEST_F(RemoteConfigTest, OfflineTheFetchStillRunsAndDeliversNothing) {
  RemoteConfigManager::OverrideIsDev(false);
  Fetch(R"({"StartMoney": 99})", /*online=*/false);
  EXPECT_FALSE(service.IsSignedIn());
  // Being offline does not stop the sequence: the apply step runs on an empty object, which leaves
  // the fallback 30 in force.
  EXPECT_TRUE(engine::Log::Contains("ApplyRemoteSettings {}"));
  EXPECT_EQ(RemoteConfigManager::GetFloat("StartMoney", 30), 30);
}

TEST_F(RemoteConfigTest, TheServiceFollowsTheServicesFile) {
  // Written when the world already exists and without a Configure call, so the service has to read
  // this file after start-up.
  std::ofstream(content / "services.json")
      << R"({"online": true, "delays": {"remoteSettings": 0.05}, "remoteSettings": {"StartMoney": 12}})";
  RemoteConfigManager::OverrideIsDev(false);
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  world.StepSeconds(0.5f);
  EXPECT_TRUE(service.IsSignedIn());
  EXPECT_EQ(RemoteConfigManager::GetFloat("StartMoney", 30), 12);
}

TEST_F(RemoteConfigTest, AFailedInitialisationEndsTheSequence) {
  // The service is online and has values to give, so the missing apply line below can come only
  // from the failing initialisation, the third setting.
  service.Configure({true, 0.05f, true, R"({"StartMoney": 99})"});
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  world.StepSeconds(0.5f);
  EXPECT_FALSE(engine::Log::Contains("ApplyRemoteSettings"));
  EXPECT_TRUE(engine::Log::Contains("could not be initialised"));
}

}  // namespace
}  // namespace game
