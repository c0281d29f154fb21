#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ScreenAdOverlayView.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/FakeAdProvider.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/BannerWhiteSpaceHandler.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using namespace Zandor::Monetization::Ads;
using engine::Vec2;
using platform::ScreenAdOverlayView;
using Mon = Zandor::ZandorSDK::Monetization;

namespace {

// Searches depth first, starting with the object itself, and returns the first match or null. It
// does not look at the active state, so hidden parts are found too.
engine::GameObject* FindUnder(engine::Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return &t.gameObject();
  for (engine::Transform* c : t.children())
    if (auto* found = FindUnder(*c, name)) return found;
  return nullptr;
}

// In screen pixels. The object must exist and have a RectTransform; it need not be visible, which
// lets a test tap where a hidden control would be.
Vec2 CentreOf(engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->screenRect().center(); }

// Queues a press and a release at one point. Nothing reacts until frames run, so a Step has to
// follow before the result is checked.
void Tap(Vec2 at) {
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
}

/// A window run: the SDK's adverts are drawn on the screen and wait for the player.
class ScreenAdsTest : public sdktest::SdkTest {
 protected:
  ScreenAdsTest() {
    engine::EventSystem::SetScreenSize({1080, 1920});
    // Before Start, which rebuilds the stand-ins from its services: the choice must hold on.
    platform::Services::ShowAdvertsOnScreen();
  }
  /// An object of the advert canvas, active or not (null before the canvas exists).
  engine::GameObject* Part(const char* name) {
    auto* root = engine::GameObject::Find(ScreenAdOverlayView::kCanvasName);
    return root ? FindUnder(root->transform(), name) : nullptr;
  }
  // False both for a part that does not exist and for one hidden by itself or by a parent.
  bool Shown(const char* name) {
    auto* go = Part(name);
    return go && go->activeInHierarchy();
  }
  // Unlike Shown, this needs the part to exist and to carry a Text.
  std::string Label(const char* name) { return Part(name)->GetComponent<engine::Text>()->text(); }
};

TEST_F(ScreenAdsTest, CloseControlEndsTheAdvertAndOnlyAWatchedRewardedVideoPays) {
  struct Case {
    const char* what;
    bool rewarded;
    float tapAfter;  // seconds after the show (adverts run 2 s)
    bool closeShownAtTap;
    bool closes;
    bool succeeds;
  };
  const Case cases[] = {
      {"rewarded left early", true, 0.5f, true, true, false},
      {"rewarded watched", true, 2.2f, true, true, true},
      {"interstitial before its end", false, 0.5f, false, false, false},
      {"interstitial after its end", false, 2.2f, true, true, true},
  };
  // The base settings select test group 1, so this is the active record. Without banners, the
  // impressions counted at the end come from the full-screen adverts alone.
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepSeconds(1.0f);  // the next advert loads
    int successes = 0;
    std::optional<std::string> failure;
    auto ok = [&] { ++successes; };
    auto fail = [&](const AdError& e) { failure = e.ErrorMessage; };
    // The shows follow each other within seconds, so the interstitial is told to ignore its
    // interval.
    if (c.rewarded) Mon::ShowRewardedVideo("gift", ok, fail);
    else Mon::ShowInterstitial("level_end", ok, fail, /*ignoreInterval=*/true);
    Step(1);
    ASSERT_TRUE(Shown(ScreenAdOverlayView::kFullScreenName));
    EXPECT_NE(Label(ScreenAdOverlayView::kNetworkName).find("NetA"), std::string::npos);
    StepSeconds(c.tapAfter);
    EXPECT_EQ(Shown(ScreenAdOverlayView::kCloseName), c.closeShownAtTap);
    // Tapped even when the control is hidden: before an interstitial's end, a touch at that very
    // place must not close it.
    Tap(CentreOf(Part(ScreenAdOverlayView::kCloseName)));
    Step(3);
    EXPECT_EQ(Shown(ScreenAdOverlayView::kFullScreenName), !c.closes);
    EXPECT_EQ(successes, c.succeeds ? 1 : 0);
    // Only the rewarded advert left early gets here. An interstitial that has not ended stays
    // open, so it has neither failed nor succeeded yet.
    if (c.closes && !c.succeeds) {
      EXPECT_EQ(failure, "Rewarded Video has been closed without reward");
    }
    if (!c.closes) {
      // 0.5 s and 3 s take the advert well past its 2 s, yet it waits for the tap below, which
      // then counts as a success.
      StepSeconds(3.0f);
      EXPECT_TRUE(mediation().shownAd()) << "a player's advert never closes by itself";
      Tap(CentreOf(Part(ScreenAdOverlayView::kCloseName)));
      Step(3);
      EXPECT_EQ(successes, 1);
    }
  }
  // One impression for each of the four cases, including the advert that was left without a
  // reward.
  EXPECT_EQ(Events("analytics", "ad_impression").size(), 4u) << "every shown advert was paid for";
}

TEST_F(ScreenAdsTest, CountdownRunsDownToTheReward) {
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  Step(1);
  // The remaining time is rounded up to whole seconds: just under 2 s still reads 2, and after 1.5
  // s the half second left reads 1. At about 2.1 s the reward is earned.
  EXPECT_EQ(Label(ScreenAdOverlayView::kCountdownName), "Reward in 2 s");
  StepSeconds(1.5f);
  EXPECT_EQ(Label(ScreenAdOverlayView::kCountdownName), "Reward in 1 s");
  StepSeconds(0.6f);
  EXPECT_EQ(Label(ScreenAdOverlayView::kCountdownName), "Reward earned");
}

TEST_F(ScreenAdsTest, AShownAdvertIsTheTopmostElementAndTakesEveryTouch) {
  settings.testGroup1Settings.isBannerEnabled = false;
  Start(30);
  // The game's own highest interface, one big button.
  engine::RectTransform* canvasRect = engine::CreateUIObject("GameCanvas");
  canvasRect->gameObject().AddComponent<engine::Canvas>()->sortingOrder = 30000;
  engine::RectTransform* buttonRect = engine::CreateUIObject("GameButton", &canvasRect->transform());
  // Covers the whole screen, so any touch that gets past the advert would count as a click.
  buttonRect->Stretch();
  buttonRect->gameObject().AddComponent<engine::Image>();
  int clicks = 0;
  buttonRect->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([&] { ++clicks; });
  const Vec2 middle{540, 960};

  Mon::ShowRewardedVideo("gift", nullptr, nullptr);
  Step(1);
  auto hits = engine::EventSystem::RaycastAll(middle);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), ScreenAdOverlayView::kFullScreenName);
  EXPECT_EQ(hits.front().sortingOrder, engine::EventSystem::kTopSortingOrder);
  // The middle lies on the advert but away from its close control, so the touch is swallowed and
  // the advert stays open.
  Tap(middle);
  Step(3);
  EXPECT_EQ(clicks, 0);

  // Longer than the advert's 2 s, so the tap on the close control ends a watched advert.
  StepSeconds(2.5f);
  Tap(CentreOf(Part(ScreenAdOverlayView::kCloseName)));
  Step(3);
  EXPECT_EQ(engine::EventSystem::RaycastAll(middle).front().gameObject->name(), "GameButton")
      << "a closed advert lets the touches through again";
  Tap(middle);
  Step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenAdsTest, BannerPlaceholderSitsAtTheBottomCentreInItsColourAndHides) {
  Start(60);
  ASSERT_TRUE(Shown(ScreenAdOverlayView::kBannerName));
  auto* banner = Part(ScreenAdOverlayView::kBannerName);
  const engine::Rect r = banner->GetComponent<engine::RectTransform>()->screenRect();
  // The origin is at the bottom left, so y 0 is the lower edge, and 540 is half the screen's width
  // of 1080.
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  EXPECT_FLOAT_EQ(r.center().x, 540.0f);
  EXPECT_EQ(banner->GetComponent<engine::Image>()->color, engine::Color::White()) << "the provider's background";
  Mon::HideBanners();
  EXPECT_FALSE(Shown(ScreenAdOverlayView::kBannerName));
  Mon::ShowBanners();
  EXPECT_TRUE(Shown(ScreenAdOverlayView::kBannerName));
  Mon::DisableBanners();
  EXPECT_FALSE(Shown(ScreenAdOverlayView::kBannerName));
}

// The banner is 50 points high at the screen's density (160 dpi when the screen does not tell),
// so it always fits the 62-point strip the game keeps at the bottom; so does the white space,
// half an adaptive banner (at most 90 points).
TEST_F(ScreenAdsTest, BannerAndWhiteSpaceFollowTheDensityInsideTheGamesStrip) {
  // Sizes are in pixels. A dpi of 0 stands for a screen that does not tell its density.
  struct Case {
    Vec2 screen;
    float dpi, bannerHeight, bannerWidth, whiteSpace;
  };
  Start(60);
  // Each case a new screen size, so that the white space is measured again.
  for (const Case c : {Case{{540, 960}, 0, 50, 320, 42.1875f}, Case{{440, 953}, 160, 50, 320, 34.375f},
                       Case{{540, 960}, 96, 30, 192, 27}, Case{{1080, 2400}, 420, 131.25f, 840, 84.375f},
                       Case{{576, 1024}, 160, 50, 320, 45}, Case{{720, 1600}, 320, 100, 640, 56.25f}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.dpi << " dpi");
    // The density goes first, because the new screen size is what triggers the measuring of the
    // white space.
    engine::Screen::SetDpi(c.dpi);
    engine::EventSystem::SetScreenSize(c.screen);
    Mon::ShowBanners();
    Step(1);
    ASSERT_TRUE(Shown(ScreenAdOverlayView::kBannerName));
    const engine::Rect r = Part(ScreenAdOverlayView::kBannerName)->GetComponent<engine::RectTransform>()->screenRect();
    // 50 by 320 points scaled by dpi / 160: at 420 dpi the factor is 2.625, which gives 131.25 by
    // 840 pixels.
    EXPECT_NEAR(r.h, c.bannerHeight, 0.01f);
    EXPECT_NEAR(r.w, c.bannerWidth, 0.01f);
    // The strip in pixels, with the same fallback to 160 dpi: 162.75 at 420 dpi, and 62 when the
    // density is unknown.
    const float strip = (c.dpi > 0 ? c.dpi : 160) / 160 * 62;
    EXPECT_LT(r.h, strip);
    const float whiteSpace = BannerWhiteSpaceHandler::Instance()->whiteSpaceTransform->screenRect().h;
    // The adaptive banner keeps the 50 to 320 shape across the screen's width: 1080 pixels give
    // 168.75, and half of that is 84.375. At 96 dpi, 540 pixels are 900 points, so the 90-point
    // limit applies: 54 pixels, halved to 27.
    EXPECT_NEAR(whiteSpace, c.whiteSpace, 0.01f);
    EXPECT_LT(whiteSpace, strip);
  }
  // The density is shared state, so it is put back to unknown once the cases are done.
  engine::Screen::SetDpi(0);
}

TEST_F(ScreenAdsTest, MediumRectanglesStandAtTheirPositionCodeOnceFilled) {
  struct Case {
    int code;
    Vec2 corner;  // the screen corner or edge point the rectangle touches (bottom-left origin)
  };
  // Code 0 is the top left corner, 3 the centre and 8 the bottom right. The unknown code 42 falls
  // back to the centre and is logged.
  const Case cases[] = {{0, {0, 1920}}, {3, {540, 960}}, {8, {1080, 0}}, {42, {540, 960}}};
  Start(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    mediation().CreateMRec("mrec", c.code);
    mediation().ShowMRec("mrec");
    EXPECT_FALSE(Shown(ScreenAdOverlayView::kMRecName)) << "nothing to show before it has loaded";
    // The earlier ShowMRec is remembered: the rectangle appears once loaded, without a second
    // call.
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown(ScreenAdOverlayView::kMRecName));
    const engine::Rect r = Part(ScreenAdOverlayView::kMRecName)->GetComponent<engine::RectTransform>()->screenRect();
    // The anchor fraction of the rectangle that meets the screen point equals the point's own.
    const Vec2 anchor = c.corner / Vec2(1080, 1920);
    // For code 8 the anchor is (1, 0), so the right edge must be at 1080 and the bottom at 0; for
    // code 0 it is (0, 1), so the left edge is at 0 and the top at 1920.
    EXPECT_FLOAT_EQ(r.x + r.w * anchor.x, c.corner.x);
    EXPECT_FLOAT_EQ(r.y + r.h * anchor.y, c.corner.y);
    mediation().HideMRec("mrec");
    EXPECT_FALSE(Shown(ScreenAdOverlayView::kMRecName));
    // The next round reuses the same unit name and expects it to be unloaded at first, so this one
    // has to be removed.
    mediation().DestroyMRec("mrec");
  }
  EXPECT_TRUE(engine::Log::Contains("unknown position code 42"));
}

TEST_F(ScreenAdsTest, WithoutAFillNoPlaceholderAppears) {
  services.ads[platform::AdFormat::Banner].fillRate = 0.0f;
  // As many frames as in the test where the banner does appear, so its absence here is not just a
  // matter of waiting.
  Start(60);
  EXPECT_FALSE(Shown(ScreenAdOverlayView::kBannerName));
}

/// The fake provider's overlay: two buttons at fixed screen pixels, on any screen size.
class FakeOverlayTest : public sdktest::SdkTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(FakeOverlayTest, ButtonsAtTheirScreenPixelsEndTheFakeAdvert) {
  const Vec2 screen = GetParam();
  engine::EventSystem::SetScreenSize(screen);
  auto* go = engine::GameObject::Create("fake");
  auto* ads = go->AddComponent<AdManager>();
  auto* fake = go->AddComponent<FakeAdProvider>();
  ads->AddAdProvider(AdType::Interstitial, fake);
  ads->AddAdProvider(AdType::RewardedVideo, fake);
  ads->Initialize(false);
  int successes = 0;
  std::optional<std::string> failure;

  ads->ShowAd(
      AdType::Interstitial, "p", [&] { ++successes; }, [&](const AdError& e) { failure = e.ErrorMessage; });
  auto* canvas = engine::GameObject::Find(FakeAdOverlayView::CanvasName);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->transform().parent(), &go->transform());
  EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingOrder, FakeAdOverlayView::SortingOrder);
  // Success is probed 100 pixels from the left edge and Failure 100 from the right, both 200 above
  // the bottom: on a 540-pixel screen that is x 100 and x 440.
  auto hits = engine::EventSystem::RaycastAll({100, 200});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "Success");
  EXPECT_EQ(engine::EventSystem::RaycastAll({screen.x - 100, 200}).front().gameObject->name(), "Failure");
  Tap({100, 200});
  Step(2);
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(fake->overlayShown());
  // The canvas is removed, not just hidden, once a button ends the advert.
  EXPECT_EQ(engine::GameObject::Find(FakeAdOverlayView::CanvasName), nullptr);

  // No callbacks are given, so the failure arrives through the lambda passed with the
  // interstitial.
  ads->ShowAd(AdType::RewardedVideo, "chest", nullptr, nullptr);
  Tap({screen.x - 100, 200});
  Step(2);
  EXPECT_EQ(failure, "Rewarded Video closed without getting any rewards");
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(engine::GameObject::Find(FakeAdOverlayView::CanvasName), nullptr);
}

// The three screens share the 9:16 shape but run from 540 to 1440 pixels wide, so the fixed pixel
// positions are tried on a smaller and a larger screen than 1080.
INSTANTIATE_TEST_SUITE_P(Screens, FakeOverlayTest,
                         ::testing::Values(Vec2(1080, 1920), Vec2(540, 960), Vec2(1440, 2560)));

}  // namespace
