/*
 * Checks the two controls that give the player turrets: the one that sells them for coins and the
 * one that offers a random turret for an advert. StartWithButton wires the first by hand from bare
 * components, StartRandom adds the second on top, and the last test uses the functions that build
 * the complete controls. The fake adverts split an advert into showing it and then completing or
 * failing it, so the tests can check that a turret arrives only on completion. Tokens() before and
 * after tells whether one did.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/UpgradeButton.h"
#include "game/board/UpgradeButtonProgress.h"
#include "game/core/Utility.h"
#include "game/offers/AdManager.h"
#include "tests/game/FakeAds.h"
#include "tests/game/board/EconomyFixture.h"

namespace game::testing {
namespace {

template <class T>
T* Make(const char* name) {
  // Each component gets its own object, so a test can switch one control on or off without
  // touching the others.
  return engine::GameObject::Create(name)->AddComponent<T>();
}

class ButtonsTest : public EconomyTest {
 protected:
  FakeAds ads;
  UpgradeButton* up = nullptr;
  engine::Button* rewarded = nullptr;

  void SetUp() override {
    EconomyTest::SetUp();
    // The fake is installed before StartWithButton creates the AdManager, so the manager never
    // runs without it.
    ads.Install();
  }
  void StartWithButton(int slots = 4) {
    StartEconomy(slots);
    Make<AdManager>("AdManager");
    auto* progress = Make<UpgradeButtonProgress>("progress");
    progress->name = "gun_progress";
    up = engine::GameObject::Create("NewGun")->AddComponent<UpgradeButton>();
    up->upgradeName = Make<engine::Text>("name");
    up->upgradePrice = Make<engine::Text>("price");
    up->levelText = Make<engine::Text>("level");
    up->button = Make<engine::Button>("button");
    rewarded = Make<engine::Button>("rewarded");
    up->rewardedButton = rewarded;
    up->animator = Make<engine::Animator>("animator");
    up->progress = progress;
    tm->upgradeButton = up;
    Step();
  }
};

TEST_F(ButtonsTest, NewGunShowsNamePriceAndLevel) {
  StartWithButton();
  up->UpdateVisual("NEW GUN", "1.5K", 0);
  EXPECT_EQ(up->upgradeName->text(), "NEW GUN");
  EXPECT_EQ(up->upgradePrice->text(), "<size=70%>$<size=100%>1.5K");
  // Levels count from 0 inside and from 1 on screen.
  EXPECT_EQ(up->levelText->text(), "LEVEL 1");
  up->levelText = nullptr;  // a button without a level label
  up->UpdateVisual("NEW GUN", "10", 4);
  EXPECT_EQ(up->upgradePrice->text(), "<size=70%>$<size=100%>10");
}

TEST_F(ButtonsTest, NewGunTurnsGreyOrOffersTheAdvertWhenThePlayerCannotPay) {
  StartWithButton();
  struct Case {
    // The inputs of a row: enough coins, a free slot, an advert loaded, and the button's own ban
    // on adverts.
    bool canClick, canMerge, adReady, noRw;
    // The look expected for those inputs. The advert appears only when coins are short, a slot is
    // free, an advert is ready and noRw is off.
    bool mainOn, rewardedShown, grey, barFull;
  } cases[] = {
      {true, true, true, false, true, false, false, false},    // affordable: the main control
      {false, true, false, false, false, false, true, false},  // no advert: grey
      {false, true, true, false, false, true, true, false},    // the advert in its place
      {false, true, true, true, false, false, true, false},    // never the advert
      // No slot: never the advert (its path refuses a full bar) but the honest note, pressable.
      {false, false, true, false, true, false, false, true},
      {true, false, true, false, true, false, false, true},
  };
  for (const auto& c : cases) {
    ads.rewardedReady = c.adReady;
    up->noRw = c.noRw;
    up->UpdateClickability(c.canClick, c.canMerge);
    EXPECT_EQ(up->button->interactable, c.mainOn);
    EXPECT_EQ(rewarded->gameObject().activeSelf(), c.rewardedShown);
    EXPECT_EQ(up->barFull, c.barFull);
    // With a full bar the note takes the place of the price, so the price colour is not checked.
    if (!c.barFull) {
      EXPECT_EQ(up->upgradePrice->color.r == 0.5f, c.grey);
    }
    // The animator flag needs both coins and a slot, unlike interactable, which stays on with a
    // full bar so that a press can still be answered.
    EXPECT_EQ(up->animator->GetBool("Clickable"), c.canClick && c.canMerge);
  }
}

TEST_F(ButtonsTest, BuyingRefreshesTheButtonWithTheNextPrice) {
  StartWithButton();
  // The price is stored together with the turret count it belongs to. Using the current count
  // fixes it at 1500 for this purchase; buying raises the count, so GetPrice then gives the next
  // price.
  tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount, 1500};
  gm->SetCoins(1000);
  EXPECT_FALSE(up->button->interactable);
  gm->SetCoins(1500);
  EXPECT_TRUE(up->button->interactable);
  tm->OnTurretButtonClicked();
  EXPECT_EQ(up->upgradeName->text(), "NEW GUN");
  EXPECT_EQ(up->upgradePrice->text(),
            std::string(UpgradeButton::pricePrefix) + Utility::FormatBigNumbers(tm->GetPrice(), true));
  EXPECT_EQ(up->progress->current, 1);
  // The purchase used up all 1500 coins, so the next turret is out of reach.
  EXPECT_FALSE(up->button->interactable);
}

TEST_F(ButtonsTest, TheRewardedNewGunGivesATurretOnlyWhenTheAdvertPays) {
  StartWithButton();
  ads.rewardedReady = true;
  const int tokens = Tokens();
  rewarded->gameObject().SetActive(true);
  up->OnRewardedClicked();
  EXPECT_EQ(Tokens(), tokens);
  ads.FailRewarded();
  EXPECT_EQ(Tokens(), tokens);
  // A failed advert must not block the control: a second try still works and pays once.
  up->OnRewardedClicked();
  ads.CompleteRewarded();
  EXPECT_EQ(Tokens(), tokens + 1);
}

class RandomTurretButtonTest : public ButtonsTest {
 protected:
  RandomTurretButton* rb = nullptr;
  void StartRandom() {
    StartWithButton();
    rb = Make<RandomTurretButton>("Random");
    rb->levelText = Make<engine::Text>("lvl");
    rb->timerImage = Make<engine::Image>("timer");
    rb->button = Make<engine::Button>("rbutton");
    rb->turretManager = tm;
    Step();
  }
};

TEST_F(RandomTurretButtonTest, OfferIsHighlightedOnlyCloseToTheBestTurret) {
  StartRandom();
  struct Case {
    // The offer is highlighted when it is at most two levels below the best: 6 and 4 pass, 6 and 3
    // do not.
    int highest, offer;
    bool highlighted;
  } cases[] = {{6, 4, true}, {6, 3, false}, {9, 6, false}, {9, 7, true}, {5, 4, true}};
  for (const auto& c : cases) {
    tm->turretGoWrapped.maxTurretLevel = c.highest;
    rb->turretLevel = c.offer;
    rb->Reset(true);  // a stage change keeps the offer and re-evaluates the look
    EXPECT_EQ(rb->highlighted, c.highlighted) << c.highest << " " << c.offer;
  }
  // The last row offers level 4, shown as 5 because the label counts from 1.
  EXPECT_EQ(rb->levelText->text(), "LVL <size=150%>5");
}

TEST_F(RandomTurretButtonTest, OfferIsRedrawnOnItsTimerBelowTheBestLevelAndKeptPerStage) {
  StartRandom();
  tm->turretGoWrapped.maxTurretLevel = 8;
  for (int i = 0; i < 40; ++i) {
    // Putting the timer at its limit makes the next frame draw a new offer, without waiting the
    // real time. Each draw must differ from the one before, stay below the best level and restart
    // the timer.
    rb->timer = rb->waitTimeBeforeNextReward;
    const int before = rb->turretLevel;
    Step();
    EXPECT_LT(rb->turretLevel, 8);
    EXPECT_NE(rb->turretLevel, before);
    EXPECT_LT(rb->timer, 1.0f);
  }
  // Lets the timer move well away from zero, so that finding the same time again later proves it
  // was kept.
  StepSeconds(10);
  const int growthOffer = rb->turretLevel;
  const float growthTimer = rb->timer;
  loader->mapState = MapState::Destruct;
  rb->Reset(true);
  // Gives the destruct stage a different offer that is still in range, 0 to 7. Without this the
  // growth offer could seem restored when both stages simply shared one value.
  rb->turretLevel = (growthOffer + 1) % 8;
  loader->mapState = MapState::Growth;
  rb->Reset(true);
  EXPECT_EQ(rb->turretLevel, growthOffer);
  EXPECT_FLOAT_EQ(rb->timer, growthTimer);
}

TEST_F(RandomTurretButtonTest, TakingTheOfferNeedsAnAdvertAndAFreeSlotAndPaysOnSuccess) {
  StartRandom();
  tm->turretGoWrapped.maxTurretLevel = 5;
  rb->turretLevel = 3;
  const int tokens = Tokens();
  rb->OnButtonClicked();  // no advert ready
  EXPECT_TRUE(ads.rewardedShown.empty());
  ads.rewardedReady = true;
  rb->OnButtonClicked();
  ASSERT_EQ(ads.rewardedShown.size(), 1u);
  EXPECT_EQ(ads.rewardedShown[0], "random_turret_3");
  EXPECT_EQ(Tokens(), tokens);
  ads.CompleteRewarded();
  EXPECT_EQ(Tokens(), tokens + 1);
  // Slots fill in order, so the count from before the advert is the index of the slot the new
  // turret lands in.
  EXPECT_EQ(places[static_cast<size_t>(tokens)]->data.level, 3);
}

TEST_F(ButtonsTest, BuiltButtonsBuyAndFollowTheSlots) {
  StartEconomy(3);
  Make<AdManager>("AdManager");
  engine::RectTransform* hud = engine::CreateUIObject("Hud");
  hud->gameObject().AddComponent<engine::Canvas>();
  UpgradeButton* built = CreateUpgradeButton(hud);
  RandomTurretButton* random = CreateRandomTurretButton(hud);
  random->turretManager = tm;
  tm->upgradeButton = built;
  Step(2);
  tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount, 20};
  gm->SetCoins(25);
  EXPECT_TRUE(built->button->interactable);
  // Raised through onClick and not by calling the manager, so the wiring made by
  // CreateUpgradeButton is tested too. 25 - 20 leaves 5 coins, and the third turret fills the last
  // of the three slots.
  built->button->onClick.Raise();
  EXPECT_EQ(gm->Coins(), 5);
  EXPECT_EQ(built->upgradePrice->text(),
            std::string(UpgradeButton::pricePrefix) + Utility::FormatBigNumbers(tm->GetPrice(), true));
  EXPECT_EQ(Tokens(), 3);
  // No slot left: the button says so instead of offering an advert, and a tap only shakes it.
  EXPECT_TRUE(built->barFull);
  EXPECT_TRUE(built->barFullText->gameObject().activeSelf());
  EXPECT_FALSE(built->upgradePrice->gameObject().activeSelf());
  ads.rewardedReady = true;
  // No coins and a loaded advert would normally bring up the rewarded control; the full bar must
  // keep it hidden.
  gm->SetCoins(0);
  EXPECT_FALSE(built->rewardedButton->gameObject().activeSelf());
  const float rest = built->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x;
  gm->SetCoins(25);
  // The coins would pay for a turret, but without a slot nothing is charged. The button is off its
  // resting place after 0.1 s and back on it by 0.6 s.
  built->button->onClick.Raise();
  EXPECT_EQ(gm->Coins(), 25);
  StepSeconds(0.1f);
  EXPECT_NE(built->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x, rest);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(built->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x, rest);
  ads.rewardedReady = false;
  EXPECT_NE(built->progress->upgradeButton.get(), nullptr);

  ads.rewardedReady = true;
  AdManager::Instance->OnRewardedLoadEvent.Raise();
  EXPECT_TRUE(random->rwLoaded->activeSelf());
  EXPECT_FALSE(random->rwUnloaded->activeSelf());
  StepSeconds(15);
  // The tolerance covers the time already stepped above, about 0.6 s before these 15.
  EXPECT_NEAR(random->timerImage->fillAmount, 0.5f, 0.05f);
}

}  // namespace
}  // namespace game::testing
