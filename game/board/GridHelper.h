#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/board/PriceData.h"
#include "game/core/GameTypes.h"

namespace game {

class Cell;
class TurretManager;
struct Level;

/// Owns the cells of the current map: builds them from the map table, prices the next paid
/// cell of the stage and keeps every cell's price and affordability look current. Also offers
/// the clone turret for a rewarded advert. Main thread only.
class GridHelper final : public engine::Behaviour {
 public:
  static constexpr float kCloneTurretSeconds = 30;

  // Scene data.
  engine::Template cellPrefab;
  std::vector<Cell*> cells;
  PriceData cellPrices;
  engine::Template clonerTurret;
  engine::Ref<engine::GameObject> clonerPermaButton;
  engine::Vec3 cloneTurretPosition{0, 0, 0};
  engine::Transform* gridParent = nullptr;
  TurretManager* turretManager = nullptr;

  /// Destroys the current cells and builds the grid of `level`.
  void LoadCells(const Level& level);
  void UpdateAvailability();
  /// The price of the next paid cell of the current stage.
  double GetPrice() const;
  double GetCellPrice(int index) const;
  /// Destroys the turret object of every cell; records are untouched.
  void ResetCells();
  void CreateCloneBall();
  void OnCellUnlocked() { UpdateAvailability(); }
  void OnMoneySpent() { UpdateAvailability(); }
  void OnMapStateChange(MapState) { UpdateAvailability(); }
  /// Writes the present layout as a map-table entry ("/tmp.json", or "/tmpd.json" lowered to the
  /// destruct stage) into the data folder, for level design.
  bool ExportLayout(bool destruct) const;

  void OnCreate() override;
  void OnStart() override;

 private:
  void SubscribeToAds();
  std::vector<engine::Subscription> subscriptions_;
  bool building_ = false;
  bool adsSubscribed_ = false;
};

}  // namespace game
