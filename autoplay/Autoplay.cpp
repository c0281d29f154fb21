#include "autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/io/RunStats.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/MergeTextController.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/board/UpgradeButton.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/offers/PermaButtonHelper.h"
#include "game/offers/PopUp.h"
#include "game/progression/LevelLoader.h"
#include "autoplay/AutoplayStages.h"
#include "autoplay/AutoplayLevelUp.h"
#include "game/progression/TutorialManager.h"
#include "autoplay/AutoplayFeedback.h"
#include "autoplay/AutoplayGears.h"
#include "game/assembly/GameScenes.h"
#include "game/look/Juice.h"
#include "platform/LocalMediationSdk.h"
#include "platform/Services.h"

namespace autoplay {
// The bot reads and drives the game's own types throughout.
using namespace game;

const engine::RunFigure Autoplay::turretsBought{"turretsBought"};
const engine::RunFigure Autoplay::cellsUnlocked{"cellsUnlocked"};
const engine::RunFigure Autoplay::merges{"mergeDrags"};
const engine::RunFigure Autoplay::minimumCoins{"minimumCoins", engine::RunFigure::Kind::Amount,
                                               std::numeric_limits<double>::infinity()};
const engine::RunFigure Autoplay::advertsClosedOnScreen{"advertsClosedOnScreen"};
const engine::RunFigure Autoplay::offersDeclined{"offersDeclined"};
std::filesystem::path Autoplay::shotFolder;
bool Autoplay::noAds = false;

// The photograph folder and the player of this run.
static engine::StaticReset resetAutoplay([] {
  Autoplay::shotFolder.clear();
  Autoplay::noAds = false;
});

namespace {

constexpr int kDragFrames = 6;

engine::Vec2 ScreenOf(engine::Component& c) {
  const engine::Vec3 p = c.transform().position();
  return engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y));
}

bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy() && !go->destroying(); }

// The centre of a shown interface element, or nothing.
bool CentreOf(engine::GameObject* go, engine::Vec2& at) {
  if (!Shown(go)) return false;
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  at = rt->screenRect().center();
  return true;
}

bool AdvertReady() { return Autoplay::WatchesAdvert(); }

bool DestructStage() { return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct; }

// The bot thinks every few frames: its lists are filled into buffers kept from think to think,
// so that thinking allocates nothing. A list holds until the next call of its function.

// The cells of the stage in view.
const std::vector<Cell*>& Cells() {
  thread_local std::vector<Cell*> out;
  out.clear();
  if (auto* grid = engine::FindFirst<GridHelper>())
    for (Cell* c : grid->cells)
      if (c && c->data.IsDestruct() == DestructStage()) out.push_back(c);
  return out;
}

// The board's own list (the only merge places there are, in creation order) rather than a scan
// of every object on each think.
const std::vector<MergePlace*>& Slots() {
  thread_local std::vector<MergePlace*> out;
  MergeArea* area = TurretManager::Instance ? TurretManager::Instance->mergeArea.get() : nullptr;
  if (!area) return out = engine::FindAll<MergePlace>();
  out.clear();
  for (MergePlace* p : area->mergePlaces)
    if (p && p->gameObject().activeInHierarchy() && !p->gameObject().destroying()) out.push_back(p);
  return out;
}

bool HoldsTurret(const Cell& c) { return c.data.isUnlocked && c.data.isOccupied && c.occupyingTurret; }

}  // namespace

void Autoplay::Begin() {
  engine::GameObject* go = engine::GameObject::Create("Autoplay");
  engine::KeepAcrossScenes(go);
  go->AddComponent<Autoplay>();
  using engine::RunStats;
  RunStats::Register(turretsBought);
  RunStats::Register(cellsUnlocked);
  RunStats::Register(merges);
  RunStats::Register(advertsClosedOnScreen);
  RunStats::Register("autoplayNoAds", [] { return RunStats::Value(noAds); });
  RunStats::Register(offersDeclined);
  RunStats::Register(AutoplayFeedback::reportsSent);
  RunStats::Register("minimumCoins", [] {
    const double coins = engine::RunFigures::Get(minimumCoins);
    return RunStats::Value(std::isfinite(coins) ? coins : 0.0);
  });
}

bool Autoplay::WatchesAdvert() { return !noAds && AdManager::Instance && AdManager::Instance->IsRewardedAvailable(); }

bool Autoplay::AdvertOnScreen() {
  if (AdManager::Instance && AdManager::Instance->IsFullScreenAdShowing()) return true;
  // Rewarded adverts cover the screen as well; the game's manager marks only its interstitials.
  platform::LocalMediationSdk* mediation = platform::Services::LocalMediation();
  return mediation && mediation->shownAd().has_value();
}

void Autoplay::OnFrame() {
  GameManager* gm = GameManager::Instance;
  if (gm && engine::SceneManager::activeSceneName() == GameScenes::kGameScene)
    engine::RunFigures::Set(minimumCoins, std::min(engine::RunFigures::Get(minimumCoins), gm->Coins()));
  TakeShots();
  // A window that came up in the middle of a drag swallows its release: close the window first.
  const bool windowUp = UIManager::Instance && Shown(UIManager::Instance->popUpParent.get());
  if (engine::Input::scriptPending() || (TurretMover::isMoving && !windowUp)) return;
  // Real time: popups stop game time, and the bot must still close them.
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0) return;
  wait_ = kThinkSeconds;
  if (!gm || !TurretManager::Instance || engine::SceneManager::activeSceneName() != GameScenes::kGameScene) return;
  // A window's advert waits for the bot's close; a headless one runs its length on its own.
  if (CloseAdvert() || AdvertOnScreen()) return;
  Act();
}

bool Autoplay::Act() {
  if (!started_) {
    // The first touch starts the level; the sky above the field holds nothing to press.
    started_ = true;
    Tap(engine::Camera::main().WorldToScreenPoint(engine::Vec2(0.0f, 8.0f)));
    return true;
  }
  if (const int highest = TurretManager::Instance->GetHighest(); highest > highest_) {
    if (highest_ >= 0) engine::Log::Info("[Autoplay] turret level {} after {:.0f} s", highest, engine::Time::time());
    highest_ = highest;
  }
  // Count what the previous gesture did.
  int tokens = 0;
  for (MergePlace* s : Slots()) tokens += s->data.level >= 0 ? 1 : 0;
  if (pendingBuys_ > 0 && tokens > slotTokensBefore_) engine::RunFigures::Add(turretsBought);
  pendingBuys_ = 0;
  slotTokensBefore_ = tokens;
  int unlocked = 0;
  for (Cell* c : Cells()) unlocked += c->data.isUnlocked ? 1 : 0;
  if (lastUnlocked_ >= 0 && unlocked > lastUnlocked_) engine::RunFigures::Add(cellsUnlocked, unlocked - lastUnlocked_);
  lastUnlocked_ = unlocked;

  // The feedback form covers everything, the level-up screen too: a form the bot opened is
  // finished first, or neither window could ever be closed.
  // A waiting boost first: it pays back more than any other advert the bot could take.
  return AutoplayFeedback::Step() || TakeLevelUpCard(shotFolder) || WaitForOfflineOffer() || ClosePopUp() ||
         FollowTutorial() || TakePermaOffers() || ExploreOptions() || PlayGears() || PlayStages(&Tap) || Merge() ||
         Place() || Unlock() || Buy() || TakeAdvertOffers() || ThrowAway();
}

void Autoplay::TakeShots() {
  if (shotFolder.empty()) return;
  TakeStageShots(shotFolder);
  auto& render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
  auto* label = engine::FindFirst<MergeTextController>();
  // The tutorial's merges happen in the slot row, under the interface: the picture waits for one
  // over the field.
  const bool tutorialOver = !TutorialManager::Instance || TutorialManager::Instance->IsTutorialOver();
  if (!mergeShot_ && tutorialOver && TurretMover::isMoving && label && label->mergeIndicatorActive &&
      label->indicatorText && label->indicatorText->text() == "MERGE" && !label->CheckTweenActive()) {
    mergeShot_ = true;
    render.RequestScreenshot(shotFolder / "merge.png");
  }
  // A merge's sparks a few frames after they start.
  if (!burstShot_ && engine::RunFigures::Get(Juice::bursts) > 0 && ++burstFrames_ == 6) {
    burstShot_ = true;
    render.RequestScreenshot(shotFolder / "burst.png");
  }
  UIManager* ui = UIManager::Instance;
  const bool open = ui && Shown(ui->popUpParent.get());
  popUpSeconds_ = open ? popUpSeconds_ + engine::Time::unscaledDeltaTime() : 0;
  // Once the window has popped in.
  if (!popUpShot_ && popUpSeconds_ > 1.0f) {
    popUpShot_ = true;
    render.RequestScreenshot(shotFolder / "popup.png");
  }
}

bool Autoplay::ClosePopUp() {
  UIManager* ui = UIManager::Instance;
  if (!ui || !Shown(ui->popUpParent.get())) return false;
  PopUp* popUp = engine::FindFirst<PopUp>();
  if (!popUp) return false;
  // Leave the window standing until it has been photographed.
  if (!shotFolder.empty() && !popUpShot_) return true;
  engine::Vec2 at;
  if (popUp->claimButtonDefault && CentreOf(popUp->claimButtonDefault.get(), at)) {
    Tap(at);
    return true;
  }
  if (AdvertReady() && popUp->claimButtonRw && CentreOf(popUp->claimButtonRw.get(), at)) {
    Tap(at);
    return true;
  }
  // A player reads the window first: it pops in, and its "no thanks" fades in after a while; a
  // tap before would land on the claim in the middle of a window still growing.
  const bool poppedIn = !popUp->window || popUp->window->transform().localScale().x >= 0.999f;
  if (!poppedIn || (popUp->noThanksButtonTmp && popUp->noThanksButtonTmp->color.a < 0.99f)) return true;
  if (popUp->noThanksButtonTmp && CentreOf(&popUp->noThanksButtonTmp->gameObject(), at)) {
    Tap(at);
    if (noAds) engine::RunFigures::Add(offersDeclined);
  }
  // A popup blocks everything under it: wait for its controls rather than press the board.
  return true;
}

bool Autoplay::Merge() {
  const std::vector<Cell*>& cells = Cells();
  // Every turret on the board hits: two turrets earn more than the one a merge makes of them, so
  // the bot merges only to make room, once no open cell is left.
  for (Cell* c : cells)
    if (c->CanBeOccupied()) return false;
  // The highest pair on the board: the button's turrets follow the highest level.
  Cell *into = nullptr, *from = nullptr;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!HoldsTurret(*cells[i]) || (into && cells[i]->data.occupiedTurretLevel <= into->data.occupiedTurretLevel))
      continue;
    for (size_t j = i + 1; j < cells.size(); ++j)
      if (HoldsTurret(*cells[j]) && cells[j]->CanBeMergedInto(cells[i]->data.occupiedTurretLevel,
                                                              static_cast<TurretType>(cells[i]->data.turretType))) {
        into = cells[i];
        from = cells[j];
        break;
      }
  }
  if (into) {
    Drag(ScreenOf(*into), ScreenOf(*from));
    engine::RunFigures::Add(merges);
    return true;
  }
  const std::vector<MergePlace*>& slots = Slots();
  // A token in a slot onto an equal turret on the board: it frees a slot.
  for (MergePlace* s : slots) {
    if (s->isMysteryBox || s->data.level < 0) continue;
    for (Cell* c : cells)
      if (HoldsTurret(*c) && c->CanBeMergedInto(s->data.level, static_cast<TurretType>(s->data.turretType))) {
        Drag(s->GetScreePoint(), ScreenOf(*c));
        engine::RunFigures::Add(merges);
        return true;
      }
  }
  // Two equal tokens in the slots: one slot more for the next purchase. Only below the board's
  // best, which may be the highest level there is: a pair at the top would not merge.
  const int highest = TurretManager::Instance->GetHighest();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i]->isMysteryBox || slots[i]->data.level < 0 || slots[i]->data.level >= highest) continue;
    for (size_t j = i + 1; j < slots.size(); ++j)
      if (!slots[j]->isMysteryBox && slots[j]->data.level == slots[i]->data.level &&
          slots[j]->data.turretType == slots[i]->data.turretType) {
        Drag(slots[j]->GetScreePoint(), slots[i]->GetScreePoint());
        engine::RunFigures::Add(merges);
        return true;
      }
  }
  return false;
}

bool Autoplay::Place() {
  Cell* free = nullptr;
  for (Cell* c : Cells())
    if (c->CanBeOccupied()) {
      free = c;
      break;
    }
  if (!free) return false;
  // The highest token earns the most where it stands.
  MergePlace* best = nullptr;
  for (MergePlace* s : Slots())
    if (!s->isMysteryBox && s->data.level >= 0 && (!best || s->data.level > best->data.level)) best = s;
  if (!best) return false;
  Drag(best->GetScreePoint(), ScreenOf(*free));
  return true;
}

bool Autoplay::Unlock() {
  GameManager* gm = GameManager::Instance;
  Cell* cheapest = nullptr;
  bool anyOpen = false;
  for (Cell* c : Cells()) {
    if (c->data.isUnlocked) {
      anyOpen = anyOpen || !c->data.isOccupied;
      continue;
    }
    if (!c->data.isFree && (!cheapest || c->price < cheapest->price)) cheapest = c;
  }
  if (!cheapest || gm->Coins() < cheapest->price || SavingForStage()) return false;
  // A cell only pays while a turret can fill it: keep money for turrets while cells stand open.
  if (anyOpen && cheapest->price > TurretManager::Instance->GetPrice()) return false;
  Tap(ScreenOf(*cheapest));
  return true;
}

// Until the tutorial is over the bot does what the hand shows, as a new player would: the two
// tokens merged slot to slot, the result dragged onto the marked cell, then "NEW GUN".
bool Autoplay::FollowTutorial() {
  TutorialManager* t = TutorialManager::Instance;
  if (!t || t->IsTutorialOver()) return false;
  MergePlace* from = t->mergePlace1.get();
  MergePlace* to = t->mergePlace2.get();
  switch (t->state) {
    case TutorialStates::ShowTurretMerge:
      if (from && to && from->data.level >= 0 && from->data.level == to->data.level && !from->isMysteryBox &&
          !to->isMysteryBox) {
        Drag(from->GetScreePoint(), to->GetScreePoint());
        engine::RunFigures::Add(merges);
        return true;
      }
      return false;
    case TutorialStates::ShowTurretPlacement: {
      auto* cell = t->placePosition ? t->placePosition->GetComponent<Cell>() : nullptr;
      if (to && to->data.level >= 0 && cell && cell->CanBeOccupied()) {
        Drag(to->GetScreePoint(), ScreenOf(*cell));
        return true;
      }
      return false;
    }
    default: return false;
  }
}

bool Autoplay::Buy() {
  TurretManager* tm = TurretManager::Instance;
  UpgradeButton* button = tm->upgradeButton.get();
  if (!button || !tm->CanCreateTurret() || !button->button || SavingForStage()) return false;
  if (TutorialManager::TurretTutorialBlocks(TutorialStates::ShowGunBuy)) return false;
  engine::Vec2 at;
  if (!CentreOf(&button->button->gameObject(), at)) return false;
  pendingBuys_ = 1;
  Tap(at);
  return true;
}

// The permanent buttons of the right column: a boost whenever one waits, the one-more turret
// when a slot is free for it.
bool Autoplay::TakePermaOffers() {
  // The column stands on the turret board: in gear mode its buttons are out of reach, and a tap
  // on one only holds the bot on the machine.
  if (!AdvertReady() || GameManager::Instance->gameMode != GameMode::normal) return false;
  auto* column = engine::FindFirst<PermaButtonsPositionHelper>();
  if (!column) return false;
  for (const auto& b : column->permaButtons) {
    if (!b || !b->activeInHierarchy() || !b->GetComponent<engine::Button>()) continue;
    if (b->GetComponent<PermaButtonIsOneMore>() && !TurretManager::Instance->IsMergeAreaFree()) continue;
    engine::Vec2 at;
    if (CentreOf(b.get(), at)) {
      Tap(at);
      return true;
    }
  }
  return false;
}

bool Autoplay::TakeAdvertOffers() {
  if (!AdvertReady()) return false;
  const bool slotFree = TurretManager::Instance->IsMergeAreaFree();
  for (MergePlace* s : Slots())
    if (s->isMysteryBox && slotFree) {
      Tap(s->GetScreePoint());
      return true;
    }
  // Then the clone offer, before a free cell: copied balls pay for everything after it.
  if (auto* grid = engine::FindFirst<GridHelper>()) {
    engine::Vec2 at;
    if (CentreOf(grid->clonerPermaButton.get(), at)) {
      Tap(at);
      return true;
    }
  }
  for (Cell* c : Cells())
    if (!c->data.isUnlocked && c->data.isFree) {
      Tap(ScreenOf(*c));
      return true;
    }
  auto* random = engine::FindFirst<RandomTurretButton>();
  engine::Vec2 at;
  if (slotFree && random && random->button && random->button->interactable && Shown(random->rwLoaded.get()) &&
      CentreOf(&random->gameObject(), at)) {
    Tap(at);
    return true;
  }
  return false;
}

bool Autoplay::ThrowAway() {
  // With every slot taken and nothing to merge or place (those come first), no turret can be
  // bought: the lowest token makes room.
  MergePlace* lowest = nullptr;
  for (MergePlace* s : Slots()) {
    if (s->IsEmpty()) return false;
    if (!s->isMysteryBox && s->data.level >= 0 && (!lowest || s->data.level < lowest->data.level)) lowest = s;
  }
  thread_local std::vector<engine::GameObject*> trash;
  engine::GameObject::FindGameObjectsWithTag("Trash", trash);
  engine::Vec2 at;
  if (!lowest || trash.empty() || !CentreOf(trash.front(), at)) return false;
  Drag(lowest->GetScreePoint(), at);
  return true;
}

void Autoplay::Tap(engine::Vec2 at) {
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
}

void Autoplay::Drag(engine::Vec2 from, engine::Vec2 to) {
  engine::Input::QueuePointer(from, true, 2);
  // Through a few points on the way, as a finger moves.
  for (int i = 1; i <= kDragFrames; ++i)
    engine::Input::QueuePointer(from + (to - from) * (static_cast<float>(i) / kDragFrames), true);
  // Held over the target long enough for a picture of the label when one is still wanted.
  engine::Input::QueuePointer(to, true, !shotFolder.empty() && !mergeShot_ ? 45 : 2);
  engine::Input::QueuePointer(to, false);
}

}  // namespace autoplay
