#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"
#include "game/progression/Level.h"

namespace engine {
class Text;
}

namespace game {

class GridHelper;
class MergeArea;
class TurretManager;

/// The single owner of the current map and stage: reads the map table, keeps the stage and
/// the two prices of the current map, lays the map out and persists the per-map stage record
/// "tmp_level". The first instance is `Instance` and survives scene loads. Main thread only.
class LevelLoader final : public engine::Behaviour {
 public:
  static LevelLoader* Instance;
  static constexpr const char* levelFile = "tmp_level";

  // Scene data.
  Levels levels;
  GridHelper* gridHelper = nullptr;
  TurretManager* turretManager = nullptr;
  MergeArea* mergeArea = nullptr;
  engine::Template MultiplyObstacle;
  engine::Ref<engine::Text> price1, price2;

  MapState mapState = MapState::Growth;
  bool secondPartUnlocked = false;
  /// Whether the highest unlocked map has its second stage bought (refreshed by LoadData).
  bool maxMapUnlockedSecondPart = false;
  double price = 0;
  double secondPartPrice = 0;

  /// The current map's table entry: maps past the end of the table reuse the last one.
  int mapIndex() const;
  int maxMapIndex() const;
  /// The current map has no board (its table entry lists no cells).
  bool levelHasNoCells() const;
  /// The stage index: two per map, the destruct stage second.
  int GetMapIndex() const { return 2 * mapIndex() + (mapState == MapState::Destruct ? 1 : 0); }

  /// Reads the table from the document "Levels"; an unreadable one leaves the table empty (logged).
  void ReadTable();
  /// The current map's entry with its saved stage record applied, copied into the loader.
  Level& LoadData();
  /// Lays out the current map: prices, cells, multiplier obstacles.
  void LoadLevel();
  /// Writes the current map's entry as "tmp_level" into its folder.
  void SaveMapRecord();
  void ClearMultipliers();
  void SetPriceLabel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Level fallback_;
};

}  // namespace game
