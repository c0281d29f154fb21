// The level-up bar, its screen and the offline offer as the game scene builds them, driven
// through pointer input like a player.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balls/BallDropperNew.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/offers/IdleIncome.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/offers/PopUp.h"
#include "game/progression/IncrementPopup.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/progression/PelkoProgressBar.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Every test boots a fresh world through the boot scene into the game scene, so the cards, bar and
// popups are those that the scenes build. Tests set progress by hand, queue pointer events and
// then step frames, because queued input and the bar's check take effect only as frames run.
class LevelUpScene : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  testing::FakeAds ads;
  void SetUp() override {
    ads.Install();
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
    ASSERT_NE(LevelUpProgressManager::Instance, nullptr);
  }
  void TearDown() override {
    // The pointer is null when boot failed, hence the test. The order counts: destroy the game
    // manager, run a frame so the destruction is carried out, then wait for saves in flight before
    // the world itself goes away.
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    world.Step();
    SaveSystem::WaitForSaves();
  }
  LevelUpProgressManager& manager() { return *LevelUpProgressManager::Instance; }
  UIManager& ui() { return *UIManager::Instance; }

  // The press and its release are queued together and handled during the three frames. The target
  // point is read once, before them, so an object that is still animating has to come to rest
  // first; tests wait 40 frames for the cards.
  void Tap(engine::GameObject& go) {
    const engine::Vec2 at = go.GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Input::QueuePointer(at, true);
    engine::Input::QueuePointer(at, false);
    world.Step(3);
  }
  std::vector<IncrementPopup*> Cards() { return engine::FindAll<IncrementPopup>(); }
  // Fills the bar past a known target and lets the check run.
  void FillBar() {
    // The screen opens only when the amount exceeds the target, so 51 against 50 is enough.
    // Setting the target here keeps the tests independent of the target that belongs to the
    // current level.
    manager().progress.targetAmount = 50;
    manager().UpdateProgress(51);
    world.Step(3);
  }
};

TEST_F(LevelUpScene, TheGameKeepsTheScreenAwake) {
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
}

TEST_F(LevelUpScene, IdleIncomeShowsOnTheBadgeOfTheSideItComesFrom) {
  auto badges = engine::FindAll<IdleIncome>();
  ASSERT_EQ(badges.size(), 2u);
  // The order in which the badges are found is not relied on; isRight decides which one is which.
  IdleIncome* left = badges[0]->isRight ? badges[1] : badges[0];
  IdleIncome* right = badges[0]->isRight ? badges[0] : badges[1];
  struct Case {
    int map, maxMap;
    double income;
    bool leftShows, rightShows;
  };
  // On map 2 with 2 the highest unlocked, the left badge shows the income. On map 1 with 3
  // unlocked, the right one does. With only map 0 unlocked, or with an income of 0, both stay
  // blank.
  const Case cases[] = {
      {0, 0, 50, false, false}, {2, 2, 50, true, false}, {1, 3, 50, false, true}, {2, 2, 0, false, false}};
  for (const Case& c : cases) {
    // Clearing both texts keeps an earlier row from passing for this one: the left badge's "+ $50"
    // from map 2 of 2 could otherwise still stand when the 1 of 3 row expects it blank.
    left->idleIncomeText->SetText("");
    right->idleIncomeText->SetText("");
    GameManager::Instance->map = c.map;
    GameManager::Instance->maxUnlockedMap = c.maxMap;
    // The texts are read straight after the raise with no frame between, so the badges have to
    // react inside the event call.
    EventManager::Instance->OnIdleIncome.Raise(c.income);
    EXPECT_EQ(left->idleIncomeText->text(), c.leftShows ? "+ $50" : "") << c.map << "/" << c.maxMap;
    EXPECT_EQ(right->idleIncomeText->text(), c.rightShows ? "+ $50" : "") << c.map << "/" << c.maxMap;
  }
  GameManager::Instance->map = GameManager::Instance->maxUnlockedMap = 0;
}

TEST_F(LevelUpScene, TheBarInTheTopBarFillsWithMoneyAndShowsLevelOne) {
  auto* bar = engine::FindFirst<PelkoProgressBar>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->levelText && bar->progressFill);
  EXPECT_EQ(bar->levelText->text(), "LVL 1");
  // It stands inside the top bar, clear of the money counter.
  const engine::Rect r = bar->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  // The rectangle measured is that of the coin text's parent, so the bar has to clear the whole
  // holder and not just the digits.
  const engine::Rect money =
      ui().coinText->transform().parent()->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_LT(r.x + r.w, money.x);
  EXPECT_LT(r.y, money.y + money.h);

  // The gains add up against a target of 100: 25 fills a quarter, 75 more makes exactly 100 and
  // leaves the screen shut, and 1 more makes 101 and opens it. The fill is read before any frame
  // runs.
  manager().progress.targetAmount = 100;
  manager().UpdateProgress(25);
  EXPECT_FLOAT_EQ(bar->progressFill->fillAmount, 0.25f) << "the bar follows the gain at once";
  manager().UpdateProgress(75);
  world.Step(3);
  EXPECT_FALSE(ui().isSkillOpen) << "an amount equal to the target does not open the screen";
  manager().UpdateProgress(1);
  world.Step(3);
  EXPECT_TRUE(ui().isSkillOpen) << "one more unit does";
}

TEST_F(LevelUpScene, TheFreePickRaisesTheUpgradeAndTheLevelAndEveryReaderSeesIt) {
  // The dropper's frequency falls as the upgrade rises, so the later check for a smaller value is
  // the check for an improvement.
  const double dropBefore = BallDropperNew::Instance->frequency();
  manager().progress.level = 0;
  FillBar();
  ASSERT_TRUE(ui().isSkillOpen);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "time stands still while the cards show";
  auto cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  world.Step(40);  // the cards pop in on real time
  // The plan's first entry offers drop speed first.
  IncrementPopup* drop = nullptr;
  // The card is looked up by its increment's id, so the test does not depend on where the card
  // stands in the row.
  for (auto* c : cards)
    if (c->currentIncrement && c->currentIncrement->id.str() == "DropSpeed") drop = c;
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->levelTmp->text(), "LVL 1");
  Tap(drop->gameObject());
  EXPECT_EQ(manager().dropSpeed.level, 1);
  EXPECT_EQ(manager().GetProgressLevel(), 1);
  // The surplus is not carried over: 51 gathered against a target of 50 leaves 0 after the pick,
  // not 1.
  EXPECT_EQ(manager().progress.amount, 0);
  EXPECT_LT(BallDropperNew::Instance->frequency(), dropBefore) << "the dropper reads the new value the same frame";
  EXPECT_TRUE(ui().incrementalContinue->activeSelf());
  EXPECT_TRUE(ui().isSkillOpen) << "the screen stays for a second pick";
  // After the free pick the advert icon shows on the two cards that were not chosen, since taking
  // one of them now costs an advert.
  for (auto* c : cards) EXPECT_EQ(c->rwIcon->activeSelf(), c != drop);

  // A second pick without an advert does nothing; with one, it raises only that upgrade.
  IncrementPopup* other = cards[0] == drop ? cards[1] : cards[0];
  const int otherLevel = other->currentIncrement->level;
  Tap(other->gameObject());
  EXPECT_TRUE(ui().isSkillOpen);
  EXPECT_EQ(other->currentIncrement->level, otherLevel);
  ads.rewardedReady = true;
  Tap(other->gameObject());
  // Exactly one advert also proves that the earlier tap, made while none was ready, did not
  // request one. The level is compared after CompleteRewarded, which stands for the player
  // watching to the end.
  ASSERT_EQ(ads.rewardedShown.size(), 1u);
  EXPECT_EQ(ads.rewardedShown[0], "rw_increment_" + other->currentIncrement->id.str());
  ads.CompleteRewarded();
  EXPECT_EQ(other->currentIncrement->level, otherLevel + 1);
  EXPECT_EQ(manager().GetProgressLevel(), 1) << "the rewarded pick does not level the bar";
  EXPECT_FALSE(ui().isSkillOpen);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelUpScene, ContinueClosesWithoutASecondPickAndTheBarShowsTheNextLevel) {
  FillBar();
  world.Step(40);
  Tap(Cards()[0]->gameObject());
  Tap(*ui().incrementalContinue);
  EXPECT_FALSE(ui().isSkillOpen);
  // The bar reads one above the stored level: the pick raises that level to 1, and the text
  // becomes "LVL 2".
  EXPECT_EQ(engine::FindFirst<PelkoProgressBar>()->levelText->text(), "LVL 2");
}

TEST_F(LevelUpScene, TheScreenWaitsForADragAndAPopupWaitsForTheDragToo) {
  // A finger holding a token from a slot is a drag in progress.
  TurretManager::Instance->CreateTurret(1, false, TurretType::Default);
  world.Step();
  MergePlace* slot = nullptr;
  // A level of 0 or more marks a slot that holds a token. The frame stepped before this search
  // lets the new turret arrive in its slot.
  for (MergePlace* s : engine::FindAll<MergePlace>())
    if (s->data.level >= 0) slot = s;
  ASSERT_NE(slot, nullptr);
  const engine::Vec2 field = slot->GetScreePoint();
  // Only the press is queued here. Its release comes much later in the test, so the finger stays
  // down and the drag lasts through everything between.
  engine::Input::QueuePointer(field, true, 20);
  world.Step(2);
  ASSERT_TRUE(TurretMover::isMoving);
  FillBar();
  EXPECT_FALSE(ui().isSkillOpen);
  ui().OpenPopup(
      PopUpInfo{}, [] {}, [] {}, "test", 0, -1, "No", std::nullopt, TurretType::Default, 0);
  world.Step(5);
  // A popup stops time once it shows, so a time scale other than 0 is the sign that it is still
  // held back.
  EXPECT_NE(engine::Time::timeScale(), 0.0f) << "the game scene holds the popup back while a turret is dragged";
  world.Step(15);
  EXPECT_NE(engine::Time::timeScale(), 0.0f) << "still held";
  engine::Input::QueuePointer(field, false);
  world.Step(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup shows once the drag ends";
  // Closing the popup removes the last obstacle. The bar has been over its target since FillBar,
  // so the screen opens without any further gain.
  ui().ClosePopup();
  world.Step(3);
  EXPECT_TRUE(ui().isSkillOpen) << "the bar's check comes once the popup has gone";
}

}  // namespace
}  // namespace game
