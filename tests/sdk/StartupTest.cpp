/*
 * Starts the SDK inside a test engine and checks what it ends up with: an ad provider or none, the
 * chosen settings record and the expected log lines. Each row of the case table is written into
 * the fixture's settings and services before Start, then simulated time is stepped and the outcome
 * compared with the row. The other tests cover single properties, among them surviving a scene
 * change, the session id and the new-user flag. The settings test builds its own world, because
 * its content folder has to be in place before the engine exists.
 */
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"

#include "sdk/core/AdManager.h"
#include "sdk/core/MaxAdProvider.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

struct StartupCase {
  const char* name;
  bool remote;
  std::optional<int> testGroup;       // the attribution answer
  std::vector<std::string> failures;  // calls that fail
  std::vector<std::string> silent;    // calls that never answer
  // Clears maxSettings.AppIdAndroid before the start; the row that sets it expects no provider.
  bool emptyMediationId;
  // Simulated time stepped after Start. Most rows need 2 to 5 seconds; the row that waits for the
  // remote configuration to time out needs 17.
  float seconds;
  // expectations
  bool providersStart;
  // When no provider is expected, a 1 here goes unchecked, as there may be no active record to
  // read.
  int activeGroup;      // record chosen: 1, 2 or 3
  const char* logLine;  // a line that must appear ("" for none)
};

// Record 1 is the fallback: answers 0 and 7 match no record, and a missing value is logged as ID
// 1. TestGroupFailure is set to answer 2 but its call fails, so record 1 is expected there, which
// tells a failed call from an answered one.
const StartupCase kCases[] = {
    {"RemoteOffGroup1", false, 1, {}, {}, false, 2, true, 1, "Got the test group ID: 1"},
    {"Group0UsesGroup1", false, 0, {}, {}, false, 2, true, 1, "Got the test group ID: 0"},
    {"Group2", false, 2, {}, {}, false, 2, true, 2, ""},
    {"Group3", false, 3, {}, {}, false, 2, true, 3, ""},
    {"Group7UsesGroup1", false, 7, {}, {}, false, 2, true, 1, ""},
    {"TestGroupWithoutValue", false, std::nullopt, {}, {}, false, 2, true, 1, "Got the test group ID: 1"},
    {"TestGroupFailure",
     false,
     2,
     {"attribution.testGroup"},
     {},
     false,
     2,
     true,
     1,
     "Failed to fetch test group index: "},
    {"EmptyMediationId", false, 1, {}, {}, true, 2, false, 1, ""},
    {"RemoteOnAttributionAnswers", true, 2, {}, {}, false, 3, true, 2, "No valid segmentation based on criteria"},
    {"RemoteOnAttributionFails",
     true,
     1,
     {"attribution.attribution"},
     {},
     false,
     3,
     true,
     1,
     "Failed to fetche JT user attribution data: "},
    {"RemoteOnAttributionNeverAnswers", true, 1, {}, {"attribution.attribution"}, false, 5, false, 1, ""},
    {"RemoteOnAnalyticsUnavailable",
     true,
     1,
     {"analytics.checkDependencies"},
     {},
     false,
     3,
     false,
     1,
     "Firebase failed to initialize: UnavailableOther"},
    {"RemoteOnFetchFails", true, 1, {"analytics.fetch"}, {}, false, 3, true, 1, "Failed to fetch values from remote: "},
    {"RemoteOnNoTestGroupTimesOut",
     true,
     1,
     {},
     {"attribution.testGroup"},
     false,
     17,
     true,
     1,
     "Remote Config: Initialization Timed Out"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartupCase. Failure messages then show the row's name instead of its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupScenario : public SdkTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupScenario, RunsTheChain) {
  const StartupCase& c = GetParam();
  settings.isFirebaseRemoteConfigEnabled = c.remote;
  // Distinct cooldowns mark the records: 22 means record 2, 33 means record 3, and record 1 keeps
  // its default of 30. Reading the active cooldown later shows which record was chosen.
  settings.testGroup2Settings.interstitialCooldown = 22;
  settings.testGroup3Settings.interstitialCooldown = 33;
  if (c.emptyMediationId) settings.maxSettings.AppIdAndroid.clear();
  services.attribution.testGroup = c.testGroup;
  services.failures = {c.failures.begin(), c.failures.end()};
  services.silent = {c.silent.begin(), c.silent.end()};
  Start(1);
  ASSERT_NE(sdk(), nullptr);
  // Coarse frames keep the long row short: 17 s takes 340 frames of 0.05 s rather than 1020 at 60
  // a second.
  StepSeconds(c.seconds, 0.05f);

  EXPECT_EQ(sdk()->maxAdProvider != nullptr, c.providersStart);
  ASSERT_NE(sdk()->adManager, nullptr);
  if (*c.logLine) {
    EXPECT_TRUE(engine::Log::Contains(c.logLine)) << c.logLine;
  }
  if (c.providersStart || c.activeGroup != 1) {
    ASSERT_NE(sdk()->activeTestGroupSettings, nullptr);
    const float cooldown = sdk()->activeTestGroupSettings->interstitialCooldown;
    EXPECT_EQ(cooldown, c.activeGroup == 2 ? 22.0f : c.activeGroup == 3 ? 33.0f : 30.0f);
  }
  // Start-up never asks for an invalid group's record out loud.
  EXPECT_FALSE(engine::Log::Contains("Entered EditorTestGroupSettings value is invalid"));
  if (c.providersStart) {
    EXPECT_TRUE(engine::Log::Contains("[ZandorSDK Monetization] MAX : Initialized"));
  }
}

// The row name becomes part of the test name, so it must be unique and free of spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Sdk, StartupScenario, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkTest, CreatesItselfOnceAfterTheFirstScene) {
  EXPECT_EQ(sdk(), nullptr);
  // Index 0 stands for no SDK yet; after the start the same call gives 1.
  EXPECT_EQ(ZandorSDK::ActiveTestGroupIndex(), 0);
  Start();
  ASSERT_NE(sdk(), nullptr);
  EXPECT_EQ(sdk()->gameObject().name(), "ZandorSDK");
  // A scene change keeps the SDK and its managers.
  engine::SceneManager::Register("Next", [] {});
  engine::SceneManager::LoadSceneAsync("Next");
  // The load is asynchronous, so frames have to run before the scene change can take effect.
  Step(2);
  ASSERT_NE(sdk(), nullptr);
  EXPECT_NE(sdk()->adManager, nullptr);
  EXPECT_EQ(ZandorSDK::ActiveTestGroupIndex(), 1);
}

TEST_F(SdkTest, StartsProvidersWithinThreeFramesWhenServicesAnswerAtOnce) {
  services.SetAllDelays(0.0f);
  Start(0);
  int frames = 0;
  // The provider is tested for null first because it appears only during the chain. The limit of
  // 10 frames turns a chain that never finishes into a failed check instead of an endless loop.
  while (!(sdk()->maxAdProvider && sdk()->maxAdProvider->IsInitialized()) && frames < 10) {
    Step(1);
    ++frames;
  }
  EXPECT_LE(frames, 3);
}

TEST_F(SdkTest, SessionIdIsRegionDeviceAndTicks) {
  EXPECT_FALSE(ZandorSDK::Session::GetSessionId().has_value());
  Start();
  auto id = ZandorSDK::Session::GetSessionId();
  ASSERT_TRUE(id.has_value());
  auto first = id->find('_'), last = id->rfind('_');
  // Also stops the test when the id has no underscore at all, since both searches then return
  // npos.
  ASSERT_NE(first, last);
  EXPECT_EQ(first, 2u);
  // Only the number of digits is compared, because the clock may have moved on since the id was
  // made.
  EXPECT_EQ(id->size() - last - 1, std::to_string(engine::Clock::UtcNow().ticks).size());
  EXPECT_TRUE(engine::Log::Contains("Session id generated: " + *id));
}

TEST(SdkSettings, MalformedSettingsGiveAnEmptyInstance) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("zandor-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "ZandorSDK");
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "ZandorSDK" / "Settings.json", "{ not json"));
  engine::EngineDef def;
  def.contentOverride = dir;
  {
    // The inner block destroys the world before its content folder is removed below.
    engine::testing::World w(def);
    Settings& s = Settings::Instance();
    EXPECT_TRUE(engine::Log::Contains(
        "Settings resource is not a JSON object. Creating a temporary instance with default values."));
    EXPECT_TRUE(s.maxSettings.AppIdAndroid.empty());
    EXPECT_FALSE(s.isDebuggingEnabled);
    EXPECT_EQ(s.testGroup1Settings.interstitialCooldown, 30.0f);  // records keep their defaults
    // With that instance the SDK runs without adverts and without attribution.
    engine::SceneManager::Register("Empty", [] {});
    w.engine().LoadFirstScene("Empty");
    w.Step(30);
    ASSERT_NE(ZandorSDKBehaviour::Instance, nullptr);
    EXPECT_EQ(ZandorSDKBehaviour::Instance->maxAdProvider, nullptr);
  }
  std::filesystem::remove_all(dir);

  // A value of the wrong type leaves that field at its default while the rest of the object is
  // still read.
  auto typed = Settings::Parse(R"({"editorTestGroupID": "two", "isAmazonEnabled": true})");
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(typed->editorTestGroupID, 0);
  EXPECT_TRUE(typed->isAmazonEnabled);
  // Both numbers lie far outside the range of int, so the fields are expected to be 0 rather than
  // a converted value.
  auto huge = Settings::Parse(R"({"editorTestGroupID": 1e20, "mRECPosition": -1e300})");
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->editorTestGroupID, 0);
  EXPECT_EQ(huge->mRECPosition, 0);
}

TEST_F(SdkTest, IsNewUserClearsWhenTheAppGoesToTheBackground) {
  Start();
  EXPECT_EQ(engine::Preferences::GetInt("IsNewUser", 1), 1);
  engine().SetPaused(true);
  // With a fallback of 1, a 0 can only come from a stored value.
  EXPECT_EQ(engine::Preferences::GetInt("IsNewUser", 1), 0);
}

}  // namespace
