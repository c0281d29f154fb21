// The play screen as the game scene builds it: what shows where on the phone shapes a player
// holds, what covers what, and what a kill of the process can lose.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/io/RunFigures.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/gears/CreatePoint.h"
#include "game/gears/GearManager.h"
#include "game/offers/PermaButtonHelper.h"
#include "game/offers/PopUp.h"
#include "game/assembly/GameScenes.h"
#include "game/progression/TutorialManager.h"
#include "engine/io/PreferenceStore.h"
#include "game/look/GameSounds.h"
#include "game/look/DragLift.h"
#include "game/look/Juice.h"
#include "game/board/TurretMover.h"
#include "engine/render/ShapeRenderer.h"
#include "game/turrets/Turret.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "engine/ui/Image.h"
#include "engine/audio/SoundDevice.h"
#include <cstdlib>
#include "engine/render/RenderSystem.h"
#include "game/balls/FieldPool.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

// Gives each test a fresh world booted into the real game scene. The tests look up the scene's own
// objects by name, tag or type, so they measure the layout that the scene code builds.
class PlayScreenTest : public ::testing::Test {
 protected:
  engine::testing::World world{testing::GameDef()};
  void SetUp() override {
    // A player past the tutorials: buying is not gated to its steps.
    engine::Preferences::SetInt(TutorialManager::kTurretOverKey, 1);
    engine::Preferences::SetInt(TutorialManager::kGearOverKey, 1);
    // Written before the first scene loads, so that objects starting up in it already find both
    // flags set.
    engine::Preferences::Save();
    GameScenes::Register();
    world.engine().LoadFirstScene(GameScenes::kBootScene);
    world.Step(4);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  }
  static Rect ScreenOf(engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->screenRect(); }
  // Drops z and projects the position through the main camera, giving pixels that can be compared
  // with the rectangles from ScreenOf.
  static Vec2 WorldOnScreen(const engine::Component& c) {
    const engine::Vec3 p = c.transform().position();
    return engine::Camera::main().WorldToScreenPoint(Vec2(p.x, p.y));
  }
  static engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }
};

// Two of the shapes are 9:16 and two are taller. In these comparisons a larger y is higher on the
// screen: trash.y + trash.h is the upper edge of the row of slots, and top.y the lower edge of the
// top bar.
TEST_F(PlayScreenTest, MouthsCellsAndBottomControlsShowOnEveryPhoneShape) {
  for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 1920), Vec2(440, 953), Vec2(720, 1600)}) {
    SCOPED_TRACE(::testing::PrintToString(screen.x) + "x" + ::testing::PrintToString(screen.y));
    engine::EventSystem::SetScreenSize(screen);
    // A frame has to pass after the size changes before the rectangles and the camera are read, or
    // they could still describe the previous shape.
    world.Step();
    const Rect top = ScreenOf(Named("TopBar"));
    auto* newGun = TurretManager::Instance->upgradeButton.get();
    const Rect gun = ScreenOf(&newGun->gameObject());
    const Rect trash = ScreenOf(engine::GameObject::FindGameObjectsWithTag("Trash").front());
    EXPECT_GE(gun.y, 0.0f);
    EXPECT_LE(trash.y + trash.h, top.y);
    // The pipe and both mouths stand below the top bar, with room to see them.
    const float pipeTop =
        engine::Camera::main().WorldToScreenPoint(Vec2(0, Named("Pipe")->transform().position().y + 0.45f)).y;
    EXPECT_LE(pipeTop, top.y + 1);
    auto* gears = engine::FindFirst<GearManager>();
    ASSERT_EQ(gears->createPoints.size(), 2u);
    for (CreatePoint* mouth : gears->createPoints) {
      const Vec2 at = WorldOnScreen(*mouth);
      EXPECT_LT(at.y, top.y - 10);
      EXPECT_GT(at.x, 0);
      EXPECT_LT(at.x, screen.x);
    }
    // Every growth cell lies between the row of slots and the top bar.
    const float ppu = engine::Camera::main().pixelsPerUnit();
    for (Cell* cell : engine::FindFirst<GridHelper>()->cells) {
      if (cell->data.IsDestruct()) continue;
      const Vec2 at = WorldOnScreen(*cell);
      // A cell reaches half a world unit from its centre, so at 50 pixels per unit the check
      // leaves 25 pixels on either side.
      EXPECT_GT(at.y - 0.5f * ppu, trash.y + trash.h) << cell->data.name;
      EXPECT_LT(at.y + 0.5f * ppu, top.y) << cell->data.name;
    }
  }
  // The size is set through a static call and not on this test's world, so it is put back for
  // whatever runs next.
  engine::EventSystem::SetScreenSize({540, 960});
}

TEST_F(PlayScreenTest, BillsShowOnlyUnderTheLowestCellsWhereverThePileReaches) {
  // Stands in for a real renderer and keeps the draw calls, so the test can inspect what would be
  // drawn without a window.
  engine::NullRenderer null;
  null.SetRecording(true);
  auto& render = world.engine().GetSystem<engine::RenderSystem>();
  render.SetRenderer(&null);
  // The lowest cells' foot on the screen (y down); a pile taller than its floor reaches past it.
  const float ppu = engine::Camera::main().pixelsPerUnit();
  float lowest = 0, lowestY = 1e9f;
  for (Cell* cell : engine::FindFirst<GridHelper>()->cells) {
    if (cell->data.IsDestruct()) continue;
    const Vec2 at = WorldOnScreen(*cell);
    lowest = std::max(lowest, at.y + 0.5f * ppu);
    lowestY = std::min(lowestY, cell->transform().position().y);
  }
  const float floorY = engine::GameObject::Find("MoneyHolder")->transform().position().y;
  for (int i = 0; i < 12; ++i)  // on the floor, and stacked up over the lowest row of cells
    SpawnPooled(PooleableObject::DollarBill,
                {-4.0f + 0.7f * static_cast<float>(i), i < 6 ? floorY + 0.3f : lowestY, 0});
  world.Step();
  int drawn = 0;
  for (const engine::DrawCall& c : null.calls()) {
    if (c.kind != engine::DrawKind::Sprite || c.text != "bill") continue;
    ++drawn;
    ASSERT_TRUE(c.clipped);
    EXPECT_GE(c.clip.y, lowest - 1);  // the clip starts under the cells
  }
  // Twelve bills were spawned, six near the floor and six at the height of the lowest cells. Six
  // calls mean that half produce no draw call at all, rather than being issued and then clipped
  // away.
  EXPECT_EQ(drawn, 6);
  // The render system holds a pointer to a local object, and the world outlives this function, so
  // the pointer is cleared before that object is destroyed.
  render.SetRenderer(nullptr);
}

TEST_F(PlayScreenTest, ThePermanentOfferButtonsStandBesideNewGunOverNoCell) {
  auto* column = engine::FindFirst<PermaButtonsPositionHelper>();
  ASSERT_NE(column, nullptr);
  // The row at its fullest: each boost as its button or its countdown (never both), and the
  // one-more gun.
  auto& b = column->permaButtons;
  ASSERT_EQ(b.size(), 5u);  // income, its countdown, fire, its countdown, one more gun
  // Strict comparisons let two rectangles share an edge: one spanning x 0 to 10 does not overlap
  // one that starts at 10.
  auto overlaps = [](const Rect& a, const Rect& c) {
    return a.x < c.x + c.w && c.x < a.x + a.w && a.y < c.y + c.h && c.y < a.y + a.h;
  };
  // The two low bits of shown pick the state of each boost: the remainder chooses income's button
  // or countdown, the quotient does the same for fire. A value of 2 gives income's button (b[0])
  // and fire's countdown (b[3]).
  for (int shown : {0, 1, 2, 3})
    for (Vec2 screen : {Vec2(540, 960), Vec2(440, 953), Vec2(720, 1600)}) {
      SCOPED_TRACE(::testing::PrintToString(shown) + " at " + ::testing::PrintToString(screen.x) + "x" +
                   ::testing::PrintToString(screen.y));
      b[0]->SetActive(shown % 2 == 0);
      b[1]->SetActive(shown % 2 == 1);
      b[2]->SetActive(shown / 2 == 0);
      b[3]->SetActive(shown / 2 == 1);
      b[4]->SetActive(true);
      engine::EventSystem::SetScreenSize(screen);
      world.Step(2);
      const Rect gun = ScreenOf(&TurretManager::Instance->upgradeButton->gameObject());
      const Rect trash = ScreenOf(engine::GameObject::FindGameObjectsWithTag("Trash").front());
      const float ppu = engine::Camera::main().pixelsPerUnit();
      std::vector<Rect> placed;
      for (const auto& button : b) {
        if (!button->activeSelf()) continue;
        const Rect r = ScreenOf(button.get());
        EXPECT_GE(r.x, 0.0f) << button->name();
        EXPECT_LE(r.x + r.w, screen.x) << button->name();
        EXPECT_FALSE(overlaps(r, gun)) << button->name();
        EXPECT_LE(r.y + r.h, trash.y) << button->name();  // under the row of slots
        // Each button is compared only with those placed before it, which covers every pair once.
        for (const Rect& other : placed) EXPECT_FALSE(overlaps(r, other)) << button->name();
        placed.push_back(r);
        // Destruct cells are not skipped here, unlike in the layout test above, so a button may
        // not cover those either.
        for (Cell* cell : engine::FindFirst<GridHelper>()->cells) {
          const Vec2 at = WorldOnScreen(*cell);
          const float half = 0.5f * 2.1f * ppu;  // a tile is 2.1 units across
          const Rect tile{at.x - half, at.y - half, 2 * half, 2 * half};
          EXPECT_FALSE(overlaps(r, tile)) << button->name() << " over " << cell->data.name;
        }
      }
      // One of each boost pair plus the extra gun. Without this count, the loop would pass even if
      // the buttons had stayed inactive and nothing had been measured.
      EXPECT_EQ(placed.size(), 3u);
    }
  engine::EventSystem::SetScreenSize({540, 960});
}

TEST_F(PlayScreenTest, TheOpenOptionsDrawerCoversTheOfferButtonsAndTheDeclineStaysInItsCard) {
  UIManager* ui = UIManager::Instance;
  engine::GameObject* clone = engine::FindFirst<GridHelper>()->clonerPermaButton.get();
  ASSERT_TRUE(clone);
  // Taken before the drawer opens, as the point where a press would otherwise land on the offer
  // button. The first hit there must then be the backdrop.
  const Vec2 at = ScreenOf(clone).center();
  ui->OnOptionsClicked();
  world.Step();
  auto hits = engine::EventSystem::RaycastAll(at);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "OptionsBackdrop");
  ui->OnOptionsClicked();

  // Default contents and empty callbacks are enough, since only the placing of the decline button
  // within the card is measured.
  ui->OpenPopup(
      PopUpInfo{}, [] {}, [] {});
  world.Step(60);  // popped in
  auto* popUp = engine::FindFirst<PopUp>();
  ASSERT_TRUE(popUp && popUp->noThanksButtonTmp && popUp->window);
  const Rect card = ScreenOf(popUp->window.get());
  const Rect decline = ScreenOf(&popUp->noThanksButtonTmp->gameObject());
  EXPECT_GE(decline.y, card.y);
  EXPECT_LE(decline.y + decline.h, card.y + card.h);
}

TEST_F(PlayScreenTest, OnlyANewPlayerIsToldToTapAndWhatToDo) {
  UIManager* ui = UIManager::Instance;
  ASSERT_TRUE(ui->firstRunHint);
  struct Case {
    int secondsPlayed;
    bool hint;
  };
  for (Case c : {Case{0, true}, Case{3600, false}}) {
    GameManager::Instance->totalSecondsPlayed = c.secondsPlayed;
    // Closing and reopening the panel makes it decide about the hint again from the new play time,
    // instead of keeping what it showed for the previous case.
    ui->ClosePanel(PanelNames::MainMenu);
    ui->OpenPanel(PanelNames::MainMenu, false);
    EXPECT_EQ(ui->firstRunHint->activeInHierarchy(), c.hint) << c.secondsPlayed;
  }
  // Wherever its lines stand, on every phone shape, they cover no cell's tile.
  GameManager::Instance->totalSecondsPlayed = 0;
  // The last case left an experienced player's time behind, which hides the hint, so the panel is
  // reopened for a new player before its lines are measured.
  ui->ClosePanel(PanelNames::MainMenu);
  ui->OpenPanel(PanelNames::MainMenu, false);
  for (Vec2 screen : {Vec2(540, 960), Vec2(440, 953), Vec2(720, 1600)}) {
    SCOPED_TRACE(::testing::PrintToString(screen.x) + "x" + ::testing::PrintToString(screen.y));
    engine::EventSystem::SetScreenSize(screen);
    world.Step(2);
    const float ppu = engine::Camera::main().pixelsPerUnit();
    for (const char* line : {"TapToPlay", "Hint"}) {
      engine::Transform* t = ui->firstRunHint->transform().Find(line);
      ASSERT_NE(t, nullptr) << line;
      const Rect r = ScreenOf(&t->gameObject());
      // A line collapsed to no height would slip past the tile check below almost anywhere, so a
      // readable height is required first.
      EXPECT_GT(r.h, 15.0f) << line;
      for (Cell* cell : engine::FindFirst<GridHelper>()->cells) {
        if (cell->data.IsDestruct()) continue;
        const Vec2 at = WorldOnScreen(*cell);
        const float half = 0.5f * 2.1f * ppu;  // a tile is 2.1 units across
        // Only heights are compared, which is stricter than an overlap test: a line must lie
        // wholly above or below each tile even if it is off to one side. At 50 pixels per unit a
        // tile centred at 400 spans 347.5 to 452.5, so with one pixel of tolerance the line must
        // start at 451.5 or higher, or end at 348.5 or lower.
        EXPECT_TRUE(at.y + half <= r.y + 1 || at.y - half >= r.y + r.h - 1) << line << " over " << cell->data.name;
      }
    }
  }
  engine::EventSystem::SetScreenSize({540, 960});
}

TEST_F(PlayScreenTest, AKilledProcessLosesAtMostTheLastMinute) {
  GameManager::Instance->SetCoins(1234);
  // One second past the minute, so a periodic save must have happened since the coins were set.
  // The test itself never asks for one.
  world.StepSeconds(61);
  // Saving may still be in progress at this point, so the file is read back only once pending
  // saves are done.
  SaveSystem::WaitForSaves();
  auto saved = SaveSystem::LoadPlayer();
  ASSERT_TRUE(saved);
  // At least, not exactly, because the field keeps running for that minute and may add coins.
  EXPECT_GE(saved->coins, 1234);
}

TEST_F(PlayScreenTest, ADraggedTurretFloatsAboveTheFingerAndSettlesWhenLetGo) {
  // A turret bought into a slot, picked up by a finger that stays on it.
  auto* area = engine::FindFirst<MergeArea>();
  ASSERT_TRUE(area);
  // Asked for before buying, while the slot is still free, so that it is the one the purchase
  // fills.
  MergePlace* slot = area->GetMergePlace();
  ASSERT_TRUE(slot);
  GameManager::Instance->SetCoins(1e6);
  world.Step();
  TurretManager::Instance->OnTurretButtonClicked();
  world.StepSeconds(1.0f);
  const Vec2 at = slot->GetScreePoint();
  engine::Input::QueuePointer(at, true);
  // The finger moves 120 pixels away and no release is queued, so the turret is still held when
  // the checks below run.
  engine::Input::QueuePointer(at + Vec2(0, 120), true, 6);
  world.Step(6);
  auto* lift = engine::FindFirst<DragLift>();
  auto* mover = engine::FindFirst<TurretMover>();
  ASSERT_TRUE(lift && mover);
  Turret* turret = lift->lifted();
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret, mover->originTurret.get());
  ASSERT_NE(turret->disc, nullptr);
  const engine::Vec3 up = turret->transform().position(), finger = mover->targetPosition;
  EXPECT_NEAR(up.y - finger.y, DragLift::kLift, 1e-3f);  // above where the mover holds it
  EXPECT_NEAR(up.x, finger.x, 1e-3f);
  // Dividing by kScale undoes the enlargement of a held turret. With a kScale of 1.2, a turret of
  // size 1 would measure 1.2 while its disc must stay at 1, or the range would look larger than it
  // is.
  const float scale = turret->transform().localScale().x / DragLift::kScale;
  EXPECT_NEAR(turret->disc->transform().lossyScale().x, scale, 1e-3f);  // the range shows true
  auto* shadow = Named("DragShadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->activeInHierarchy());
  EXPECT_NEAR(shadow->transform().position().y, finger.y, 0.1f);

  // The finger returns to the slot before letting go, since the place of the release decides where
  // the turret is dropped.
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);  // back into its slot
  world.Step(4);
  EXPECT_EQ(lift->lifted(), nullptr);
  EXPECT_FALSE(shadow->activeInHierarchy());
  EXPECT_EQ(slot->data.level >= 0, true);
}

TEST_F(PlayScreenTest, ABoughtTokenFliesFromTheButtonAndPopsIntoItsSlot) {
  auto* tm = TurretManager::Instance;
  auto* area = engine::FindFirst<MergeArea>();
  ASSERT_TRUE(area);
  MergePlace* target = area->GetMergePlace();
  ASSERT_TRUE(target && target->turretIcon);
  GameManager::Instance->SetCoins(1e6);
  world.Step();
  // The counter may already have moved while the scene loaded, so the purchase is judged by the
  // difference.
  const int pops = engine::RunFigures::Get(Juice::pops);
  tm->OnTurretButtonClicked();
  world.Step();
  EXPECT_EQ(engine::RunFigures::Get(Juice::pops), pops + 1);
  EXPECT_LT(target->turretIcon->transform().localScale().x, 0.5f) << "still on its way";
  world.StepSeconds(0.8f);
  // The size must end at exactly 1: a pop that stopped early or stayed overshot would leave the
  // icon permanently the wrong size.
  EXPECT_FLOAT_EQ(target->turretIcon->transform().localScale().x, 1.0f) << "landed and popped";
}

TEST_F(PlayScreenTest, PurchasesAndUnlocksSoundUntilTheSoundSwitchMutesThem) {
  // SDL reads this variable when audio is initialised, so it has to be set before the device
  // opens. The dummy driver lets the test run on machines without sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto device = engine::SoundDevice::Open(error);
  ASSERT_TRUE(device) << error;
  GameSounds::Synthesise(*device);
  for (const char* clip : {"tap", "buy", "merge", "unlock", "collect", "shot", "reward"})
    EXPECT_TRUE(device->HasClip(clip));
  auto* tm = TurretManager::Instance;
  GameManager::Instance->SetCoins(1e6);
  world.Step();
  const int before = device->plays();
  tm->OnTurretButtonClicked();
  world.Step(2);
  EXPECT_GT(device->plays(), before) << "a purchase is heard";

  UIManager::Instance->ToggleSound();
  world.Step(2);
  EXPECT_TRUE(device->muted());
  // Counted only after the switch has taken effect, so a sound made by switching is not mistaken
  // for one that got through the mute.
  const int muted = device->plays();
  world.StepSeconds(0.3f);
  tm->OnTurretButtonClicked();
  world.Step(2);
  EXPECT_EQ(device->plays(), muted);
  // Switching back checks the other direction too, and leaves sound on at the end.
  UIManager::Instance->ToggleSound();
  world.Step(2);
  EXPECT_FALSE(device->muted());
}

}  // namespace
}  // namespace game
