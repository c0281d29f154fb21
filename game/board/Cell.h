#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/board/CellData.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class GridHelper;
class Turret;
class TurretManager;

/// One grid cell: locked until bought with coins or, for a free cell, a rewarded advert; once
/// unlocked it holds at most one turret. Its record is saved at every change. Main thread only.
class Cell final : public engine::Behaviour {
 public:
  CellData data;
  GridHelper* gridHelper = nullptr;
  TurretManager* turretManager = nullptr;
  engine::Ref<Turret> occupyingTurret;
  double price = 0;
  /// Position in the grid's list (the area reported when it is unlocked).
  int index = 0;

  // Visual parts (scene data).
  engine::Ref<engine::GameObject> unlockedVisual, rwVisuals, rwLoading, rwWatchable, pricedVisuals, outlier;
  engine::Ref<engine::TextLabel> priceText;

  void Initialize();
  void SetVisual();
  void SetPrice(double value);
  void HandleAffordability(double coins, double value);
  /// The player touched the locked cell: buy it, or watch an advert for a free one.
  void ClickToUnlock();

  bool CanBeOccupied() const { return data.isUnlocked && !data.isOccupied; }
  bool CanBeMergedInto(int lvl, TurretType turretType) const;
  bool CanBeSwapped(int lvl, TurretType turretType) const;

  void Occupy(Turret& turret);
  void Release();
  void Merge(Turret& other);
  /// Destroys the turret object standing here; the record is kept.
  void RemoveTurret();

 private:
  void Unlocked(double coinsSpent);

  const engine::TextLabel* pricedLabel_ = nullptr;  // the label that shows `price` already
};

}  // namespace game
