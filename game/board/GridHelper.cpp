/*
 * Builds the grid of a map and keeps its prices and affordability current. LoadCells makes the
 * cells from the level's records; afterwards a change of money, stage or advert supply, or a
 * cell's own call, leads to UpdateAvailability, which works out one price and hands it to the
 * cells. CreateCloneBall and ExportLayout stand apart: one places a temporary turret after an
 * advert, the other writes the layout to disk.
 */
#include "game/board/GridHelper.h"

#include "game/progression/TutorialManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Record.h"
#include "game/board/Cell.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Utility.h"
#include "game/offers/AdManager.h"
#include "game/progression/Level.h"
#include "game/progression/LevelLoader.h"

namespace game {

namespace {
MapState Stage() { return LevelLoader::Instance ? LevelLoader::Instance->mapState : MapState::Growth; }
}  // namespace

void GridHelper::OnCreate() {
  if (const std::string text = RemoteConfigManager::GetJsonString("CellPrices"); !text.empty()) {
    PriceData parsed;
    std::string error;
    if (engine::JsonRead(text, parsed, &error)) cellPrices = std::move(parsed);
    else engine::Log::Warning("CellPrices does not parse, the scene's prices stay: {}", error);
  }
  if (EventManager::Instance) {
    subscriptions_.push_back(EventManager::Instance->OnMoneyChange.Connect([this] { UpdateAvailability(); }));
    subscriptions_.push_back(
        EventManager::Instance->OnStageChanged.Connect([this](MapState s) { OnMapStateChange(s); }));
  }
  SubscribeToAds();
}

void GridHelper::SubscribeToAds() {
  // Called from both OnCreate and OnStart; the flag keeps the second call from subscribing twice,
  // and stays false while there is no ad manager.
  if (adsSubscribed_ || !AdManager::Instance) return;
  adsSubscribed_ = true;
  subscriptions_.push_back(AdManager::Instance->OnRewardedLoadEvent.Connect([this] { UpdateAvailability(); }));
}

void GridHelper::OnStart() {
  // In a scene built at once the ad manager may wake after the grid.
  SubscribeToAds();
  if (!turretManager) turretManager = TurretManager::Instance;
  UpdateAvailability();
}

void GridHelper::LoadCells(const Level& level) {
  for (Cell* cell : cells) engine::Destroy(&cell->gameObject());
  cells.clear();
  if (!turretManager) turretManager = TurretManager::Instance;
  // Every cell refreshes the whole grid as it comes up; one refresh at the end does for all.
  building_ = true;
  for (const CellData& record : level.cells) {
    engine::GameObject* go = engine::Instantiate(cellPrefab, {record.posX, record.posY, 0.0f});
    if (!go) break;
    Cell* cell = go->GetComponent<Cell>();
    if (!cell) cell = go->AddComponent<Cell>();
    if (gridParent) go->transform().SetParent(gridParent, true);
    // These fields are set before Initialize, which loads by the record's name, creates the turret
    // through turretManager and calls back into the grid.
    cell->gridHelper = this;
    cell->data = record;
    cell->turretManager = turretManager;
    cell->index = static_cast<int>(cells.size());
    cells.push_back(cell);
    cell->Initialize();
    if (cell->index == 1 && TutorialManager::Instance) TutorialManager::Instance->placePosition = &cell->gameObject();
  }
  building_ = false;
  UpdateAvailability();
}

double GridHelper::GetCellPrice(int index) const {
  return cellPrices.GetPrice(index, GameManager::Instance ? GameManager::Instance->inflation() : 1.0);
}

// The index is the number of paid cells already open in the stage: with three open, price index 3
// is asked for. Free cells are left out, so opening one by advert does not raise the price.
double GridHelper::GetPrice() const {
  const bool destruct = Stage() == MapState::Destruct;
  int n = 0;
  for (const Cell* cell : cells)
    if (cell && cell->data.isUnlocked && !cell->data.isFree && cell->data.IsDestruct() == destruct) ++n;
  return GetCellPrice(n);
}

void GridHelper::UpdateAvailability() {
  if (building_) return;
  const double price = GetPrice();
  const double coins = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  for (Cell* cell : cells) {
    // The new price is passed in, since the cell's own price is only replaced by the next call.
    cell->HandleAffordability(coins, price);
    cell->SetPrice(price);
  }
}

void GridHelper::ResetCells() {
  for (Cell* cell : cells) cell->RemoveTurret();
}

void GridHelper::CreateCloneBall() {
  if (!AdManager::Instance || !AdManager::Instance->IsRewardedAvailable()) return;
  engine::Ref<GridHelper> self(this);
  Reward reward;
  reward.rewardId = "cloner_turret";
  reward.UniqueRewardAction = [self] {
    if (!self) return;
    if (engine::GameObject* clone = engine::Instantiate(self->clonerTurret, self->cloneTurretPosition))
      engine::Destroy(clone, kCloneTurretSeconds);
    if (self->clonerPermaButton) self->clonerPermaButton->SetActive(false);
    // The button stays hidden for the same 30 seconds as the clone lives, so it cannot ask for a
    // second clone meanwhile. The grid may go before the delay ends, hence the second test of
    // self.
    self->StartRoutine(Utility::Delay(kCloneTurretSeconds, [self] {
      if (self && self->clonerPermaButton) self->clonerPermaButton->SetActive(true);
    }));
  };
  AdManager::Instance->ShowRewardedVideo(std::move(reward));
}

bool GridHelper::ExportLayout(bool destruct) const {
  Level level;
  for (const Cell* cell : cells) {
    CellData record = cell->data;
    const engine::Vec3 p = cell->transform().position();
    record.posX = p.x;
    record.posY = p.y;
    if (destruct) {
      // Works on a copy, so the live cell keeps its place and name. A cell at y = 10 is written at
      // -12.5, and the "d_" prefix is what makes IsDestruct true for the record.
      record.posY -= 22.5f;
      record.name = "d_" + record.name;
    }
    level.cells.push_back(std::move(record));
  }
  const auto path = std::filesystem::path(SaveSystem::persistentDataPath()) / (destruct ? "tmpd.json" : "tmp.json");
  return engine::WriteFileAtomic(path, engine::JsonWrite(level));
}

}  // namespace game
