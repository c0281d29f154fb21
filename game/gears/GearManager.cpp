/*
 * Runs the gear board: buying gears, dragging and merging them, saving and loading them, and the
 * clock that turns them and drops balls. Every change of the board ends in Save, which rebuilds
 * the saved lists from the living gears, then refreshes the chain, the row multipliers and
 * dollarValueIncrease, the sum that sets the value of the next ball. Input picks up one gear at a
 * time as currentGear; while carried it is left out of the saved lists and the income. The late
 * frame sets timeMultiplier, which the machine clock uses to run at normal or double speed.
 */
#include "game/gears/GearManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Record.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/balls/BallDropperNew.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "game/gears/CreatePoint.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearOneMorePromptsManager.h"
#include "game/gears/GearTransitionHelper.h"
#include "game/gears/MultiplierButton.h"
#include "game/offers/AdManager.h"
#include "game/progression/TutorialManager.h"

namespace game {

GearManager* GearManager::Instance = nullptr;
// Set in OnLateFrame and also read by ConveyorDecoration, so belt and gears change speed together.
float GearManager::timeMultiplier = 1;
// Gear::PutIntoGearHolder multiplies a quarter turn by this count to find the angle of a newly
// placed gear.
int GearManager::turnAmount = 0;
const engine::RunFigure GearManager::gearsBought{"gearsBought"};
const engine::RunFigure GearManager::gearMerges{"gearMerges"};
const engine::RunFigure GearManager::pipeValueSum{"pipeValueSum", engine::RunFigure::Kind::Amount};
const engine::RunFigure GearManager::pipeBalls{"pipeBalls"};
const engine::RunFigure GearManager::gearModeSeconds{"secondsInGearMode", engine::RunFigure::Kind::Amount};
// The instance and the shared machine speed and turn count.
static engine::StaticReset resetGearManager([] {
  GearManager::Instance = nullptr;
  GearManager::timeMultiplier = 1;
  GearManager::turnAmount = 0;
});

namespace {
void LightHaptic() {
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::LightImpact);
}
double Inflation() { return GameManager::Instance ? GameManager::Instance->inflation() : 1.0; }
bool GearMode() { return GameManager::Instance && GameManager::Instance->gameMode == GameMode::gear; }
// The gear tutorial while it runs, else none.
TutorialManager* GearTutorial() {
  TutorialManager* t = TutorialManager::Instance;
  return t && !t->IsGearTutorialOver() ? t : nullptr;
}
// Moves on only from the expected step, so game actions can call this whenever they happen; at
// another step, or once the tutorial is over, it does nothing.
void AdvanceTutorial(GearTutorialStates from, GearTutorialStates to) {
  if (TutorialManager* t = GearTutorial(); t && t->CheckGearState(from)) t->SetGearState(to);
}
template <class T>
T* PickAt(engine::Vec3 world, uint32_t mask) {
  engine::Collider2D* hit = engine::Physics2D::Pick({world.x, world.y}, mask);
  // The collider may sit on a child of the gear or holder, hence the search up through the
  // parents.
  return hit ? hit->gameObject().GetComponentInParent<T>() : nullptr;
}
}  // namespace

void GearManager::OnCreate() {
  Instance = this;
  // Parsed into a local first, so a failed read cannot leave gearEconomyConfig half overwritten.
  GunEconomyConfig config;
  if (engine::JsonRead(RemoteConfigManager::GetJsonString("GearEconomyConfig"), config)) gearEconomyConfig = config;
  else engine::Log::Warning("GearManager: \"GearEconomyConfig\" did not parse; the scene's economy stays");
  gearIncreaseMultiplier = RemoteConfigManager::GetInt("GearIncreaseMultiplier", 3);
}

// The order matters: Load may compute a price from the turret income, so turretManager is looked
// up before it, and RefreshValue needs the loaded gears.
void GearManager::OnStart() {
  if (!ballDropperNew) ballDropperNew = BallDropperNew::Instance;
  if (!turretManager) turretManager = TurretManager::Instance;
  // Starting at the interval makes the first ball come on the first frame.
  createTimer = ballDropperNew ? ballDropperNew->frequency() : 0;
  if (!loaded_) Load();
  if (EventManager::Instance) money_ = EventManager::Instance->OnMoneyChange.Connect([this] { ChangePriceVisual(); });
  RefreshValue();
}

void GearManager::OnDestroyed() {
  money_ = {};
  // An instance that has already been replaced must not clear its successor's pointer.
  if (Instance == this) Instance = nullptr;
}

// The machine runs in every game mode; only the time figure depends on gear mode. Input comes
// first, so a gear dropped in this frame already counts for the turn and the ball of the same
// frame.
void GearManager::OnFrame() {
  if (GearMode()) engine::RunFigures::Add(gearModeSeconds, engine::Time::deltaTime());
  CheckInputs();
  CheckTimer();
}

// ---- Buying ------------------------------------------------------------------------------------

bool GearManager::GetCanCreateGear() const {
  return std::any_of(createRectangles.begin(), createRectangles.end(),
                     [](const GearCreateRectangle* r) { return r && !r->isOccupied; });
}

double GearManager::GetDollarValue(int level) const {
  // A multiplier of 3 makes level 0 worth 1, level 1 worth 3 and level 2 worth 9; negative levels
  // count as 0.
  return std::pow(static_cast<double>(gearIncreaseMultiplier), static_cast<double>(std::max(level, 0)));
}

// Returns null when there is no template or the copy carries no Gear, so callers must check before
// placing it.
Gear* GearManager::MakeGear(int level, engine::Vec3 at) {
  if (!gearPrefab) {
    engine::Log::Error("GearManager: no gear template; no gear made");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(gearPrefab, at, engine::Quat(1, 0, 0, 0), nullptr);
  Gear* gear = go ? go->GetComponent<Gear>() : nullptr;
  if (gear) gear->Create(level);
  return gear;
}

// Buys a level 0 gear for the first free tray slot. During the gear tutorial only the two buying
// steps allow it.
void GearManager::CreateGear() {
  TutorialManager* tutorial = GearTutorial();
  const bool buy = tutorial && tutorial->CheckGearState(GearTutorialStates::Buy);
  const bool buyNew = tutorial && tutorial->CheckGearState(GearTutorialStates::BuyNew);
  engine::Log::Debug("-Tut over: {}", tutorial == nullptr);
  engine::Log::Debug("-Check gear state buy: {}", buy);
  engine::Log::Debug("-Check gear state buy new: {}", buyNew);
  if (tutorial && !buy && !buyNew) {
    tutorial->ShowHandAgain();  // not this step: the hand shows what is asked instead
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm || !GetCanCreateGear() || gm->Coins() < lastGearPrice.value) return;
  // At most one of these two calls takes effect: the first leads to Place, which the second does
  // not accept.
  AdvanceTutorial(GearTutorialStates::Buy, GearTutorialStates::Place);
  AdvanceTutorial(GearTutorialStates::BuyNew, GearTutorialStates::Merge);
  GearCreateRectangle* slot = *std::find_if(createRectangles.begin(), createRectangles.end(),
                                            [](const GearCreateRectangle* r) { return r && !r->isOccupied; });
  Gear* gear = MakeGear(0, slot->transform().position());
  if (!gear) return;
  gear->PutIntoGearCreateRectangle(*slot);
  gear->ChangeVisual();
  // Counted before Save, which writes these counters, and before UpdatePriceText, since a changed
  // count is what makes GetPrice work out a new price.
  ++gearDataWrapped.createdGearCount;
  ++gearDataWrapped.createdGearCountFromLastMaxChange;
  engine::RunFigures::Add(gearsBought);
  // lastGearPrice still holds the price that was checked above; it is replaced only by
  // UpdatePriceText at the end.
  gm->SetCoins(gm->Coins() - lastGearPrice.value);
  Save();
  UpdatePriceText();
}

// Gives a gear of the wanted level free of charge. The bought count stays as it is, so the price
// does too; with a full tray nothing happens.
void GearManager::CreateGear(int level) {
  for (GearCreateRectangle* slot : createRectangles) {
    if (!slot || slot->isOccupied) continue;
    Gear* gear = MakeGear(level, slot->transform().position());
    if (!gear) return;
    gear->PutIntoGearCreateRectangle(*slot);
    gear->ChangeVisual();
    Save();
    return;
  }
}

double GearManager::GetPrice() {
  const int n = gearDataWrapped.createdGearCount;
  // The price is fixed once per bought count and kept in its own file, so changes in income or a
  // restart do not move it until the next purchase.
  if (lastGearPrice.level == n) return lastGearPrice.value;
  const GunEconomyConfig& conf = gearEconomyConfig;
  const double income = turretManager ? turretManager->GetIncomePerSecond(&conf) : 0.0;
  double price;
  if (n < conf.useOldEconomyBeforeGunLevel) {
    price = prices.GetPrice(n, Inflation());
  } else {
    // The ratio grows from 0 to 1 with the gears bought since the top level last changed. A
    // configured count of zero would divide by zero, so it keeps the minimum seconds.
    const float ratio = conf.gunCountUntilMaxSecondsToEarn == 0
                            ? 0.0f
                            : std::clamp(static_cast<float>(gearDataWrapped.createdGearCountFromLastMaxChange) /
                                             static_cast<float>(conf.gunCountUntilMaxSecondsToEarn),
                                         0.0f, 1.0f);
    // With 20 to 100 seconds configured and a ratio of 0.5, the next gear costs 60 seconds of
    // income; at 2 coins per second that is 120.
    const float seconds = static_cast<float>(conf.minSecondsToEarnNextGun) +
                          static_cast<float>(conf.maxSecondsToEarnNextGun - conf.minSecondsToEarnNextGun) * ratio;
    const double last = lastGearPrice.value;
    double candidate = std::max(income * seconds, TurretManager::RoundedPriceMinIncrement(last));
    // The last price limits the jump: a candidate up to 200 may at most double it, a larger one is
    // held to maxChangeRatio. From a last price of 50, a candidate of 120 is cut to 100.
    const double cap = last * (candidate > 200 ? conf.maxChangeRatio : 2.0);
    candidate = std::min(candidate, cap);
    // The floor of 5 also gets the price going again from a last price of 0, whose cap would be 0.
    price = TurretManager::RoundPrice(std::max(candidate, 5.0));
  }
  lastGearPrice = {n, price};
  SaveLastGearPrice();
  return price;
}

void GearManager::SaveLastGearPrice() const { SaveSystem::SaveDataJson(lastGearPrice, lastGearPriceFile); }

void GearManager::UpdatePriceText() {
  // GetPrice comes first because it updates lastGearPrice, which ChangePriceVisual compares with
  // the coins.
  const double price = GetPrice();
  if (priceText) priceText->SetText(std::string("<size=70%>$<size=100%>") + Utility::FormatBigNumbers(price));
  ChangePriceVisual();
}

void GearManager::ChangePriceVisual() {
  const double coins = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  if (buyButton) buyButton->interactable = GetCanCreateGear() && coins >= lastGearPrice.value;
  if (!priceText) return;
  priceText->color = lastGearPrice.value < coins ? engine::Color::White() : engine::Color(1, 0, 0, 1);
}

// ---- The board ---------------------------------------------------------------------------------

std::vector<Gear*> GearManager::Gears() const {
  std::vector<Gear*> out;
  Gears(out);
  return out;
}

// Fills the caller's vector, replacing its contents. Gears that are merging away or being
// destroyed are left out; a carried gear is included, so callers that must not count it compare
// with currentGear. The tag buffer is kept between calls to spare the per-frame caller an
// allocation.
void GearManager::Gears(std::vector<Gear*>& out) const {
  thread_local std::vector<engine::GameObject*> tagged;
  engine::GameObject::FindGameObjectsWithTag("Gear", tagged);
  out.clear();
  for (engine::GameObject* go : tagged)
    if (Gear* g = go->GetComponent<Gear>(); g && !g->merging() && !go->destroying()) out.push_back(g);
}

int GearManager::GetHighest() const {
  // Tray and carried gears count as well; an empty board gives 0, the same as a board of level 0
  // gears.
  int top = 0;
  for (Gear* g : Gears()) top = std::max(top, g->gearInfo.level);
  return top;
}

int GearManager::TurningGears() const {
  int n = 0;
  for (Gear* g : Gears())
    if (GearHolder* h = g->holder.get();
        h && h->occupied && h->canTurn && g->gearInfo.state() == GearState::GearHolder && g != currentGear.get())
      ++n;
  return n;
}

void GearManager::RefreshValue() {
  // The chain test sets canTurn, which the sum reads, so it has to run first.
  CheckConnectivity();
  CheckMultipliers();
  dollarValueIncrease = ComputeDollarValueIncrease();
}

void GearManager::CheckConnectivity() {
  // Old marks are cleared on the whole grid before the walk; a stale isVisited or canTurn would
  // otherwise survive from the previous layout.
  for (GearHolder* h : holders)
    if (h) h->isVisited = h->canTurn = false;
  // The walk starts at the first holder in the list, so a group of gears not linked to it stands
  // still and earns nothing.
  if (!holders.empty() && holders.front()) holders.front()->CheckConnectivity(holders);
}

void GearManager::CheckMultipliers() {
  for (MultiplierButton* m : multipliers)
    if (m) m->CheckAllHolders();
}

double GearManager::ComputeDollarValueIncrease() const {
  double sum = 0;
  for (Gear* g : Gears()) {
    GearHolder* h = g->holder.get();
    if (g->gearInfo.state() != GearState::GearHolder || !h || !h->canTurn || g == currentGear.get()) continue;
    // The y coordinate picks the row's multiplier; a row without a button counts once. A level 2
    // gear worth 9 in a row with multiplier 2 adds 18.
    const int row = static_cast<int>(g->gearInfo.gridPlacement.y);
    const double multiplier =
        row >= 0 && row < static_cast<int>(multipliers.size()) && multipliers[static_cast<size_t>(row)]
            ? multipliers[static_cast<size_t>(row)]->GetMultiplier()
            : 1.0;
    sum += GetDollarValue(g->gearInfo.level) * multiplier;
  }
  return sum;
}

// Callers finishing a drag must clear currentGear first, or the gear just dropped would be missing
// from the files and the income.
void GearManager::Save() {
  PlacedGears.Clear();
  CreatedGears.Clear();
  int top = 0;
  for (Gear* g : Gears()) {
    // A carried gear has no settled place, so it is neither stored nor counted for the top level.
    if (g == currentGear.get()) continue;
    (g->gearInfo.state() == GearState::GearHolder ? PlacedGears : CreatedGears).Add(g->gearInfo);
    top = std::max(top, g->gearInfo.level);
  }
  // Any change of the top level, up or down, restarts the count that raises the price ratio in
  // GetPrice. This must happen before gearDataWrapped is written below.
  if (top != gearDataWrapped.maxTurretLevel) {
    gearDataWrapped.maxTurretLevel = top;
    gearDataWrapped.createdGearCountFromLastMaxChange = 0;
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnMaxGearChange(top);
  }
  SaveSystem::SaveData(gearDataWrapped, gearDataFile);
  SaveSystem::SaveData(PlacedGears, placedGearsFile);
  SaveSystem::SaveData(CreatedGears, createdGearsFile);
  CheckConnectivity();
  CheckMultipliers();
  dollarValueIncrease = ComputeDollarValueIncrease();
  CheckOneMorePrompt();
  ChangePriceVisual();
  // Raised last, so listeners find the files, the chain and dollarValueIncrease already up to
  // date.
  OnBoardChanged.Raise();
}

void GearManager::CheckOneMorePrompt() {
  const int h = GetHighest();
  int atTop = 0;
  for (Gear* g : Gears()) atTop += g->gearInfo.level == h ? 1 : 0;
  // Acts only when a single gear holds the top level and that level is at least 3. A lone level 4
  // gear passes on 3, the level just below it.
  if (atTop == 1 && h > 2 && oneMorePromptsManager) oneMorePromptsManager->OnOneMoreGear(h - 1);
}

void GearManager::Load() {
  // Set at the start so that OnStart does not load a second time and double the gears.
  loaded_ = true;
  PlacedGears = SaveSystem::LoadData<GearList>(placedGearsFile).value_or(GearList{});
  CreatedGears = SaveSystem::LoadData<GearList>(createdGearsFile).value_or(GearList{});
  // A saved gear whose place is gone or taken waits in the tray instead, so none is lost.
  std::vector<GearInfo> homeless;
  for (GearInfo info : PlacedGears.data) {
    info.level = std::max(info.level, 0);
    auto it = std::find_if(holders.begin(), holders.end(),
                           [&](const GearHolder* h) { return h && h->coordinates.Compare(info.gridPlacement); });
    // Occupied holders are refused, so when two saved gears name the same cell the first keeps it
    // and the second goes to the tray.
    if (it == holders.end() || (*it)->occupied) {
      engine::Log::Warning("GearManager: no free holder at ({}, {}) for a saved gear; it goes to the tray",
                           info.gridPlacement.x, info.gridPlacement.y);
      homeless.push_back(info);
      continue;
    }
    GearHolder& holder = **it;
    Gear* gear = MakeGear(info.level, holder.PlacePosition());
    if (!gear) continue;
    // Marked at once, because the next saved gears are checked against this flag.
    holder.Occupy();
    gear->gearInfo.level = info.level;
    gear->ChangeVisual();
    gear->PutIntoGearHolder(holder);
  }
  for (GearInfo info : CreatedGears.data) {
    info.level = std::max(info.level, 0);
    // Tray gears are saved as (order, order), so x alone gives the slot index.
    const int i = static_cast<int>(info.gridPlacement.x);
    if (i < 0 || i >= static_cast<int>(createRectangles.size()) ||
        createRectangles[static_cast<size_t>(i)]->isOccupied) {
      engine::Log::Warning("GearManager: no free tray slot {} for a saved gear", i);
      homeless.push_back(info);
      continue;
    }
    GearCreateRectangle& slot = *createRectangles[static_cast<size_t>(i)];
    Gear* gear = MakeGear(info.level, slot.transform().position());
    if (!gear) continue;
    gear->PutIntoGearCreateRectangle(slot);
    gear->gearInfo.level = info.level;
    gear->ChangeVisual();
  }
  // Placed only after the saved tray gears have taken their own slots, so a displaced gear cannot
  // push one of them out.
  for (const GearInfo& info : homeless) {
    if (!GetCanCreateGear()) {
      engine::Log::Error("GearManager: the tray is full; a saved gear of level {} is dropped", info.level + 1);
      continue;
    }
    for (GearCreateRectangle* slot : createRectangles)
      if (slot && !slot->isOccupied) {
        if (Gear* gear = MakeGear(info.level, slot->transform().position())) gear->PutIntoGearCreateRectangle(*slot);
        break;
      }
  }
  gearDataWrapped = SaveSystem::LoadData<GearDataWrapped>(gearDataFile).value_or(GearDataWrapped{});
  PriceData table;
  if (engine::JsonRead(RemoteConfigManager::GetJsonString("PriceDataAddGear"), table) && !table.prices.empty())
    prices = std::move(table);
  else engine::Log::Warning("GearManager: \"PriceDataAddGear\" is missing or empty; the scene's price table stays");
  if (auto saved = SaveSystem::LoadDataJson<LastTurretPrice>(lastGearPriceFile)) {
    lastGearPrice = *saved;
  } else {
    // Without a saved price the table's price is stored under the current count, so the GetPrice
    // call below returns it instead of computing another.
    lastGearPrice = {gearDataWrapped.createdGearCount, prices.GetPrice(gearDataWrapped.createdGearCount, Inflation())};
    SaveLastGearPrice();
  }
  UpdatePriceText();
  // Multipliers and income are not refreshed here; OnStart does that with RefreshValue right after
  // loading.
  CheckConnectivity();
}

// ---- Input -------------------------------------------------------------------------------------

bool GearManager::BoardTakesInput() {
  // Without a GameManager there is no gear mode and so no input; a missing UI or advert manager
  // simply blocks nothing.
  if (!GearMode() || GearTransitionHelper::inTransition) return false;
  if (UIManager::Instance && (UIManager::Instance->isPopUpOpen || UIManager::Instance->isSkillOpen)) return false;
  return !(AdManager::Instance && AdManager::Instance->isFullScreenAdShowing);
}

engine::Vec3 GearManager::PointerWorld() const {
  const engine::Vec3 s = engine::Input::mousePosition();
  const engine::Vec2 w = engine::Camera::main().ScreenToWorldPoint(engine::Vec2(s.x, s.y));
  return {w.x, w.y, 0.0f};
}

void GearManager::RevertCurrentGear() {
  Gear* gear = currentGear.get();
  // Leaving early matters: CheckInputs calls this on each frame the board is blocked, and only a
  // real return should cause a save.
  if (!gear) return;
  // The record goes back first, because ReturnToOrigin chooses between holder and slot by its
  // state.
  gear->gearInfo = tempInfo;
  gear->ReturnToOrigin();
  // Cleared before Save so the returned gear is stored and earns again.
  currentGear.reset();
  Save();
}

void GearManager::CheckInputs() {
  // The tutorial's buying steps take no board input.
  if (TutorialManager* t = GearTutorial();
      t && (t->CheckGearState(GearTutorialStates::Buy) || t->CheckGearState(GearTutorialStates::BuyNew)))
    return;
  if (!BoardTakesInput()) {
    // A drag cut short by a popup, an advert or the glide puts the gear back.
    RevertCurrentGear();
    return;
  }
  // Asking the interface walks every canvas; without a touch or a carried gear no branch below
  // does anything with the answer.
  const bool touched =
      engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0);
  if (!touched && !currentGear) return;
  const bool overUi = Utility::IsPointerOverUIObject();
  if (engine::Input::GetMouseButtonDown(0) && !overUi) {
    // A gear still carried at a new press missed its release; it goes home before another can take
    // its place in currentGear.
    RevertCurrentGear();
    if (Gear* gear = PickAt<Gear>(PointerWorld(), gearLayer); gear && !gear->merging()) {
      currentGear = gear;
      // Copied before the pick-up so that a cancelled drag can restore the record.
      tempInfo = gear->gearInfo;
      // Picking up frees the gear's place and takes it off the gear layer, so it can be dropped
      // back there and the drop test finds what lies beneath it.
      gear->PickUp();
      LightHaptic();
    }
  } else if (engine::Input::GetMouseButton(0) && currentGear && !overUi) {
    currentGear->transform().SetPosition(PointerWorld());
  } else if (engine::Input::GetMouseButtonUp(0) && !overUi) {
    if (currentGear) {
      DropCurrentGear();
      // DropCurrentGear still needs the reference, Save must no longer see it; hence the clearing
      // between the two.
      currentGear.reset();
      Save();
      LightHaptic();
    } else {
      // A release with nothing carried is a tap on the board and speeds the machine up.
      IncreaseTurnSpeed();
    }
  } else if (overUi) {
    // Moving onto the interface during a drag, or letting go there, cancels the drag.
    RevertCurrentGear();
  }
}

void GearManager::DropCurrentGear() {
  Gear& dragged = *currentGear;
  const engine::Vec3 at = PointerWorld();
  // Gears are tested before holders and slots, because a resting gear covers its own place and
  // would otherwise never be merged with.
  if (Gear* other = PickAt<Gear>(at, gearLayer); other && other != &dragged && !other->merging()) {
    // Two gears of level 2 become one of level 3; different levels send the dragged gear home. The
    // merged gear's place was already freed at pick-up.
    if (other->gearInfo.level == dragged.gearInfo.level) {
      dragged.Merge(*other);
      engine::RunFigures::Add(gearMerges);
      AdvanceTutorial(GearTutorialStates::Merge, GearTutorialStates::SpeedUp);
    } else {
      dragged.ReturnToOrigin();
    }
    return;
  }
  if (GearHolder* holder = PickAt<GearHolder>(at, gearHolderLayer)) {
    // The gear's own holder counts as free during the drag, so dropping it back there is an
    // ordinary placement.
    if (!holder->occupied && holder->CanBeUsed()) {
      dragged.PutIntoGearHolder(*holder);
      AdvanceTutorial(GearTutorialStates::Place, GearTutorialStates::BuyNew);
    } else dragged.ReturnToOrigin();
    return;
  }
  if (GearCreateRectangle* slot = PickAt<GearCreateRectangle>(at, gearRectangleLayer)) {
    if (!slot->isOccupied) dragged.PutIntoGearCreateRectangle(*slot);
    else dragged.ReturnToOrigin();
    return;
  }
  dragged.ReturnToOrigin();
}

// ---- The machine clock -------------------------------------------------------------------------

void GearManager::CheckTimer() {
  const float dt = engine::Time::deltaTime();
  // Both timers run on scaled time, so at multiplier 2 turns and balls come twice as often.
  createTimer += static_cast<double>(dt * timeMultiplier);
  turnTimer += dt * timeMultiplier;
  if (turnTimer > turnTime) {
    bool turned = false;
    thread_local std::vector<Gear*> gears;
    Gears(gears);
    for (Gear* g : gears) {
      GearHolder* h = g->holder.get();
      // Only gears linked to the first holder turn; those in the tray or in the hand are passed
      // over.
      if (g == currentGear.get() || g->gearInfo.state() != GearState::GearHolder || !h || !h->occupied || !h->canTurn)
        continue;
      g->Turn(timeMultiplier);
      turned = true;
    }
    for (MultiplierButton* m : multipliers)
      if (m) m->Turn(timeMultiplier);
    // Counted even when no gear turned, since the row multiplier buttons turn on this beat too.
    ++turnAmount;
    // Reset to zero instead of reduced by turnTime, so a long frame gives one turn and not a burst
    // of them.
    turnTimer = 0;
    if (turned && GearMode() && audioSource) {
      audioSource->Stop();
      audioSource->Play();
    }
  }
  if (ballDropperNew && createTimer > ballDropperNew->frequency()) {
    CreateBall();
    createTimer = 0;
  }
}

void GearManager::CreateBall() {
  if (!ballDropperNew || createPoints.empty()) return;
  // The pipes take turns: with 3 of them, index 4 uses the second one.
  CreatePoint* point = createPoints[static_cast<size_t>(createPointIndex) % createPoints.size()];
  // The fraction is cut off and 1 added, so 18.7 becomes 19 and a board with no turning gear still
  // drops balls worth 1.
  const int value = static_cast<int>(dollarValueIncrease) + 1;
  engine::Transform* ball = ballDropperNew->CreateBall(point->transform().position(), value);
  if (ball) {
    engine::RunFigures::Add(pipeValueSum, value);
    engine::RunFigures::Add(pipeBalls);
  }
  // The ride lasts as long as the gap between balls: at a frequency of 2 and double speed, 1
  // second. StartFollowing ignores a null ball.
  point->StartFollowing(ball, static_cast<float>(ballDropperNew->frequency() / timeMultiplier));
  ++createPointIndex;
}

void GearManager::IncreaseTurnSpeed() {
  ++speedUpTimes;
  // Taps are counted from the start, whatever the tutorial step; from the fourth on, a tap made at
  // the SpeedUp step ends the tutorial.
  if (speedUpTimes > 3) AdvanceTutorial(GearTutorialStates::SpeedUp, GearTutorialStates::Over);
  // Set, not added: tapping again renews the full time but does not stack it.
  speedUpTimer = speedUpTime;
  LightHaptic();
}

void GearManager::OnLateFrame() {
  speedUpTimer -= engine::Time::deltaTime();
  // The timer may run far below zero while nobody taps; that does no harm because a tap overwrites
  // it.
  timeMultiplier = speedUpTimer <= 0 ? 1.0f : 2.0f;
  if (!ballDropperNew) return;
  const float duration = static_cast<float>(ballDropperNew->frequency() / timeMultiplier);
  // Renewed each frame so that a ball already on its path changes pace when a speed-up starts or
  // ends.
  for (CreatePoint* p : createPoints)
    if (p && p->splineFollower) p->splineFollower->SetFollowDuration(duration);
}

}  // namespace game
