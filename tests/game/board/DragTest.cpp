/*
 * Plays drags on the board through pointer input and checks where turrets and tokens end up. A
 * token sits in a slot and a turret stands on a cell; a test puts them there, drags one onto
 * another, and reads the slot and cell records along with the turret objects. Releases over cells,
 * slots, the trash and empty space are covered, as are drags blocked by a popup or an advert. The
 * later tests cover a level without cells and a cell that has lost its turret object.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/board/MergeTextController.h"
#include "game/core/UIManager.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

constexpr int kMaxLevel = 19;  // the shipped stat table has 20 levels

class DragTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Launch();
  }
  void Token(int slot, int level, TurretType type = TurretType::Default) { Slot(slot).OnCreateTurret(level, type); }
  /// A turret of `level` standing on an open cell, placed by dragging a token there.
  Cell& Placed(int level, int skip = 0) {
    Cell& cell = OpenEmptyCell(skip);
    // Slot 4 is used up by this helper, so tests that call it keep their own tokens in lower
    // slots.
    Token(4, level);
    Drag(ScreenOf(Slot(4)), ScreenOf(cell));
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // a reference.
    EXPECT_TRUE(cell.data.isOccupied);
    return cell;
  }
  /// Presses at `from` and holds over `to` without releasing.
  void Hold(engine::Vec2 from, engine::Vec2 to) {
    // Four steps play the press and the three frames over the target. The pointer has not been
    // released yet, so a Release must follow to end the drag.
    engine::Input::QueuePointer(from, true);
    engine::Input::QueuePointer(to, true, 3);
    Step(4);
  }
  void Release(engine::Vec2 at) {
    engine::Input::QueuePointer(at, false);
    Step(3);
  }
  // A hidden indicator reads as empty text, which is how the table below states that no label is
  // expected.
  std::string LabelText() { return board.label->mergeIndicatorActive ? board.label->indicatorText->text() : ""; }
};

TEST_F(DragTest, PlaceMergeSwapAndTrashSurviveARestart) {
  Cell& a = OpenEmptyCell(0);
  Cell& b = OpenEmptyCell(1);
  // Copied because Relaunch replaces the cells, after which `a` and `b` no longer refer to
  // anything valid.
  const std::string aName = a.data.name, bName = b.data.name;
  Token(0, 0);
  Token(1, 0);
  Token(2, 3);

  Drag(ScreenOf(Slot(0)), ScreenOf(a));  // place
  EXPECT_TRUE(a.data.isOccupied);
  // -1 marks an empty slot; 0 is a real level, as the tokens above show.
  EXPECT_EQ(Slot(0).data.level, -1);
  ASSERT_EQ(Turrets().size(), 1u);
  EXPECT_FALSE(Turrets()[0]->gameObject().layer() == engine::Layers::NameToLayer("Default"));

  Drag(ScreenOf(Slot(1)), ScreenOf(a));  // merge two level-0 turrets
  // Gives the merge time to finish before the result is read: two turrets of level 0 make one of
  // level 1.
  StepSeconds(0.6f);
  EXPECT_EQ(a.data.occupiedTurretLevel, 1);
  ASSERT_EQ(Turrets().size(), 1u);
  EXPECT_EQ(Turrets()[0]->turretData.level, 1);
  EXPECT_EQ(TurretManager::Instance->GetHighest(), 3);  // the level-3 token counts

  Drag(ScreenOf(Slot(2)), ScreenOf(a));  // a token onto a different turret swaps them
  EXPECT_EQ(a.data.occupiedTurretLevel, 3);
  // The level-1 turret from the cell went back to the slot as a token.
  EXPECT_EQ(Slot(2).data.level, 1);
  ASSERT_EQ(Turrets().size(), 1u);

  Drag(ScreenOf(a), ScreenOf(b));  // move to another cell
  EXPECT_FALSE(a.data.isOccupied);
  EXPECT_TRUE(b.data.isOccupied);

  Token(0, 5);
  Drag(ScreenOf(Slot(0)), ScreenOf(a));
  Drag(ScreenOf(a), TrashPoint());  // thrown away, its cell left free
  EXPECT_FALSE(a.data.isOccupied);
  // The one left is the level-3 turret on `b`.
  ASSERT_EQ(Turrets().size(), 1u);

  Relaunch();
  Cell* a2 = CellNamed(aName);
  Cell* b2 = CellNamed(bName);
  ASSERT_TRUE(a2 && b2);
  EXPECT_TRUE(a2->data.isUnlocked);
  EXPECT_FALSE(a2->data.isOccupied);
  EXPECT_TRUE(b2->data.isOccupied);
  EXPECT_EQ(b2->data.occupiedTurretLevel, 3);
  ASSERT_EQ(Turrets().size(), 1u);
  EXPECT_EQ(Turrets()[0]->turretData.level, 3);
  EXPECT_EQ(Slot(2).data.level, 1);
  EXPECT_EQ(Slot(0).data.level, -1);
}

TEST_F(DragTest, TheLabelNamesWhatAReleaseWouldDo) {
  struct Case {
    const char* what;
    int dragged, other;
    bool fromCell, ontoSlot;
    const char* label;
  };
  // Equal levels merge unless they are already at the maximum. Different levels swap when at least
  // one side is on a cell; two different tokens do nothing and get no label.
  const Case cases[] = {
      {"equal tokens", 2, 2, false, true, "MERGE"},
      {"equal turret on a cell", 2, 2, false, false, "MERGE"},
      {"different turret on a cell", 2, 4, false, false, "SWAP"},
      {"token onto a different token", 2, 4, false, true, ""},
      {"field turret onto a different token", 2, 4, true, true, "SWAP"},
      {"maximum level onto its equal", kMaxLevel, kMaxLevel, false, false, "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Vec2 from, to;
    Cell* target = nullptr;
    if (c.ontoSlot) {
      Token(1, c.other);
      to = ScreenOf(Slot(1));
    } else {
      target = &Placed(c.other, 0);
      to = ScreenOf(*target);
    }
    Cell* source = nullptr;
    if (c.fromCell) {
      source = &Placed(c.dragged, 1);
      from = ScreenOf(*source);
    } else {
      Token(0, c.dragged);
      from = ScreenOf(Slot(0));
    }
    Hold(from, to);
    EXPECT_TRUE(TurretMover::isMoving);
    EXPECT_EQ(LabelText(), c.label);
    // The discs show on each turret while something is dragged, not only on the one being moved,
    // and are hidden again after the release.
    for (Turret* t : Turrets()) EXPECT_TRUE(t->disc->gameObject().activeSelf());
    Release(to);
    EXPECT_FALSE(TurretMover::isMoving);
    EXPECT_FALSE(board.label->mergeIndicatorActive);
    for (Turret* t : Turrets()) EXPECT_FALSE(t->disc->gameObject().activeSelf());
    if (std::string(c.label) == "MAX") {
      ASSERT_TRUE(target);
      EXPECT_EQ(Slot(0).data.level, kMaxLevel);  // put back
      EXPECT_EQ(target->data.occupiedTurretLevel, kMaxLevel);
    }
    if (std::string(c.label).empty()) {
      // No label means that the release changes nothing: both tokens keep their levels.
      EXPECT_EQ(Slot(0).data.level, c.dragged);
      EXPECT_EQ(Slot(1).data.level, c.other);
    }
    if (c.fromCell && c.ontoSlot) {
      EXPECT_EQ(Slot(1).data.level, c.dragged);
      EXPECT_EQ(source->data.occupiedTurretLevel, c.other);
    }
    // Clear the board for the next case.
    for (Cell* cell : board.gridHelper->cells)
      if (cell->data.isOccupied) {
        cell->RemoveTurret();
        cell->Release();
      }
    // Slots are emptied too, or a level left from one case would take part in the next.
    for (MergePlace* p : board.slots) p->OnTurretPickedUp();
    Step(2);
  }
}

TEST_F(DragTest, DropsOutsideEveryTargetPutTheTurretBack) {
  Token(0, 2);
  Drag(ScreenOf(Slot(0)), Nowhere());
  EXPECT_EQ(Slot(0).data.level, 2);
  // The dragged token leaves no turret object behind on the board.
  EXPECT_TRUE(Turrets().empty());

  Cell& cell = Placed(1);
  Drag(ScreenOf(cell), Nowhere());
  EXPECT_TRUE(cell.data.isOccupied);
  ASSERT_EQ(Turrets().size(), 1u);
  const engine::Vec3 p = Turrets()[0]->transform().position();
  EXPECT_NEAR(p.x, cell.transform().position().x, 1e-4);
  // Shooting has to be back on once the turret stands in its cell again.
  EXPECT_TRUE(Turrets()[0]->canShoot);

  Tap(ScreenOf(cell));  // a quick tap lifts and puts back
  EXPECT_TRUE(cell.data.isOccupied);
  EXPECT_EQ(Turrets().size(), 1u);

  // A token dropped on the trash is thrown away too, paying nothing.
  const double coins = GameManager::Instance->Coins();
  Drag(ScreenOf(Slot(0)), TrashPoint());
  EXPECT_EQ(Slot(0).data.level, -1);
  EXPECT_EQ(Turrets().size(), 1u);
  EXPECT_EQ(GameManager::Instance->Coins(), coins);
}

TEST_F(DragTest, APressDuringAPopupOrAnAdvertDoesNothing) {
  auto* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
  Step();
  Token(0, 1);
  Cell& cell = OpenEmptyCell();
  // One blocker is on at a time, so each is shown to be enough by itself.
  for (int blocker = 0; blocker < 2; ++blocker) {
    SCOPED_TRACE(blocker == 0 ? "popup" : "advert");
    ui->isPopUpOpen = blocker == 0;
    AdManager::Instance->isFullScreenAdShowing = blocker == 1;
    Drag(ScreenOf(Slot(0)), ScreenOf(cell));
    EXPECT_FALSE(TurretMover::isMoving);
    EXPECT_EQ(Slot(0).data.level, 1);
    EXPECT_FALSE(cell.data.isOccupied);
    EXPECT_TRUE(Turrets().empty());
  }
  ui->isPopUpOpen = false;
  AdManager::Instance->isFullScreenAdShowing = false;
  // The same drag succeeds once both flags are off, which proves that the flags stopped it and not
  // a missed position.
  Drag(ScreenOf(Slot(0)), ScreenOf(cell));
  EXPECT_TRUE(cell.data.isOccupied);
}

TEST_F(DragTest, ADragInterruptedByAPopupGoesBackWhenReleasedMeanwhile) {
  auto* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
  Cell& cell = Placed(2);
  Hold(ScreenOf(cell), Nowhere());
  EXPECT_FALSE(cell.data.isOccupied);  // free during the drag
  ui->isPopUpOpen = true;
  // The release arrives while the popup is open. The drag must not stay pending, or the turret
  // would belong to no cell and be lost.
  Release(Nowhere());
  ui->isPopUpOpen = false;
  Step(2);
  EXPECT_TRUE(cell.data.isOccupied);
  EXPECT_FALSE(TurretMover::isMoving);
}

TEST_F(DragTest, TouchingALockedCellBuysIt) {
  Cell* locked = nullptr;
  for (Cell* c : board.gridHelper->cells)
    if (!c->data.isUnlocked && !c->data.isFree && !c->data.IsDestruct()) locked = c;
  ASSERT_TRUE(locked);
  // Exactly the price, so the purchase must accept an equal balance and leave 0.
  GameManager::Instance->SetCoins(board.gridHelper->GetPrice());
  Tap(ScreenOf(*locked));
  EXPECT_TRUE(locked->data.isUnlocked);
  EXPECT_EQ(GameManager::Instance->Coins(), 0);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(DragTest, InFreeModeADropOutsideTheRectangleLandsOnItsEdgeAndEqualsMerge) {
  // Without cells the level is in free mode, where turrets stand at any point instead of in a
  // cell.
  LevelLoader::Instance->levels.levels[0].cells.clear();
  ASSERT_TRUE(LevelLoader::Instance->levelHasNoCells());
  auto* tm = TurretManager::Instance;
  Turret* a = tm->CreateTurret(1, {0, 0, 0}, TurretType::Default)->gameObject().GetComponent<Turret>();
  Turret* b = tm->CreateTurret(1, {3, 2, 0}, TurretType::Default)->gameObject().GetComponent<Turret>();
  Step();
  auto screen = [](float x, float y) { return engine::Camera::main().WorldToScreenPoint(engine::Vec2(x, y)); };
  Drag(screen(0, 0), screen(0, 7.5f));
  // The drop at y = 7.5 is pulled back to the edge at y = 5, which is also where the next drag has
  // to pick the turret up.
  EXPECT_NEAR(a->transform().position().y, 5.0f, 1e-4);
  EXPECT_TRUE(a->canShoot);

  Drag(screen(0, 5), screen(3, 2));
  StepSeconds(0.6f);
  // The turret that was dropped on survives with its level raised. `a` is used up by the merge and
  // must not be read from here on.
  EXPECT_EQ(b->turretData.level, 2);
  EXPECT_EQ(Turrets().size(), 1u);

  Token(0, 2);  // a token over an equal free turret merges into it too
  Drag(ScreenOf(Slot(0)), screen(3, 2));
  StepSeconds(0.6f);
  EXPECT_EQ(b->turretData.level, 3);
  EXPECT_EQ(Slot(0).data.level, -1);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(DragTest, ACellWhoseTurretObjectIsGoneHasNothingToLift) {
  Cell& cell = Placed(2);
  board.gridHelper->ResetCells();  // turret objects go, records stay
  Step();
  // The record still says occupied, so OpenEmptyCell returns a different cell as the target.
  Drag(ScreenOf(cell), ScreenOf(OpenEmptyCell(0)));
  EXPECT_TRUE(cell.data.isOccupied);
  // The failed lift must leave the record alone, as it is what still tells which turret belongs
  // there.
  EXPECT_EQ(cell.data.occupiedTurretLevel, 2);
  EXPECT_TRUE(Turrets().empty());
  EXPECT_FALSE(TurretMover::isMoving);
}

}  // namespace
}  // namespace game::testing
