/*
 * Tests the row of slots where turret tokens wait to be merged, and the mystery boxes that appear
 * in free slots. Every test starts from emptied slots and fixed box timings. It then acts through
 * the turret manager, the slots themselves or simulated touches, and steps time to let boxes come
 * and go. A level of -1 marks an empty slot.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

class MergeAreaTest : public BoardTest {
 protected:
  // Launch has to come before any use of the slots, because it builds the board. The second loop
  // calls the pickup on slots already emptied by the first, so it must do no harm there.
  void SetUp() override {
    BoardTest::SetUp();
    Launch();
    // The starting pair of a fresh game makes way for each test's own tokens.
    for (MergePlace* p : board.slots)
      if (p->data.level >= 0) p->OnTurretPickedUp();
    // A spawn time of 60 s and a lifetime of 10 s; the waits in the tests below are worked out
    // from these two numbers.
    area().mysteryBoxTime = 60;
    for (MergePlace* p : board.slots) {
      p->mysteryBoxTime = 10;
      p->OnTurretPickedUp();  // start without the first-launch tokens
    }
  }
  MergeArea& area() { return *board.mergeArea; }
  int Boxes() {
    int n = 0;
    for (MergePlace* p : board.slots) n += p->isMysteryBox;
    return n;
  }
};

TEST_F(MergeAreaTest, TokensFillTheFirstFreeSlotAndShowTheirLevel) {
  auto* tm = TurretManager::Instance;
  tm->CreateTurret(0, false, TurretType::Default);
  tm->CreateTurret(3, false, TurretType::Default);
  EXPECT_EQ(Slot(0).data.level, 0);
  EXPECT_EQ(Slot(1).data.level, 3);
  // Levels count from 0 inside but from 1 on the label.
  EXPECT_EQ(Slot(0).lvlTxt->text(), "LVL <size=150%>1");
  EXPECT_TRUE(Slot(0).lvlTxt->gameObject().activeSelf());
  EXPECT_FALSE(Slot(2).lvlTxt->gameObject().activeSelf());
  const auto gos = area().GetTurretGOs();
  ASSERT_EQ(gos.size(), 2u);
  EXPECT_EQ(gos[1].level, 3);
  EXPECT_EQ(gos[1].id, "a");

  Slot(0).OnMergeTurret();
  EXPECT_EQ(Slot(0).data.level, 1);
  // Replaces the token of level 3. A digit turret shows its own text in place of the level label,
  // and only the leading sign is checked.
  Slot(1).OnCreateTurret(2, TurretType::DigitAddition);
  EXPECT_FALSE(Slot(1).lvlTxt->gameObject().activeSelf());
  EXPECT_TRUE(Slot(1).digiText->gameObject().activeSelf());
  EXPECT_EQ(Slot(1).digiText->text().substr(0, 1), "+");

  // More calls than there are free slots, so the surplus ones must be ignored.
  for (int i = 0; i < 10; ++i) tm->CreateTurret(0, false, TurretType::Default);
  EXPECT_FALSE(area().CanAddTurret());  // a full area takes no more
  // Callers get null from a full area and have to check for it.
  EXPECT_EQ(area().GetMergePlace(), nullptr);
}

TEST_F(MergeAreaTest, MysteryBoxesWaitForAHighLevelNoDragAndNoAdvert) {
  auto* tm = TurretManager::Instance;
  tm->turretGoWrapped.maxTurretLevel = 2;
  // The spawn time has passed, so from here on a box is overdue and only the conditions hold it
  // back.
  StepSeconds(61);
  EXPECT_EQ(Boxes(), 0);  // highest level 2 is not enough

  tm->turretGoWrapped.maxTurretLevel = 3;
  AdManager::Instance->isFullScreenAdShowing = true;
  Step(3);
  EXPECT_EQ(Boxes(), 0);
  AdManager::Instance->isFullScreenAdShowing = false;
  Slot(4).OnCreateTurret(3, TurretType::Default);  // releases recount the highest level from the board
  engine::Input::QueuePointer(ScreenOf(Slot(4)), true);
  engine::Input::QueuePointer(Nowhere(), true, 5);
  Step(6);
  // The token from slot 4 is now being dragged, which blocks the overdue box until the release
  // below.
  EXPECT_TRUE(TurretMover::isMoving);
  EXPECT_EQ(Boxes(), 0);
  engine::Input::QueuePointer(Nowhere(), false);
  Step();
  EXPECT_EQ(Boxes(), 1);
  EXPECT_TRUE(Slot(0).isMysteryBox);
  // A slot holding a box counts as taken and must not be offered to a new token.
  EXPECT_FALSE(area().CanAddTurret() && area().GetMergePlace() == &Slot(0));

  // Left alone for its lifetime it turns back into an empty slot.
  StepSeconds(10.1f);
  EXPECT_EQ(Boxes(), 0);
  EXPECT_EQ(Slot(0).data.level, -1);
  // The next comes no sooner than the spawn time plus 15 s after the last.
  StepSeconds(60 + 15 - 10.1f - 1);
  EXPECT_EQ(Boxes(), 0);
  StepSeconds(1.2f);
  EXPECT_EQ(Boxes(), 1);
}

TEST_F(MergeAreaTest, ABoxTouchedWithEveryOtherSlotFullGivesItsTurretInItsOwnSlot) {
  auto* tm = TurretManager::Instance;
  tm->turretGoWrapped.maxTurretLevel = 4;
  // Fills every slot but the first, so the box can only appear there and its turret has nowhere
  // else to go.
  for (size_t i = 1; i < board.slots.size(); ++i) Slot(static_cast<int>(i)).OnCreateTurret(0, TurretType::Default);
  StepSeconds(61);
  ASSERT_TRUE(Slot(0).isMysteryBox);
  EXPECT_FALSE(area().CanAddTurret());

  Tap(ScreenOf(Slot(0)));  // no advert ready: nothing
  EXPECT_TRUE(Slot(0).isMysteryBox);
  ads.rewardedReady = true;
  Tap(ScreenOf(Slot(0)));
  EXPECT_EQ(AdManager::Instance->currentReward.rewardId, "mystery_box");
  // The box stays until the advert has paid; opening it earlier would give up the slot for
  // nothing.
  EXPECT_TRUE(Slot(0).isMysteryBox);
  ads.CompleteRewarded();
  EXPECT_FALSE(Slot(0).isMysteryBox);
  // The level is not fixed, so only its range is checked: 0 up to the highest level reached, 4.
  EXPECT_GE(Slot(0).data.level, 0);
  EXPECT_LE(Slot(0).data.level, 4);
  EXPECT_FALSE(TurretMover::isMoving);
}

// Guards against a lifetime carried over between boxes. The first is taken after 6 of its 10 s; if
// the second inherited that time it would vanish after 4 s and fail the check at 9 s.
TEST_F(MergeAreaTest, ABoxLivesItsWholeLifetimeAfterAnEarlierBoxWasTaken) {
  TurretManager::Instance->turretGoWrapped.maxTurretLevel = 4;
  ads.rewardedReady = true;
  StepSeconds(61);
  ASSERT_TRUE(Slot(0).isMysteryBox);
  StepSeconds(6);
  Slot(0).ClickedAsMysteryBox();
  ads.CompleteRewarded();
  ASSERT_FALSE(Slot(0).isMysteryBox);
  Slot(0).OnTurretPickedUp();  // the player takes the token away
  // Steps single frames to stop right when the box appears, so the 9 s below count from its start.
  // The limit of 4800 frames ends the loop if none comes.
  for (int frame = 0; frame < 60 * 80 && !Slot(0).isMysteryBox; ++frame) Step();
  ASSERT_TRUE(Slot(0).isMysteryBox);
  StepSeconds(9);
  EXPECT_TRUE(Slot(0).isMysteryBox);
}

TEST_F(MergeAreaTest, SlotsComeBackPerStage) {
  Slot(0).OnCreateTurret(2, TurretType::Default);
  // The stage has to change before ResetArea, which loads the tokens of whichever stage is
  // current. The levels 2 and 5 differ, so a mix-up between stages would show.
  LevelLoader::Instance->mapState = MapState::Destruct;
  area().ResetArea();
  EXPECT_EQ(Slot(0).data.level, -1);  // the destruct stage keeps its own tokens
  Slot(0).OnCreateTurret(5, TurretType::Default);
  LevelLoader::Instance->mapState = MapState::Growth;
  area().ResetArea();
  EXPECT_EQ(Slot(0).data.level, 2);
}

}  // namespace
}  // namespace game::testing
