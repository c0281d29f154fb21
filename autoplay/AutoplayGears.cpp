#include "autoplay/AutoplayGears.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/gears/GearTransitionHelper.h"
#include "game/gears/GearUnlockableArea.h"
#include "game/gears/MultiplierButton.h"
#include "game/gears/RandomGearButton.h"
#include "game/offers/AdManager.h"
#include "game/offers/PromptsManager.h"
#include "game/progression/TutorialManager.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayStages.h"

namespace autoplay {
// The bot reads and drives the game's own types throughout.
using namespace game;

namespace {

constexpr int kDragFrames = 6;
// Game seconds the bot stays on the turret board between two visits that only buy.
constexpr float kVisitGap = 20.0f;
constexpr float kFirstVisit = 20.0f;
// The dearest gear the bot buys, as a share of the next turret's price.
constexpr double kGearToTurretPrice = 0.5;

float lastVisit = -1000;
bool spedUp = false;
bool glideShot = false, chainShot = false;
// The bot's gear visits and photographs of this run.
engine::StaticReset resetBot([] {
  lastVisit = -1000;
  spedUp = false;
  glideShot = chainShot = false;
});

// With a shot folder: "gear_glide.png" halfway through a glide and "gear_chain.png" while a
// chain of at least three gears turns.
class GearShots final : public engine::Behaviour {
 public:
  void OnFrame() override;
};

void GearShots::OnFrame() {
  if (Autoplay::shotFolder.empty() || !GearManager::Instance) return;
  const GearManager& gm = *GearManager::Instance;
  auto& render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
  const float x = engine::Camera::main().position().x;
  if (!glideShot && GearTransitionHelper::inTransition && x > 22 && x < 26) {
    glideShot = true;
    render.RequestScreenshot(Autoplay::shotFolder / "gear_glide.png");
  }
  const bool turning = gm.turnTimer < 0.15f && gm.turnAmount > 0;
  if (!chainShot && !GearTransitionHelper::inTransition && x > 29.9f && turning && gm.TurningGears() >= 3) {
    chainShot = true;
    render.RequestScreenshot(Autoplay::shotFolder / "gear_chain.png");
  }
}

engine::Vec2 Screen(engine::Vec3 world) {
  return engine::Camera::main().WorldToScreenPoint(engine::Vec2(world.x, world.y));
}

void Tap(engine::Vec2 at) {
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
}

void Drag(engine::Vec2 from, engine::Vec2 to) {
  engine::Input::QueuePointer(from, true, 2);
  for (int i = 1; i <= kDragFrames; ++i)
    engine::Input::QueuePointer(from + (to - from) * (static_cast<float>(i) / kDragFrames), true);
  engine::Input::QueuePointer(to, true, 2);
  engine::Input::QueuePointer(to, false);
}

bool TapButton(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go || !go->activeInHierarchy()) return false;
  auto* rt = go->GetComponent<engine::RectTransform>();
  auto* button = go->GetComponent<engine::Button>();
  if (!rt || (button && !button->interactable)) return false;
  Tap(rt->screenRect().center());
  return true;
}

bool AdvertReady() { return Autoplay::WatchesAdvert(); }

bool OnGrid(const Gear& g) { return g.gearInfo.state() == GearState::GearHolder && g.holder; }

// Holders in array order: the row-major order from the drive keeps a chain whole when filled.
GearHolder* FirstFreeHolder(const GearManager& gm) {
  for (GearHolder* h : gm.holders)
    if (!h->occupied && h->CanBeUsed()) return h;
  return nullptr;
}

int FreeSlots(const GearManager& gm) {
  int n = 0;
  for (GearCreateRectangle* r : gm.createRectangles) n += r->isOccupied ? 0 : 1;
  return n;
}

bool WorthBuying(GearManager& gm) {
  GameManager* game = GameManager::Instance;
  if (!game || !gm.GetCanCreateGear() || SavingForStage()) return false;
  const double price = gm.GetPrice();
  if (game->Coins() < price) return false;
  // A gear lifts every ball; a turret only the balls it hits: gears may cost a little more.
  TurretManager* tm = TurretManager::Instance;
  return !tm || price <= kGearToTurretPrice * tm->GetPrice();
}

// A tray gear onto an equal gear, else the later of two equal grid gears onto the earlier.
bool MergeStep(GearManager& gm) {
  thread_local std::vector<Gear*> gears;  // kept from think to think
  gm.Gears(gears);
  for (Gear* a : gears) {
    if (OnGrid(*a)) continue;
    for (Gear* b : gears)
      if (b != a && b->gearInfo.level == a->gearInfo.level) {
        Drag(Screen(a->transform().position()), Screen(b->transform().position()));
        return true;
      }
  }
  for (size_t i = 0; i < gm.holders.size(); ++i)
    for (size_t j = i + 1; j < gm.holders.size(); ++j) {
      Gear *first = nullptr, *second = nullptr;
      for (Gear* g : gears) {
        if (!OnGrid(*g)) continue;
        if (g->holder.get() == gm.holders[i]) first = g;
        if (g->holder.get() == gm.holders[j]) second = g;
      }
      if (first && second && first->gearInfo.level == second->gearInfo.level) {
        Drag(Screen(second->transform().position()), Screen(first->transform().position()));
        return true;
      }
    }
  return false;
}

bool PlaceStep(GearManager& gm) {
  GearHolder* free = FirstFreeHolder(gm);
  if (!free) return false;
  Gear* best = nullptr;
  thread_local std::vector<Gear*> gears;
  gm.Gears(gears);
  for (Gear* g : gears)
    if (!OnGrid(*g) && (!best || g->gearInfo.level > best->gearInfo.level)) best = g;
  if (!best) return false;
  Drag(Screen(best->transform().position()), Screen(free->PlacePosition()));
  return true;
}

int FreeHolders(const GearManager& gm) {
  int n = 0;
  for (GearHolder* h : gm.holders) n += !h->occupied && h->CanBeUsed() ? 1 : 0;
  return n;
}

// The cheapest row worth opening: once the open rows are nearly full, or when it costs a
// twentieth of the coins; paid when the coins exceed its price, free when an advert is ready.
GearUnlockableArea* RowToOpen(const GearManager& gm) {
  GameManager* game = GameManager::Instance;
  const double coins = game ? game->Coins() : 0;
  const bool crowded = FreeHolders(gm) <= 2;
  GearUnlockableArea* pick = nullptr;
  // Asked on most thinks. The rows are made with the gear board and go only with it, so the
  // objects are searched again only once one of the rows found is gone.
  thread_local std::vector<engine::Ref<GearUnlockableArea>> areas;
  if (areas.empty() || std::any_of(areas.begin(), areas.end(), [](const auto& a) { return !a; })) {
    const auto found = engine::FindAll<GearUnlockableArea>();
    areas.assign(found.begin(), found.end());
  }
  for (GearUnlockableArea* a : areas) {
    if (!a->gameObject().activeInHierarchy() || a->area.isOpen || !a->lockObject) continue;
    const bool can = a->isFree ? AdvertReady() && crowded
                               : !SavingForStage() && coins > a->price && (crowded || a->price * 20 <= coins);
    if (can && (!pick || a->price < pick->price)) pick = a;
  }
  return pick;
}

bool UnlockStep(GearManager& gm) {
  GearUnlockableArea* pick = RowToOpen(gm);
  if (!pick) return false;
  Tap(Screen(pick->lockObject->transform().position()));
  return true;
}

// A boost offer waiting on the turret board: it pays back more than any gear advert.
bool BoostWaiting() {
  auto* prompts = engine::FindFirst<PromptsManager>();
  auto shown = [](const engine::Ref<engine::GameObject>& b) { return b && b->activeInHierarchy(); };
  return prompts && (shown(prompts->permaIncomeButton) || shown(prompts->permaFireButton));
}

bool AdvertStep(GearManager& gm) {
  if (!AdvertReady() || BoostWaiting()) return false;
  for (MultiplierButton* m : gm.multipliers)
    if (m && !m->multiplerData.isUnlocked && m->multiplierActive && m->locked) {
      Tap(Screen(m->transform().position()));
      return true;
    }
  auto* random = engine::FindFirst<RandomGearButton>();
  if (random && FreeSlots(gm) >= 2 && random->rwLoaded && random->rwLoaded->activeInHierarchy()) {
    if (auto* rt = random->gameObject().GetComponent<engine::RectTransform>()) {
      Tap(rt->screenRect().center());
      return true;
    }
  }
  return false;
}

TutorialManager* GearTutorial() {
  TutorialManager* t = TutorialManager::Instance;
  return t && !t->IsGearTutorialOver() ? t : nullptr;
}

bool CanAffordGear(GearManager& gm) {
  return GameManager::Instance && gm.GetCanCreateGear() && GameManager::Instance->Coins() >= gm.GetPrice();
}

// The gear tutorial's steps, in its order: buy, place, buy, merge, speed up.
bool FollowGearTutorial(GearManager& gm, TutorialManager& t) {
  switch (t.gearStates) {
    case GearTutorialStates::Buy:
    case GearTutorialStates::BuyNew:
      if (CanAffordGear(gm)) TapButton("NewGearButton");
      return true;
    case GearTutorialStates::Place:
      if (!PlaceStep(gm)) TapButton("NewGearButton");
      return true;
    case GearTutorialStates::Merge:
      if (!MergeStep(gm) && !PlaceStep(gm)) TapButton("NewGearButton");
      return true;
    default: Tap(Screen({30.0f, -3.3f, 0.0f})); return true;
  }
}

bool SomethingToDo(GearManager& gm) {
  if (GearTutorial()) return CanAffordGear(gm);
  thread_local std::vector<Gear*> gears;  // kept from think to think
  gm.Gears(gears);
  bool trayGear = false, pair = false;
  for (Gear* g : gears) {
    trayGear = trayGear || !OnGrid(*g);
    for (Gear* o : gears) pair = pair || (o != g && o->gearInfo.level == g->gearInfo.level);
  }
  if (pair || (trayGear && FirstFreeHolder(gm))) return true;
  if (WorthBuying(gm)) return true;
  if (engine::Time::time() - lastVisit < kVisitGap) return false;
  // Now and then: an advert offer or a row to open.
  if (RowToOpen(gm)) return true;
  if (AdvertReady())
    for (MultiplierButton* m : gm.multipliers)
      if (m && !m->multiplerData.isUnlocked && m->multiplierActive) return true;
  return false;
}

}  // namespace

bool PlayGears() {
  GearManager* gm = GearManager::Instance;
  GameManager* game = GameManager::Instance;
  if (!gm || !game || gm->holders.empty()) return false;
  if (!Autoplay::shotFolder.empty() && !engine::FindFirst<GearShots>()) {
    engine::GameObject* go = engine::GameObject::Create("GearShots");
    engine::KeepAcrossScenes(go);
    go->AddComponent<GearShots>();
  }
  if (GearTransitionHelper::inTransition) return true;
  if (game->gameMode != GameMode::gear) {
    // Like a new player, the bot starts on the turrets and finds the machine a little later.
    if (engine::Time::time() < kFirstVisit || !SomethingToDo(*gm)) return false;
    lastVisit = engine::Time::time();
    spedUp = false;
    return TapButton("MachineButton");
  }
  if (TutorialManager* t = GearTutorial()) return FollowGearTutorial(*gm, *t);
  if (MergeStep(*gm) || PlaceStep(*gm) || UnlockStep(*gm)) return true;
  if (WorthBuying(*gm) && TapButton("NewGearButton")) return true;
  if (AdvertStep(*gm)) return true;
  if (!spedUp) {
    // One speed-up tap on the empty space under the grid.
    spedUp = true;
    Tap(Screen({30.0f, -3.3f, 0.0f}));
    return true;
  }
  // Waits for the next turn when a picture of the turning chain is still wanted.
  if (!Autoplay::shotFolder.empty() && !chainShot && gm->TurningGears() >= 3) return true;
  TapButton("TurretsButton");
  return true;
}

}  // namespace autoplay
