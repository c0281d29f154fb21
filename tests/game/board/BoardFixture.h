/*
 * Builds the game scene with its board for tests and drives it with scripted pointer input. SetUp
 * only registers the scene; Launch starts the game and steps until the scene's builder has filled
 * the board, so the helpers that read the board are usable only after it. Drag and Tap queue
 * pointer states in screen coordinates, which ScreenOf, TrashPoint and Nowhere supply, and then
 * step enough frames to consume them. Relaunch saves, restarts the world and launches again, to
 * show what survives.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/BoardBuild.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"
#include "tests/game/FakeAds.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game::testing {

/// The game scene with the board on the shipped map table, driven through scripted pointer input.
class BoardTest : public GameTest {
 protected:
  Board board;
  FakeAds ads;

  void SetUp() override {
    GameTest::SetUp();
    ads.Install();
    engine::SceneManager::Register("Dev", [this] {
      BoardDef def;
      def.turretManager = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
      engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
      board = BuildBoard(def);
    });
  }

  /// Starts the game and waits for the game scene, as at every launch.
  void Launch(double coins = 0) {
    // Emptied first, or the loop below would see the old levelLoader and not wait for the new
    // scene. The loop gives up after ten frames.
    board = {};
    StartGame();
    for (int i = 0; i < 10 && !board.levelLoader; ++i) Step();
    Step(2);
    // With 0 coins the loaded balance is left as it is.
    if (coins > 0) GameManager::Instance->SetCoins(coins);
  }
  void Relaunch() {
    // The first wait drains writes already under way; the second lets the one from SavePlayer
    // finish before the world is torn down.
    SaveSystem::WaitForSaves();
    if (GameManager::Instance) GameManager::Instance->SavePlayer();
    SaveSystem::WaitForSaves();
    world.Restart();
    // The qualified name runs this class's SetUp even when a derived fixture overrides it, so the
    // derived part is not repeated on a relaunch.
    BoardTest::SetUp();
    Launch();
  }

  Cell& CellAt(int i) { return *board.gridHelper->cells.at(static_cast<size_t>(i)); }
  Cell* CellNamed(const std::string& name) {
    for (Cell* c : board.gridHelper->cells)
      if (c->data.name == name) return c;
    return nullptr;
  }
  MergePlace& Slot(int i) { return *board.slots.at(static_cast<size_t>(i)); }

  static engine::Vec2 ScreenOf(const Cell& c) {
    const engine::Vec3 p = const_cast<Cell&>(c).transform().position();
    return engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y));
  }
  static engine::Vec2 ScreenOf(const MergePlace& s) { return s.GetScreePoint(); }
  engine::Vec2 TrashPoint() const {
    const engine::Rect r = board.trash->screenRect();
    return r.center();
  }
  /// Far from every cell, slot and control.
  static engine::Vec2 Nowhere() { return engine::Camera::main().WorldToScreenPoint(engine::Vec2(0.0f, 8.5f)); }

  /// Press at `from`, drag over `to` for a few frames, release there; then let the frame settle.
  void Drag(engine::Vec2 from, engine::Vec2 to, int dragFrames = 3) {
    engine::Input::QueuePointer(from, true);
    engine::Input::QueuePointer(to, true, dragFrames);
    engine::Input::QueuePointer(to, false);
    // One press, dragFrames of dragging and one release take dragFrames + 2 frames; the extra one
    // lets the result settle.
    Step(dragFrames + 3);
  }
  void Tap(engine::Vec2 at) {
    engine::Input::QueuePointer(at, true);
    engine::Input::QueuePointer(at, false);
    Step(3);
  }

  static std::vector<Turret*> Turrets() {
    std::vector<Turret*> out;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Turret"))
      if (auto* t = go->GetComponent<Turret>(); t && !go->destroying()) out.push_back(t);
    return out;
  }
  /// Opens the cell for the test (as a purchase would).
  static void Open(Cell& c) {
    // Saved as well as set, so the cell is meant to stay open through a Relaunch.
    c.data.isUnlocked = true;
    c.data.Save();
    c.SetVisual();
  }
  // skip counts down only on cells that pass the other tests, so 1 returns the second match. If
  // too few match, the first locked cell that is neither free nor destruct is opened, whatever
  // skip was; cell 0 is the last resort and may be occupied.
  Cell& OpenEmptyCell(int skip = 0) {
    for (Cell* c : board.gridHelper->cells)
      if (c->CanBeOccupied() && !c->data.IsDestruct() && skip-- == 0) return *c;
    for (Cell* c : board.gridHelper->cells)
      if (!c->data.isUnlocked && !c->data.isFree && !c->data.IsDestruct()) {
        Open(*c);
        return *c;
      }
    return CellAt(0);
  }
};

}  // namespace game::testing
