/*
 * Opens offers through UIManager::OpenPopup, advances frames and reads back the window's widgets,
 * the clock and the recorded events. Boot wires settings, services, interface and ad manager
 * together, so a test that wants other services changes `services` before calling it, or passes
 * the changed value to SetConfig again later. The callbacks of an offer raise three counters that
 * separate a tapped claim, a decline and a paid reward. An open offer stops game time, so the
 * tests step real time and compare the two clocks. Taps go through the input queue and hit the
 * rectangle a widget has at that moment, so a test lets the window finish growing first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/InterfaceBuild.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"
#include "game/offers/PopUp.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/game/GameFixture.h"
#include "tests/sdk/SdkFixture.h"

namespace game {
namespace {

using engine::Color;

// The interface with its offer window, the game's ad manager and a running SDK whose adverts
// load within a few frames.
class PopUpTest : public testing::GameTest {
 protected:
  // Starts from the fast test services; the claim tests change the fill rate and the watch outcome
  // here before Boot hands it over.
  platform::ServicesConfig services = sdktest::FastServices();
  UIManager* ui = nullptr;
  PopUp* popUp = nullptr;
  // `claimed` rises when the claim action runs, `paid` only from inside the Reward callback, so a
  // claim that earned nothing stays visible as 1 against 0.
  int paid = 0, declined = 0, claimed = 0;

  void SetUp() override {
    GameTest::SetUp();
    // Fixed before the interface is built, because Tap aims with screen rectangles.
    engine::EventSystem::SetScreenSize({1080, 1920});
  }

  // Kept out of SetUp so that a test can edit `services` first. The SDK settings and the services
  // are in place before the scene, the interface and the ad manager are made. A failed ASSERT in
  // here leaves Boot alone, and the calling test goes on.
  void Boot() {
    Zandor::Settings::SetInstance(sdktest::BaseSettings());
    platform::Services::SetConfig(services);
    engine::SceneManager::Register("Empty", [] {});
    world.engine().LoadFirstScene("Empty");
    ui = CreateUIManager();
    popUp = ui->popUpParent->GetComponentInChildren<PopUp>(true);
    ASSERT_NE(popUp, nullptr);
    engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    StartGame();
    Step(60);  // the game scene loads and the first adverts come in
  }

  // The three colours are different constants, so the opening test can tell whether each one
  // reached its own image.
  static PopUpInfo Info(const std::string& offer) {
    PopUpInfo info;
    info.iconSprite = "turret_icon";
    info.offerText = offer;
    info.claimText = "CLAIM";
    info.extraInfo = "<sprite=0> 1.5K";
    info.bg = UiStyle::kSurface;
    info.upperSide = UiStyle::kBlue;
    info.upperSideShadow = UiStyle::kInk;
    return info;
  }

  // An offer whose claim asks for a rewarded advert, as every offer of the game does.
  void Offer(const std::string& offer, const std::string& rewardId = "one_more_gun", int lvl = 2,
             TurretType type = TurretType::Default, float dmg = 0) {
    // `lvl` counts from zero: 2 is shown as "lvl 3". The claim action captures rewardId by value
    // because it runs long after this call has returned.
    ui->OpenPopup(
        Info(offer),
        [this, rewardId] {
          // Counted before the advert is requested, so the number rises even when no advert is
          // ready.
          ++claimed;
          AdManager::Instance->ShowRewardedVideo(Reward(rewardId, [this] { ++paid; }));
        },
        [this] { ++declined; }, rewardId, 0, lvl, "No thanks", Color::Hex(0xFF0000), type, dmg);
  }

  // Presses and releases the primary pointer over the middle of `go`, through the real input path.
  void Tap(const engine::GameObject& go) {
    // The rectangle is read at the moment of the tap, so a window still growing in would give a
    // smaller target. The press and the release are queued together, and four frames let both be
    // handled before the caller checks the result.
    engine::Rect r = go.GetComponent<engine::RectTransform>()->screenRect();
    engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input::QueuePointer(at, true, 2);
    engine::Input::QueuePointer(at, false);
    Step(4);
  }
  // The label itself is the target. It fades in late, so the test that taps it first waits three
  // seconds.
  void TapNoThanks() { Tap(popUp->noThanksButtonTmp->gameObject()); }

  // Adds one for each exact name match. Nothing here empties the list, so the count covers the
  // test so far.
  int Sent(const std::string& name) const {
    int n = 0;
    for (auto& e : sent) n += e.name == name;
    return n;
  }
  // Looks at the whole parent chain: a mark that is switched on under a hidden parent counts as
  // not shown.
  bool Shows(const engine::Ref<engine::GameObject>& go) const { return go->activeInHierarchy(); }
};

TEST_F(PopUpTest, OpeningShowsTheOfferAndAnimatesOnRealTimeWhileGameTimeStands) {
  Boot();
  // Taken before the offer opens and compared for exact equality at the end, so a single frame of
  // game time would fail the test.
  const double gameTime = engine::Time::time();
  // Level 2 becomes "lvl 3", and 2.5 with the addition type becomes "+2.5".
  Offer("One more gun!", "one_more_gun", 2, TurretType::DigitAddition, 2.5f);
  EXPECT_EQ(popUp->offerTmp->text(), "One more gun!");
  EXPECT_EQ(popUp->claimButtonTmp->text(), "CLAIM");
  EXPECT_EQ(popUp->claimButtonNoRwTmp->text(), "CLAIM");
  EXPECT_EQ(popUp->extraInfoTmp->text(), "<sprite=0> 1.5K");
  EXPECT_EQ(popUp->icon->sprite, "turret_icon");
  EXPECT_EQ(popUp->icon->color, Color::Hex(0xFF0000));
  EXPECT_EQ(popUp->background->color, UiStyle::kSurface);
  EXPECT_EQ(popUp->upperSide->color, UiStyle::kBlue);
  EXPECT_EQ(popUp->upperSideShadow->color, UiStyle::kInk);
  EXPECT_EQ(popUp->popUpLevel->text(), "lvl 3");
  EXPECT_EQ(popUp->digiTextTmp->text(), "+2.5");
  EXPECT_TRUE(Shows(popUp->levelBadge));
  EXPECT_TRUE(Shows(popUp->claimButtonRw));
  EXPECT_FALSE(Shows(popUp->claimButtonDefault));
  EXPECT_FALSE(Shows(popUp->multiplyReward));
  EXPECT_EQ(popUp->rewardId, "one_more_gun");
  EXPECT_TRUE(popUp->isRw);
  EXPECT_EQ(Sent("reward_popup_shown"), 1);
  EXPECT_TRUE(engine::Log::Contains("Turret type: DigitAddition"));
  EXPECT_TRUE(engine::Log::Contains("One more gun! pop up"));

  // The window grows in over half a second with an overshoot, and the way out shows only after
  // two seconds, all while game time stands still.
  auto scale = [&] { return popUp->window->transform().localScale().x; };
  auto noThanksAlpha = [&] { return popUp->noThanksButtonTmp->color.a; };
  // No frame has passed yet: opening itself sets the scale to zero, so the window never flashes at
  // full size.
  EXPECT_EQ(scale(), 0.0f);
  float peak = 0;
  // Thirty frames make the half second. The peak is tracked on each frame because the overshoot is
  // gone by the last one, where the scale is exactly 1.
  for (int i = 0; i < 30; ++i) {
    Step();
    peak = std::max(peak, scale());
  }
  EXPECT_GT(peak, 1.01f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  // Half a second has gone already, so this reaches about 1.9 s, just short of the fade. The next
  // 0.7 s ends near 2.6 s, when the label is fully white.
  StepSeconds(1.4f);
  EXPECT_EQ(noThanksAlpha(), 0.0f);
  StepSeconds(0.7f);
  EXPECT_EQ(popUp->noThanksButtonTmp->color, Color::White());
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// One window serves all the cases in turn, so each must also undo the one before: the multiplier
// mark of the first has to go in the second, and the digits of the third in the fourth.
TEST_F(PopUpTest, EachOpeningSetsItsOwnLevelDigitsAndMultiplierMark) {
  Boot();
  struct Case {
    std::string rewardId;
    int lvl;
    TurretType type;
    float dmg;
    bool levelShown;
    std::string level;
    bool digitsShown;
    std::string digits;
    bool multiply;
  };
  // Level -1 hides the badge, while 0 is a real level shown as "lvl 1". The damage of 9 on the two
  // destruct types must not appear, as digits belong to the addition and multiplication types.
  // Trailing zeros are dropped: 3 gives "x3", 0.75 gives "+0.75".
  const Case cases[] = {
      {"offline_income", -1, TurretType::Default, 0, false, "", false, "", true},
      {"one_more_gun", 0, TurretType::DigitMultiplication, 3, true, "lvl 1", true, "x3", false},
      {"one_more_gun", 6, TurretType::DigitAddition, 0.75f, true, "lvl 7", true, "+0.75", false},
      {"one_more_gun", 4, TurretType::DestructMissile, 9, true, "lvl 5", false, "", false},
      {"random_gear_2", 1, TurretType::DestructMiniGun, 9, true, "lvl 2", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rewardId + " " + std::to_string(c.lvl));
    Offer("Offer", c.rewardId, c.lvl, c.type, c.dmg);
    EXPECT_EQ(Shows(popUp->levelBadge), c.levelShown);
    if (c.levelShown) {
      EXPECT_EQ(popUp->popUpLevel->text(), c.level);
    }
    EXPECT_EQ(popUp->digiTextTmp->gameObject().activeInHierarchy(), c.digitsShown);
    if (c.digitsShown) {
      EXPECT_EQ(popUp->digiTextTmp->text(), c.digits);
    }
    EXPECT_EQ(Shows(popUp->multiplyReward), c.multiply);
    // Frees the slot within the call. Without it the next Offer would be declined and the window
    // would keep the old texts.
    popUp->OnNoThanksClick();
  }
  // Without a colour the icon is not tinted.
  ui->OpenPopup(
      Info("Plain"), [] {}, [] {});
  // The earlier offers tinted the icon red, so white shows that the tint is reset and not merely
  // left alone.
  EXPECT_EQ(popUp->icon->color, Color::White());
}

// The first two flags set up the advert service: whether a rewarded advert loads, and whether it
// is watched to the end. The last two are the expected payments and whether the window survives
// the tap.
struct ClaimCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool filled;
  bool watchedToEnd;
  int paid;
  bool staysOpen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class PopUpClaimTest : public PopUpTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PopUpClaimTest, ClaimPaysOnlyWhenTheRewardedAdvertSucceeds) {
  const ClaimCase& c = GetParam();
  // Has to come before Boot, which passes the services on and lets the first adverts load.
  services.ads[platform::AdFormat::Rewarded].fillRate = c.filled ? 1.0f : 0.0f;
  services.rewardedWatchedToEnd = c.watchedToEnd;
  Boot();

  Offer("Double income");
  // Outlasts the half-second growth, so the tap aims at the button in its final size.
  StepSeconds(0.6f);
  Tap(*popUp->claimButtonRw);
  EXPECT_EQ(claimed, 1) << "the claim runs even without an advert";
  EXPECT_EQ(Sent("reward_popup_claim_tapped"), 1);
  // Checked while the advert is still running: the window closes once an advert is ready to show,
  // not once it has paid. That is why "Failed" closes and still pays nothing.
  EXPECT_EQ(ui->isPopUpOpen, c.staysOpen);
  EXPECT_EQ(ui->popUpParent->activeSelf(), c.staysOpen);
  EXPECT_EQ(engine::Time::timeScale(), c.staysOpen ? 0.0f : 1.0f);
  StepSeconds(4);  // the advert runs its length and closes
  EXPECT_EQ(paid, c.paid);
  // An advert that fails or never loads must not count as a refusal.
  EXPECT_EQ(declined, 0);
}

// In "NotReady" nothing fills, so its watchedToEnd value has no effect.
INSTANTIATE_TEST_SUITE_P(Adverts, PopUpClaimTest,
                         ::testing::Values(ClaimCase{"Watched", true, true, 1, false},
                                           ClaimCase{"Failed", true, false, 0, false},
                                           ClaimCase{"NotReady", false, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, NoThanksRunsItsActionThenClosesAndGameTimeRunsAgain) {
  Boot();
  const double before = engine::Time::time();
  bool openWhileDeclining = false;
  ui->OpenPopup(
      Info("Fire rate"), [this] { ++claimed; },
      [this, &openWhileDeclining] {
        ++declined;
        openWhileDeclining = ui->isPopUpOpen;
      });
  StepSeconds(3);
  EXPECT_EQ(engine::Time::time(), before) << "game time stands still while the offer shows";
  TapNoThanks();
  EXPECT_EQ(declined, 1);
  EXPECT_TRUE(openWhileDeclining) << "the decline runs before the slot is freed";
  EXPECT_EQ(claimed, 0);
  EXPECT_EQ(Sent("reward_popup_no_thanks"), 1);
  EXPECT_FALSE(ui->isPopUpOpen);
  EXPECT_FALSE(ui->popUpParent->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  StepSeconds(1);
  // The tenth of a second below the full second absorbs frame rounding.
  EXPECT_GT(engine::Time::time(), before + 0.9);

  // The slot takes the next offer.
  Offer("Next");
  EXPECT_EQ(popUp->offerTmp->text(), "Next");
  EXPECT_TRUE(ui->isPopUpOpen);
}

TEST_F(PopUpTest, ASecondOfferIsDeclinedWhileOneShows) {
  Boot();
  Offer("First");
  int secondDeclined = 0, secondClaimed = 0;
  ui->OpenPopup(
      Info("Second"), [&] { ++secondClaimed; }, [&] { ++secondDeclined; }, "mystery_box", 0, 1, "No thanks",
      std::nullopt, TurretType::Default, 0);
  // No frame is stepped in between, so the decline runs inside OpenPopup itself.
  EXPECT_EQ(secondDeclined, 1);
  EXPECT_EQ(popUp->offerTmp->text(), "First") << "the window keeps the offer on screen";
  EXPECT_EQ(popUp->rewardId, "one_more_gun");
  EXPECT_EQ(Sent("reward_popup_shown"), 1);
  StepSeconds(0.6f);
  // The tap must still reach the first offer's claim action, not the refused one's.
  Tap(*popUp->claimButtonRw);
  EXPECT_EQ(claimed, 1);
  EXPECT_EQ(secondClaimed, 0);
  StepSeconds(3);
  EXPECT_EQ(paid, 1);
}

TEST_F(PopUpTest, AdvertMarkFollowsWhetherARewardedAdvertIsReady) {
  services.ads[platform::AdFormat::Rewarded].fillRate = 0.0f;
  Boot();
  Offer("Cell");
  EXPECT_FALSE(Shows(popUp->adImage));
  EXPECT_TRUE(Shows(popUp->loadingImage));

  // A claim while the window still grows in leaves it open and whole.
  Step(10);
  // Called directly, about a sixth of a second into the growth. No frame follows, so the call
  // itself must bring the scale to 1.
  popUp->OnClaimClick();
  EXPECT_TRUE(ui->isPopUpOpen);
  EXPECT_EQ(popUp->window->transform().localScale().x, 1.0f);
}

TEST_F(PopUpTest, AdvertMarkTurnsOnTheAdManagersBroadcast) {
  Boot();
  Offer("Cell");
  EXPECT_TRUE(Shows(popUp->adImage));
  EXPECT_FALSE(Shows(popUp->loadingImage));

  // The ready advert is used up and no other fills while the offer shows.
  services.ads[platform::AdFormat::Rewarded].fillRate = 0.0f;
  // The rate drops before the ready advert is spent, so the load that follows finds nothing.
  platform::Services::SetConfig(services);
  // Goes straight to the SDK, so neither the window nor its claim takes part; the mark has to
  // learn of the change from elsewhere.
  Zandor::ZandorSDK::Monetization::ShowRewardedVideo("elsewhere", nullptr, nullptr);
  // The open offer holds game time still, so the mark can change only if its refresh does not rely
  // on game time.
  StepSeconds(31);
  ASSERT_FALSE(AdManager::Instance->IsRewardedAvailable());
  EXPECT_FALSE(Shows(popUp->adImage));
  EXPECT_TRUE(Shows(popUp->loadingImage));
}

TEST_F(PopUpTest, TheWindowIsDrawnAboveTheShadeWhereItsButtonsAreHit) {
  // Lets the window open on a machine without a display. SDL reads these when it starts, so they
  // are set before Window::Open; the final 1 replaces a value already present.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string error;
  auto window = engine::Window::Open(engine::WindowDef{}, error);
  ASSERT_TRUE(window) << error;
  auto& render = world.engine().GetSystem<engine::RenderSystem>();
  render.SetRenderer(&window->renderer());
  Boot();
  PopUpInfo info = Info("One more gun!");
  info.extraInfo = "Free turret <sprite=0> 2.5K";
  ui->OpenPopup(
      info, [] {}, [] {}, "offline_income", 0, 4, "No thanks", std::nullopt, TurretType::DigitAddition, 2);
  StepSeconds(3);

  const auto path = world.dataDir() / "popup.png";
  bool ok = false;
  // The picture is taken during the next frame, hence the Step. `ok` stays false if the callback
  // never arrives.
  render.RequestScreenshot(path, [&](bool done) { ok = done; });
  Step();
  // The window is a local and is destroyed before the fixture's world, so the render system must
  // let go of the renderer first.
  render.SetRenderer(nullptr);
  ASSERT_TRUE(ok);
  auto shot = engine::PixelImage::Load(path);
  ASSERT_TRUE(shot);
  auto pixelAt = [&](const engine::GameObject& go) {
    engine::Rect r = go.GetComponent<engine::RectTransform>()->screenRect();
    // Samples four fifths of the way across, away from a centred label. Screen y grows upwards and
    // image rows grow downwards: with a height of 1920 a centre at y 500 is row 1420.
    return shot->At(static_cast<int>(r.x + r.w * 0.8f), shot->height - static_cast<int>(r.y + r.h / 2));
  };
  // Allows about 7 steps of 255 per channel and ignores alpha.
  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
  };
  EXPECT_TRUE(near(pixelAt(*popUp->claimButtonRw), UiStyle::kPurple));
  EXPECT_TRUE(near(pixelAt(popUp->background->gameObject()), UiStyle::kSurface));
  // A point by the left edge at half height, outside the window. The three channels may add up to
  // at most 3, so below 0.5 is very dark.
  const Color corner = shot->At(2, shot->height / 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the game lies under the dark shade";
}

}  // namespace
}  // namespace game
