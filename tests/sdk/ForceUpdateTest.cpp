#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/ForceUpdateUIPanel.h"
#include "sdk/services/SdkServices.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

TEST(ForceUpdateDecide, ThresholdsPickHardSoftOrNone) {
  struct Case {
    int hard, soft, code;
    UpdateTypes expected;
  };
  const Case cases[] = {
      {41, 45, 41, UpdateTypes::Hard}, {41, 45, 42, UpdateTypes::Soft}, {41, 45, 45, UpdateTypes::Soft},
      {41, 45, 46, UpdateTypes::None}, {45, 41, 43, UpdateTypes::Hard},  // soft below hard: only hard counts
      {45, 41, 46, UpdateTypes::None}, {0, 45, 0, UpdateTypes::Hard},    // only "soft" 45: code 0 is hard
      {0, 45, 30, UpdateTypes::Soft},  {5, 8, 6, UpdateTypes::Soft},    {0, 0, -1, UpdateTypes::Hard},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ForceUpdateController::Decide(c.code, {c.hard, c.soft}), c.expected)
        << "hard " << c.hard << " soft " << c.soft << " code " << c.code;
}

class ForceUpdateTest : public SdkTest {
 protected:
  ForceUpdateTest() { settings.isFirebaseRemoteConfigEnabled = true; }
  int available = 0;
  std::vector<bool> panel;
  engine::Subscription a = ForceUpdateController::OnUpdateAvailable().Connect([this] { ++available; });
  engine::Subscription p =
      ForceUpdateController::OnForceUpdatePanelActive().Connect([this](bool on) { panel.push_back(on); });

  void StartWith(const std::string& document, int versionCode) {
    services.remoteConfig["ForceUpdateConfig"] = document;
    services.versionCode = versionCode;
    Start(120);
  }
  ForceUpdateUIPanel* Panel() { return ZandorSDKUIManager::Instance()->FindPanel<ForceUpdateUIPanel>(); }
};

TEST_F(ForceUpdateTest, HardUpdateAtStartUpShowsThePanelWithoutClose) {
  StartWith(R"({"hard":41,"soft":45})", 41);
  EXPECT_EQ(ForceUpdateController::CurrentUpdateType, UpdateTypes::Hard);
  EXPECT_EQ(available, 1);
  EXPECT_EQ(panel, std::vector<bool>{true});
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->gameObject().activeSelf());
  EXPECT_FALSE(Panel()->details->closeButton->gameObject().activeSelf());
  EXPECT_EQ(Events("attribution", "ForceUpdate_Displayed").size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("Application's Build Version Number Is ... 41"));
  EXPECT_TRUE(engine::Log::Contains("Force Update Is Required"));

  Panel()->details->updateButton->onClick.Raise();
  EXPECT_EQ(world.openedUrls(), std::vector<std::string>{"market://details?id=com.zandor.idle"});
  EXPECT_EQ(Events("attribution", "ForceUpdateButton_Clicked").size(), 1u);
  EXPECT_TRUE(Panel()->gameObject().activeSelf()) << "a hard update cannot be dismissed";
}

TEST_F(ForceUpdateTest, SoftUpdateCanBeClosedAndTheGameCanAskAgain) {
  StartWith(R"({"Hard":41,"SOFT":45})", 44);  // keys match whatever their case
  EXPECT_EQ(ForceUpdateController::CurrentUpdateType, UpdateTypes::Soft);
  ASSERT_TRUE(Panel()->gameObject().activeSelf());
  EXPECT_TRUE(Panel()->details->closeButton->gameObject().activeSelf());
  Panel()->details->closeButton->onClick.Raise();
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
  EXPECT_EQ(Events("attribution", "ForceUpdate_Closed").size(), 1u);

  // Closing is not remembered: a new check decides again and offers the same soft update a second
  // time.
  ZandorSDK::GameUpdatesChecker::CheckForGameUpdate();
  EXPECT_EQ(available, 2);
  EXPECT_TRUE(Panel()->gameObject().activeSelf());
}

TEST_F(ForceUpdateTest, UpToDateBuildRaisesOnlyTheHiddenPanel) {
  StartWith(R"({"hard":41,"soft":45})", 46);
  EXPECT_EQ(ForceUpdateController::CurrentUpdateType, UpdateTypes::None);
  EXPECT_EQ(available, 0);
  // Without an update the panel event still comes once, with false, while OnUpdateAvailable stays
  // quiet.
  EXPECT_EQ(panel, std::vector<bool>{false});
  EXPECT_TRUE(Events("attribution", "ForceUpdate_Displayed").empty());
}

TEST_F(ForceUpdateTest, BadDocumentsDecideNothing) {
  for (const char* doc : {"", "not json", R"({"hard":"ten","soft":45})", "[1,2]"}) {
    SCOPED_TRACE(doc);
    services.remoteConfig["ForceUpdateConfig"] = doc;
    platform::Services::SetConfig(services);
    // Start is not called, so the evaluation is run by hand. An unusable document does not even
    // raise the panel event with false, unlike a valid one that asks for no update.
    ForceUpdateController::Instance()->EvaluateAndApplyUpdate();
    EXPECT_EQ(available, 0);
    EXPECT_TRUE(panel.empty());
  }
}

TEST_F(ForceUpdateTest, SampleSwitchAndAnUnreadableVersionCode) {
  settings.isFakeForceUpdateConfigEnabled = true;
  // The remote document is empty, so the soft result for code 6 has to come from the sample that
  // the switch turns on.
  StartWith("", 6);
  EXPECT_EQ(ForceUpdateController::CurrentUpdateType, UpdateTypes::Soft);

  // The SDK is already running, so the new code is handed over with SetConfig and evaluated by
  // hand. -1 lies below the hard limit, so an unreadable code forces the update.
  services.versionCode = -1;
  platform::Services::SetConfig(services);
  ForceUpdateController::Instance()->EvaluateAndApplyUpdate();
  EXPECT_EQ(ForceUpdateController::CurrentUpdateType, UpdateTypes::Hard);
  EXPECT_TRUE(engine::Log::Contains("[AndroidVersionHelper] Failed to get version code: "));
}

}  // namespace
