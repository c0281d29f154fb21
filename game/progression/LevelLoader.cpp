/*
 * Holds the map table and the player's place in it, lays the current map out, and carries out the
 * moves between a map's two stages and on to the next map. OnCreate reads the table, the colours
 * and the saved record; OnStart then calls LoadLevel, which builds the scene from them. The table
 * entry of the current map is what gets saved, while mapState, secondPartUnlocked and the two
 * prices are working copies that LoadData refreshes, so a move has to update both. A stage change
 * happens at once, but a map change waits for a delay and GameManager's callback before MapArrival
 * finishes it.
 */
#include "game/progression/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Resources.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/balls/BallKiller.h"
#include "game/balls/BallNew.h"
#include "game/balls/MultiplyObstacle.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "game/progression/MapChangeHelper.h"

namespace game {

LevelLoader* LevelLoader::Instance = nullptr;
// The instance.
static engine::StaticReset resetLevelLoader([] { LevelLoader::Instance = nullptr; });

namespace {
// These helpers give map 0 and no coins when there is no GameManager, so the loader can still lay
// out a first map.
int CurrentMap() { return GameManager::Instance ? GameManager::Instance->map : 0; }
int MaxMap() { return GameManager::Instance ? GameManager::Instance->maxUnlockedMap : 0; }
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
int Count(const Levels& l) { return static_cast<int>(l.levels.size()); }
double Coins() { return GameManager::Instance ? GameManager::Instance->Coins() : 0.0; }
// Does not look at the balance itself; GoToNextLevel compares coins and price before a purchase
// goes ahead.
void Pay(double amount) {
  if (GameManager* gm = GameManager::Instance) gm->SetCoins(gm->Coins() - amount);
}
int SecondsPlayed() { return GameManager::Instance ? GameManager::Instance->totalSecondsPlayed : 0; }
AnalyticsManager* Analytics() { return AnalyticsManager::Instance; }

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
void Paint(const engine::Ref<engine::Image>& image, engine::Color color) {
  if (engine::Image* i = image.get()) i->color = color;
}
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}

// An index past the end gives the last item: index 5 in a list of 3 gives item 2. The list must
// not be empty, as there would be no valid range to clamp to; callers test that first.
template <class T>
const T& Clamped(const std::vector<T>& items, int index) {
  return items[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(items.size()) - 1))];
}

// A set with fewer colours than slots repeats its last colour for the rest; an empty set gives
// white.
engine::Color SlotColor(const std::vector<std::string>& colors, int slot) {
  if (colors.empty()) return engine::Color::White();
  return ParseColor(Clamped(colors, slot));
}

// A price the table gives must be a finite amount; a negative one would pay the player.
void CheckPrice(double& value, const char* what, size_t map, bool negativeMeansNone) {
  // A negative next-map price is kept, because the button and purchase code read anything not
  // above 0 as "no next map". The finite test also catches NaN, which would make every comparison
  // with the coins false.
  if (std::isfinite(value) && (value >= 0 || negativeMeansNone)) return;
  engine::Log::Error("LevelLoader: map {} has the {} {}; 0 is used", map, what, value);
  // Zero has a different effect for each price: the second stage becomes free, while the next map
  // counts as not for sale.
  value = 0;
}
}  // namespace

void LevelLoader::OnCreate() {
  // A second loader in the scene stops here with nothing read, and OnStart and SceneRebuilt turn
  // it away by the same instance.
  if (!ClaimFirstInstance(Instance, this)) return;
  secondStageDisplayName = RemoteConfigManager::GetString("SecondStageDisplayName", "BLAST");
  // Must come before LoadData, which picks its entry and both prices from this table.
  ReadTable();
  if (auto text = engine::Resources::Load("MapColors")) {
    // Parsed into a local first, so a document that fails halfway cannot leave mixed colours in
    // mapColors.
    MapColors parsed;
    std::string error;
    if (engine::JsonRead(*text, parsed, &error)) mapColors = std::move(parsed);
    else engine::Log::Error("LevelLoader: \"MapColors\" does not parse, the scene's colours stay: {}", error);
  }
  // Only the data is read here; the scene is laid out in OnStart. Stage and prices are thus
  // already set when LoadLevel first runs.
  LoadData();
}

void LevelLoader::OnStart() {
  if (Instance != this) return;
  // Laid out before subscribing, so a money change can only refresh buttons of a map that is
  // already loaded.
  LoadLevel();
  if (EventManager::Instance)
    moneySubscription_ = EventManager::Instance->OnMoneyChange.Connect([this] { HandleLevelButtons(); });
}

void LevelLoader::OnDestroyed() {
  // The handler captures this loader by plain pointer, so it must be disconnected before the
  // object goes.
  moneySubscription_.Reset();
  ReleaseInstance(Instance, this);
}

void LevelLoader::SceneRebuilt() {
  if (Instance != this || !laidOut_) return;  // the first OnStart lays the map out
  LoadLevel();
}

// Fills a local table and moves it into levels only at the end. When the text is empty or does not
// parse, levels stays as it was and Entry copes with an empty one.
void LevelLoader::ReadTable() {
  const std::string text = RemoteConfigManager::GetJsonString("Levels");
  Levels table;
  std::string error;
  if (text.empty() || !engine::JsonRead(text, table, &error)) {
    engine::Log::Error("LevelLoader: the map table does not parse: {}", error);
    return;
  }
  if (table.levels.empty()) engine::Log::Error("LevelLoader: the map table has no map; an empty map stands in");
  for (size_t m = 0; m < table.levels.size(); ++m) {
    Level& l = table.levels[m];
    CheckPrice(l.secondPartPrice, "second-stage price", m, false);
    CheckPrice(l.nextMapPrice, "next-map price", m, true);
    if (l.cells.empty()) engine::Log::Info("LevelLoader: map {} has no cells; turrets stand freely", m);
  }
  levels = std::move(table);
}

// Clamps the map number into the table: map 7 of a 5-map table gives 4. An empty table gives 0,
// which is no valid index there, so users of the result must test for emptiness first.
int LevelLoader::mapIndex() const { return std::max(0, std::min(CurrentMap(), Count(levels) - 1)); }
int LevelLoader::maxMapIndex() const { return std::max(0, std::min(MaxMap(), Count(levels) - 1)); }

// False also when there is no table at all, since index 0 then fails the count test.
bool LevelLoader::levelHasNoCells() const {
  const int i = mapIndex();
  return i < Count(levels) && levels.levels[static_cast<size_t>(i)].cells.empty();
}

std::string LevelLoader::texture() const {
  return mapTextures.empty() ? std::string() : Clamped(mapTextures, mapIndex());
}

// The colour set follows both map and stage, so the answer changes as soon as mapState does. A map
// beyond the last colour set uses that last set.
engine::Color LevelLoader::GetAlbedoColor(int slot) const {
  if (mapColors.maps.empty()) return engine::Color::White();
  const EmissionColors& set = Clamped(mapColors.maps, mapIndex());
  return SlotColor(mapState == MapState::Destruct ? set.colorsDestruct : set.colors, slot);
}

engine::Color LevelLoader::GetEmmisionColor(int slot) const {
  if (mapColors.maps.empty()) return engine::Color::White();
  const EmissionColors& set = Clamped(mapColors.maps, mapIndex());
  return SlotColor(mapState == MapState::Destruct ? set.colorsEmmisionDestruct : set.colorsEmmision, slot);
}

// Compares with the purchase that comes next: the second stage until it is bought, the next map
// after that.
bool LevelLoader::CanUnlock() const { return Coins() >= (secondPartUnlocked ? price : secondPartPrice); }

// Returns the table's own entry, not a copy. Changes made through it are what SaveMapRecord
// writes.
Level& LevelLoader::Entry() {
  // Without a table there is nothing to lay out; an empty map keeps the game running.
  return levels.levels.empty() ? fallback_ : levels.levels[static_cast<size_t>(mapIndex())];
}

// Merges the current map's saved record into its table entry, corrects an impossible stage, and
// refreshes the working copies. It overwrites price, so a caller that still needs the old map's
// price must keep it first.
Level& LevelLoader::LoadData() {
  Level& entry = Entry();
  // Only the purchase and the stage are taken from the record. Cells, prices and multipliers stay
  // those of the table, even though the whole entry is saved. Without a record the entry is left
  // as it stands.
  if (auto saved = SaveSystem::LoadDataJson<Level>(levelFile, MapFolder())) {
    entry.secondPartUnlocked = saved->secondPartUnlocked;
    entry.mapState = saved->mapState;
  }
  // Checked while still a plain number, so the cast to MapState below only sees one of the two
  // known stages.
  if (entry.mapState != static_cast<int>(MapState::Growth) && entry.mapState != static_cast<int>(MapState::Destruct)) {
    engine::Log::Error("LevelLoader: {} names the stage {}; the map opens in its first stage", levelFile,
                       entry.mapState);
    entry.mapState = static_cast<int>(MapState::Growth);
  }
  // A saved second stage that was never bought cannot be stood in.
  if (entry.mapState == static_cast<int>(MapState::Destruct) && !entry.secondPartUnlocked) {
    engine::Log::Error("LevelLoader: {} stands in the second stage without having bought it", levelFile);
    entry.mapState = static_cast<int>(MapState::Growth);
  }
  mapState = static_cast<MapState>(entry.mapState);
  secondPartUnlocked = entry.secondPartUnlocked;
  price = entry.nextMapPrice;
  secondPartPrice = entry.secondPartPrice;
  if (!levels.levels.empty())
    maxMapUnlockedSecondPart = levels.levels[static_cast<size_t>(maxMapIndex())].secondPartUnlocked;
  return entry;
}

// Writes the table entry, not mapState or secondPartUnlocked. A caller has to put its change into
// the entry first or the old values are saved.
void LevelLoader::SaveMapRecord() {
  if (levels.levels.empty()) return;
  SaveSystem::SaveDataJson(levels.levels[static_cast<size_t>(mapIndex())], levelFile, MapFolder());
}

void LevelLoader::SetPriceLabel() {
  const std::string text =
      "<size=75%>$<size=100%>" + Utility::FormatBigNumbers(secondPartUnlocked ? price : secondPartPrice, false);
  Write(price1, text);
  Write(price2, text);
}

void LevelLoader::ClearMultipliers() {
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Multiplier")) engine::Destroy(go);
}

// Balls go back to their pool instead of being destroyed; a tagged object without a BallNew is
// left alone.
void LevelLoader::ClearBalls() {
  for (const char* tag : {"BallInitial", "Ball"})
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
      if (BallNew* ball = go->GetComponent<BallNew>()) ball->ReturnToPool();
}

// Rebuilds the whole map and can run again at any time, as after a map change. LoadData comes
// first because the price label, buttons and colours all read the fields it sets.
void LevelLoader::LoadLevel() {
  laidOut_ = true;
  Level& level = LoadData();
  SetPriceLabel();
  if (gridHelper) gridHelper->LoadCells(level);
  // Obstacles of the former layout would otherwise stay beside the new ones.
  ClearMultipliers();
  if (level.multipliers && MultiplyObstacle)
    for (const Multiplier& m : *level.multipliers)
      if (engine::GameObject* go = engine::Instantiate(MultiplyObstacle, {m.posX, m.posY, 0.0f})) {
        // The tag is how ClearMultipliers finds this obstacle on the next layout.
        go->SetTag("Multiplier");
        if (auto* obstacle = go->GetComponent<game::MultiplyObstacle>()) obstacle->Initialize(m);
      }
  // Skies repeat instead of stopping at the last: with 3 skies, map 7 takes sky 1 (7 % 3). This
  // uses the raw map number, so it goes on changing past the end of the table.
  if (engine::ShapeRenderer* s = sky.get(); s && !skyboxes.empty())
    s->fillColor = skyboxes[static_cast<size_t>(std::max(0, CurrentMap()) % static_cast<int>(skyboxes.size()))];
  HandleLevelButtons();
  if (colorPalette) colorPalette->albedoMap = texture();
  Recolour();
  if (MapChangeHelper* helper = mapChangeHelper.get()) helper->Initialize(mapState, secondPartUnlocked);
  // Raised last, so listeners find the cells, obstacles and buttons already in place.
  onLayoutChanged.Raise();
}

void LevelLoader::Recolour() {
  // Without map colours the scene's own colours stand.
  if (mapColors.maps.empty()) return;
  // A material's place in the list is its colour slot, so reordering the list changes which colour
  // each one gets.
  for (size_t i = 0; i < emmisionMaterials.size(); ++i)
    if (Material* m = emmisionMaterials[i].get())
      m->SetColors(GetAlbedoColor(static_cast<int>(i)), GetEmmisionColor(static_cast<int>(i)));
}

// The scene keeps its former colours until the delay ends. Recolour reads map and stage at that
// moment, not at the time of the call.
void LevelLoader::RecolourLater() {
  engine::Ref<LevelLoader> self(this);
  StartRoutine(Utility::Delay(kRecolourDelay, [self] {
    if (self) self->Recolour();
  }));
}

// Shows at most one of the three next controls: affordable, too expensive, or free. On map 1 of 3,
// in the second stage with a next price of 500 and no later map reached, 400 coins show the locked
// one and 500 the affordable one. On the last map in its second stage none shows.
void LevelLoader::HandleLevelButtons() {
  try {
    const Level& entry = Entry();
    const int map = CurrentMap();
    const bool destruct = mapState == MapState::Destruct;
    // In the first stage the offer is the second stage, so the next map's price matters only in
    // the second.
    bool offerUnlock = (entry.nextMapPrice > 0 && map < Count(levels) - 1) || !destruct;
    // Going on costs nothing when a later map has been reached, or when this map's second stage is
    // bought but not on show.
    const bool freeNext = map < MaxMap() || (secondPartUnlocked && !destruct);
    // There is no way back to an earlier map: the previous control only leaves the second stage.
    Show(previousMapButton, destruct);
    const bool affordable = CanUnlock();
    offerUnlock = offerUnlock && !freeNext;
    Show(nextLevelCanBeOpened, offerUnlock && affordable);
    Show(nextLevelCantBeOpened, offerUnlock && !affordable);
    Show(nextMapButton, freeNext);
    Paint(nextCanBeOpenedImage, destruct ? mapChangeColor : stateChangeColor);
    const std::string label = destruct ? std::string("MAP") : secondStageDisplayName;
    for (auto* text : {&nextLevelText, &nextLevelUnlockedText, &nextLevelLockedText}) Write(*text, label);
    Paint(nextMapImage, destruct ? mapChangeColor : stateChangeColor);
    Write(previousLevelText, "");
    Paint(previousMapImage, stateChangeColor);
  } catch (const std::exception& e) {
    engine::Log::Error("HandleLevelButtons exception caught mapIndex is {}", mapIndex());
    engine::Log::Error("HandleLevelButtons exception caught levels.levels.length is {}", Count(levels));
    engine::Log::Error("{}", e.what());
  }
}

// True means the press is to be dropped. Both controls ask this first, so a quick double press
// cannot buy or switch twice.
bool LevelLoader::Guarded(const char* control) const {
  if (SecondsPlayed() - timeAtMapSwitch < kSwitchGuardSeconds) {
    engine::Log::Debug("LevelLoader: {} pressed within {} s of the last change; ignored", control, kSwitchGuardSeconds);
    return true;
  }
  if (UIManager* ui = UIManager::Instance; ui && (ui->isSkillOpen || ui->isPopUpOpen)) {
    engine::Log::Debug("LevelLoader: {} pressed while a window is open; ignored", control);
    return true;
  }
  return false;
}

// Does one of three things: starts the change to the next map, re-enters a bought second stage for
// free, or buys the second stage. All refusals return before timeAtMapSwitch is set, so a refused
// press does not lock the controls.
void LevelLoader::GoToNextLevel() {
  if (Guarded("the next control")) return;
  Level& entry = Entry();
  const bool destruct = mapState == MapState::Destruct;
  if (destruct) {
    // A map below the highest one reached already has its successor open, so neither price nor
    // coins are tested.
    const bool replay = CurrentMap() < MaxMap();
    const bool paidNext = entry.nextMapPrice > 0 && CurrentMap() < Count(levels) - 1;
    if (!replay && !paidNext) {
      engine::Log::Debug("LevelLoader: this map has no next map to open");
      return;
    }
    if (!replay && Coins() < price) {
      engine::Log::Debug("LevelLoader: the next map costs {} and {} is not enough", price, Coins());
      return;
    }
  } else if (!secondPartUnlocked && Coins() < secondPartPrice) {
    engine::Log::Debug("LevelLoader: the second stage costs {} and {} is not enough", secondPartPrice, Coins());
    return;
  }
  timeAtMapSwitch = static_cast<float>(SecondsPlayed());

  if (destruct) {
    if (UIManager::Instance) UIManager::Instance->ApplyTransition();
    engine::Ref<LevelLoader> self(this);
    // Nothing is paid or reset yet. GameManager changes the map number after the delay, and its
    // callback says whether the map is new, which decides the payment in MapArrival.
    StartRoutine(Utility::Delay(kMapChangeDelay, [self] {
      if (!self || !GameManager::Instance) return;
      GameManager::Instance->GoToNextMap([self](bool isNew) {
        if (self) self->MapArrival(isNew);
      });
    }));
  } else if (secondPartUnlocked) {
    // Entry first, then the save, then MoveToSecondPart, which sets the working copy that
    // HandleLevelButtons reads.
    entry.mapState = static_cast<int>(MapState::Destruct);
    SaveMapRecord();
    MoveToSecondPart(false);
    HandleLevelButtons();
    if (TurretManager* tm = turretManager ? turretManager : TurretManager::Instance) tm->ResetForNewState(false);
    if (AnalyticsManager* a = Analytics()) a->GoToMap(GetMapIndex() - 1, GetMapIndex());
  } else {
    Pay(secondPartPrice);
    entry.secondPartUnlocked = true;
    // Set before MoveToSecondPart, whose price label would otherwise still show the second stage's
    // price instead of the next map's.
    secondPartUnlocked = true;
    entry.mapState = static_cast<int>(MapState::Destruct);
    // Buying on the highest reached map also changes this flag, which LoadData otherwise refreshes
    // only on the next load.
    if (mapIndex() == maxMapIndex()) maxMapUnlockedSecondPart = true;
    SaveMapRecord();
    MoveToSecondPart(true);
    HandleLevelButtons();
    if (TurretManager* tm = turretManager ? turretManager : TurretManager::Instance) tm->ResetForNewState(true);
    if (AnalyticsManager* a = Analytics()) a->NextMapUnlocked(price);
  }
  // Stage changes only. A map change gets its layout event from LoadLevel, once MapArrival has
  // run.
  if (!destruct) {
    if (RandomTurretButton* r = randomTurretButton.get()) r->Reset(true);
    if (EventManager::Instance) EventManager::Instance->OnStageChanged.Raise(mapState);
    onLayoutChanged.Raise();
  }
  RecolourLater();
}

// Runs when GameManager has already moved to the new map, so the current map below is the one
// arrived at.
void LevelLoader::MapArrival(bool isNewUnlockedMap) {
  if (BallKiller* killer = engine::FindFirst<BallKiller>()) killer->ResetBallKillerData();
  // Kept before LoadData replaces price. Leaving a map with next price 500 for one with 2000, the
  // player owes 500, but price reads 2000 after the load.
  const double toPay = price;
  ClearBalls();
  Level& entry = LoadData();
  // A map is entered in its first stage even if its record says otherwise. The purchase flag is
  // untouched, so a second stage bought earlier stays free to enter.
  entry.mapState = static_cast<int>(MapState::Growth);
  mapState = MapState::Growth;
  // LoadLevel below reads the record again; without this save the stage from the old record would
  // come back.
  SaveMapRecord();
  if (TurretManager* tm = turretManager ? turretManager : TurretManager::Instance) tm->ResetForNewMap();
  if (mergeArea) mergeArea->ResetArea();
  if (gridHelper) gridHelper->ResetCells();
  if (isNewUnlockedMap) {
    engine::Log::Debug("!Price: {}", price);
    Pay(toPay);
    if (AnalyticsManager* a = Analytics()) a->NextMapUnlocked(toPay);
  } else if (AnalyticsManager* a = Analytics()) {
    a->GoToMap(GetMapIndex() - 1, GetMapIndex());
  }
  // Comes after the resets, so the new cells and obstacles are laid onto a cleared board.
  LoadLevel();
}

// Leads from the second stage back to the first on the same map and costs nothing. The purchase is
// kept, so GoToNextLevel can return without paying.
void LevelLoader::GoToPreviousLevel() {
  if (Guarded("the previous control")) return;
  if (mapState != MapState::Destruct) {
    // The control is hidden in the first stage; a press only plays the curtain.
    if (UIManager::Instance) UIManager::Instance->ApplyReverseTransition();
    return;
  }
  timeAtMapSwitch = static_cast<float>(SecondsPlayed());
  Entry().mapState = static_cast<int>(MapState::Growth);
  SaveMapRecord();
  mapState = MapState::Growth;
  MoveToFirstPart();
  HandleLevelButtons();
  if (TurretManager* tm = turretManager ? turretManager : TurretManager::Instance) tm->ResetForNewState(false);
  if (RandomTurretButton* r = randomTurretButton.get()) r->Reset(true);
  if (EventManager::Instance) EventManager::Instance->OnStageChanged.Raise(mapState);
  if (AnalyticsManager* a = Analytics()) a->GoToMap(CurrentMap() + 1, CurrentMap());
  onLayoutChanged.Raise();
  RecolourLater();
}

// Shared by the purchase and the free return; the flag tells the helper which it is. Changes only
// the scene and the working stage, so the caller must have updated and saved the entry.
void LevelLoader::MoveToSecondPart(bool isFirstUnlock) {
  if (MapChangeHelper* helper = mapChangeHelper.get()) helper->GotoSecondPart(isFirstUnlock);
  mapState = MapState::Destruct;
  if (mergeArea) mergeArea->ResetArea();
  SetPriceLabel();
}

// The counterpart for going back. The label is written again but still shows the next map's price,
// since that choice depends on the purchase and not on the stage.
void LevelLoader::MoveToFirstPart() {
  if (MapChangeHelper* helper = mapChangeHelper.get()) helper->GoToFirstPart(false);
  mapState = MapState::Growth;
  if (mergeArea) mergeArea->ResetArea();
  SetPriceLabel();
}

}  // namespace game
