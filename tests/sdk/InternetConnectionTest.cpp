/*
 * Tests the connection check: what it reports, when the offline panel appears and how the player
 * gets past it. The tests set the connection, and often a timed change to it, in the services
 * before Start, then step simulated time and look at the result. Status events collect in
 * `changes`, and attribution events are counted to show that nothing is sent twice.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/InternetConnectionPanel.h"
#include "sdk/services/SdkServices.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

class InternetConnectionTest : public SdkTest {
 protected:
  InternetConnectionTest() {
    // With the check on and asked for at initialization, a status event is due during Start
    // without a test calling for it.
    auto& g = settings.testGroup1Settings;
    g.isInternetConnectionCheckEnabled = true;
    g.shouldCheckInternetOnInitialization = true;
    settings.useEditorTestGroupSettingsOnBuild = true;
    settings.internetConnectionSettings.internetConnectionPanelTitle = "Offline!";
  }
  // Declared ahead of the subscription that fills it, so the list outlives the handler.
  std::vector<bool> changes;
  engine::Subscription s = InternetConnectionController::OnInternetConnectionStatusChanged().Connect(
      [this](bool c) { changes.push_back(c); });

  InternetConnectionPanel* Panel() { return ZandorSDKUIManager::Instance()->FindPanel<InternetConnectionPanel>(); }
  engine::Button* Continue() { return Panel()->noInternetDefaultPanel->continueButton.get(); }
  size_t Sent(const char* name) { return Events("attribution", name).size(); }
};

TEST_F(InternetConnectionTest, OfflineAtStartUpThenOnlineThenContinue) {
  services.online = false;
  // The connection comes back at second 3 of simulated time; until then Continue has to stay
  // locked.
  services.connectivityChanges = {{3.0f, true}};
  Start(30);
  EXPECT_EQ(changes, std::vector<bool>{false});
  ASSERT_TRUE(Panel()->gameObject().activeSelf());
  EXPECT_EQ(Panel()->noInternetDefaultPanel->titleText->text(), "Offline!");
  EXPECT_EQ(Sent("InternetConnection_PanelDisplayed"), 1u);
  EXPECT_EQ(ZandorSDKUIManager::Instance()->zandorSDKUiCanvas->sortingOrder, ZandorSDKUIManager::CanvasSortingOrder);
  StepSeconds(1.5f);
  EXPECT_FALSE(Continue()->interactable);

  ZandorSDK::InternetConnectionChecker::CheckInternetConnection();  // still offline: nothing new
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(Sent("InternetConnection_PanelDisplayed"), 1u);

  while (engine::Time::unscaledTime() < 3.0) Step();
  StepSeconds(1.05f);  // the button follows within about a second
  EXPECT_TRUE(Continue()->interactable);
  EXPECT_TRUE(Panel()->gameObject().activeSelf()) << "the panel waits for the player";
  // Coming online only unlocks the button; it is this click that closes the panel.
  Continue()->onClick.Raise();
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
  EXPECT_EQ(Sent("InternetConnection_Regained"), 1u);
}

TEST_F(InternetConnectionTest, FirstCheckReportsEvenWhenConnectedAndLevelEventsCheckWhenAsked) {
  settings.testGroup1Settings.shouldCheckInternetOnLevelEvents = true;
  services.connectivityChanges = {{2.0f, false}};
  Start(30);
  // The first check has no earlier state to compare with, so it is reported although the player
  // was online all along.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(Sent("InternetConnection_Regained"), 1u);
  EXPECT_FALSE(Panel()->gameObject().activeSelf()) << "a connected event while hidden changes nothing";
  while (engine::Time::unscaledTime() < 2.0) Step();
  // The level start runs a check because shouldCheckInternetOnLevelEvents is on, and it finds the
  // loss from second 2.
  ZandorSDK::Tracking::TrackLevelStart(3, "", "");
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Panel()->gameObject().activeSelf());
}

TEST_F(InternetConnectionTest, SwitchedOffEveryCheckSaysConnectedAndSendsNothing) {
  settings.testGroup1Settings.isInternetConnectionCheckEnabled = false;
  services.online = false;
  Start(30);
  EXPECT_TRUE(ZandorSDK::InternetConnectionChecker::IsInternetConnected());
  ZandorSDK::InternetConnectionChecker::CheckInternetConnection();
  ZandorSDK::InternetConnectionChecker::CheckInternetConnection();
  // Two calls give two true events although the device is offline: with the check off, repeats are
  // not held back as they are when it is on. Start-up adds no third event, even with
  // shouldCheckInternetOnInitialization still set.
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
  EXPECT_EQ(Sent("InternetConnection_Regained") + Sent("InternetConnection_PanelDisplayed"), 0u);
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
}

TEST_F(InternetConnectionTest, LosingTheConnectionWhileTheFeedbackFormIsOpenCoversIt) {
  settings.isParlixFeedbackEnabled = true;
  services.connectivityChanges = {{2.0f, false}};
  Start(30);
  ZandorSDK::Feedback::DisplayFeedbackPanel("4");
  auto* ui = ZandorSDKUIManager::Instance();
  ui->zandorSDKUiCanvas->sortingOrder = 5;  // as if something had lowered it
  ASSERT_TRUE(ui->FindPanel<FeedbackReportPanel>()->gameObject().activeSelf());
  while (engine::Time::unscaledTime() < 2.0) Step();
  ZandorSDK::InternetConnectionChecker::CheckInternetConnection();
  EXPECT_TRUE(Panel()->gameObject().activeSelf());
  // Showing the panel lifts the canvas from 5 back to 32767; left at 5, it could lie under other
  // canvases and hide the warning.
  EXPECT_EQ(ui->zandorSDKUiCanvas->sortingOrder, 32767);
  EXPECT_TRUE(engine::Log::Contains("Setting ZandorSDKUiCanvas On top of UI"));
  EXPECT_TRUE(engine::Log::Contains("Setting InternetConnectionPanel :  to True"));
}

}  // namespace
