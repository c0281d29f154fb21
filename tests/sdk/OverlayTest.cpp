#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/BannerMetrics.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/MRECAdBackgroundPanel.h"
#include "sdk/services/SdkServices.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

TEST_F(SdkTest, TappingTheMediumRectangleBackgroundHidesAdvertAndBackground) {
  settings.testGroup1Settings.isMRECEnabled = true;
  settings.useEditorTestGroupSettingsOnBuild = true;
  Start(60);
  ZandorSDK::Monetization::ShowMRECs(true);
  auto* bg = ZandorSDKUIManager::Instance()->FindPanel<MRECAdBackgroundPanel>();
  ASSERT_TRUE(bg->gameObject().activeSelf());
  EXPECT_TRUE(mediation().IsViewVisible("mrec-unit"));
  // Raising the click event directly skips pointer input and hit testing, so the effect is checked
  // without a frame step.
  bg->GetComponent<engine::Button>()->onClick.Raise();
  EXPECT_FALSE(bg->gameObject().activeSelf());
  EXPECT_FALSE(mediation().IsViewVisible("mrec-unit"));
  ZandorSDK::Monetization::ShowMRECs(false);
  EXPECT_FALSE(bg->gameObject().activeSelf()) << "the argument asks for no background";
}

TEST_F(SdkTest, WhiteSpaceFollowsTheBannerAndTheSafeArea) {
  settings.useEditorTestGroupSettingsOnBuild = true;
  Start(60);
  auto* handler = BannerWhiteSpaceHandler::Instance();
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(BannerWhiteSpaceHandler::IsWhiteSpaceActive()) << "a banner loaded";
  auto* strip = handler->whiteSpaceTransform.get();
  const float scale = strip->rootCanvas()->scaleFactor();
  const float width = engine::EventSystem::screenSize().x;
  EXPECT_NEAR(strip->sizeDelta.y * scale, platform::BannerMetrics::AdaptiveBannerHeight(width, 0) / 2, 0.01f);

  engine::EventSystem::SetScreenSize({1200, 1000});  // the device turned
  Step();
  EXPECT_NEAR(strip->sizeDelta.y * strip->rootCanvas()->scaleFactor(),
              platform::BannerMetrics::AdaptiveBannerHeight(1200, 0) / 2, 0.01f);
  EXPECT_EQ(handler->lastSafeArea, (engine::Rect{0, 0, 1200, 1000}));
  ZandorSDK::Monetization::HideBanners();
  EXPECT_FALSE(BannerWhiteSpaceHandler::IsWhiteSpaceActive());
}

TEST_F(SdkTest, OverlayWithoutCanvasOrPanelsStaysInert) {
  ZandorLogger::isLoggingEnabled = true;
  struct Case {
    bool canvas;
    int slots;  // -1: one real panel and an empty slot
    const char* logged;
  };
  const Case cases[] = {
      {false, 1, "ZandorSDKUIManager requires a Canvas component on the same GameObject"},
      {true, 0, "ZandorSDKUIPanels List is Null, Pls assign the UI Panel(s)"},
      {true, -1, "ZandorSDKUIPanels List has empty slots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    engine::Log::Clear();
    ZandorSDKUIManager* manager = nullptr;
    engine::Instantiate([&] {
      engine::RectTransform* root = engine::CreateUIObject("Overlay");
      if (c.canvas) root->gameObject().AddComponent<engine::Canvas>();
      manager = root->gameObject().AddComponent<ZandorSDKUIManager>();
      if (c.slots == 1 || c.slots == -1)
        manager->zandorSdkUiPanels.push_back(MRECAdBackgroundPanel::Build(root->transform()));
      if (c.slots == -1) manager->zandorSdkUiPanels.push_back(nullptr);
      return &root->gameObject();
    });
    EXPECT_TRUE(engine::Log::Contains(c.logged));
    MRECAdsController::OnSetMrecUIActive().Raise(true);
    if (c.slots == -1) {
      EXPECT_TRUE(manager->FindPanel<MRECAdBackgroundPanel>()->gameObject().activeSelf());
      FeedbackReportController::SetFeedbackReportPanelActive().Raise(true);
      EXPECT_TRUE(engine::Log::Contains("FeedbackReportPanel  not found in ZandorSdkUiPanels List."));
    } else if (auto* bg = manager->FindPanel<MRECAdBackgroundPanel>()) {
      EXPECT_TRUE(bg->gameObject().activeSelf()) << "never initialised, never hidden: the overlay is inert";
    }
    engine::Destroy(&manager->gameObject());
    Step();
    MRECAdsController::OnSetMrecUIActive().Clear();
  }
}

TEST_F(SdkTest, CustomNoInternetTemplateIsReportedMissing) {
  settings.testGroup1Settings.isInternetConnectionCheckEnabled = true;
  settings.useEditorTestGroupSettingsOnBuild = true;
  settings.internetConnectionSettings.isUsingCustomPrefab = true;
  Start(30);
  EXPECT_TRUE(
      engine::Log::Contains("You Intend to use CustomPrefab but CustomInternetConnectionPanelPrefab is not assigned"));
}

}  // namespace
