#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/GameTypes.h"
#include "game/progression/Level.h"
#include "game/progression/MapColors.h"
#include "game/progression/MaterialScriptable.h"

namespace engine {
class Image;
class ShapeRenderer;
class Text;
}  // namespace engine

namespace game {

class GridHelper;
class MapChangeHelper;
class MergeArea;
class RandomTurretButton;
class TurretManager;

/// The single owner of the current map and stage: reads the map table, keeps the stage and
/// the two prices of the current map, lays the map out (cells, multiplier obstacles, sky,
/// colours), drives the next and previous controls, charges for the second stage and the next
/// map, and persists the per-map stage record "tmp_level". The first instance is `Instance` and
/// survives scene loads; a rebuilt scene hands it its new references and calls SceneRebuilt.
/// Main thread only.
class LevelLoader final : public engine::Behaviour {
 public:
  static LevelLoader* Instance;
  static constexpr const char* levelFile = "tmp_level";
  /// Seconds of play between two accepted stage or map changes.
  static constexpr int kSwitchGuardSeconds = 2;
  static constexpr float kRecolourDelay = 0.35f;
  static constexpr float kMapChangeDelay = 0.9f;

  // Scene data.
  Levels levels;
  GridHelper* gridHelper = nullptr;
  TurretManager* turretManager = nullptr;
  MergeArea* mergeArea = nullptr;
  /// Sky colours; the scene's sky takes the one of the real map number, cycling.
  std::vector<engine::Color> skyboxes;
  engine::Ref<engine::ShapeRenderer> sky;
  /// The material whose albedo map is the map texture.
  std::shared_ptr<Material> colorPalette;
  /// The material slots recoloured per map and stage.
  std::vector<std::shared_ptr<Material>> emmisionMaterials;
  std::vector<std::string> mapTextures;
  engine::Ref<RandomTurretButton> randomTurretButton;
  MapColors mapColors;
  engine::Template MultiplyObstacle;
  engine::Ref<MapChangeHelper> mapChangeHelper;

  // The controls.
  engine::Ref<engine::Image> nextMapImage, previousMapImage, nextCanBeOpenedImage;
  /// The unlock control while affordable, and while too expensive.
  engine::Ref<engine::GameObject> nextLevelCanBeOpened, nextLevelCantBeOpened;
  /// The free next control and the previous control.
  engine::Ref<engine::GameObject> nextMapButton, previousMapButton;
  engine::Ref<engine::Text> price1, price2;
  engine::Ref<engine::Text> nextLevelLockedText, nextLevelUnlockedText, nextLevelText, previousLevelText;
  engine::Color mapChangeColor = engine::Color::Hex(0x3D8BFF);
  engine::Color stateChangeColor = engine::Color::Hex(0xF0506E);

  MapState mapState = MapState::Growth;
  bool secondPartUnlocked = false;
  /// Whether the highest unlocked map has its second stage bought (refreshed by LoadData).
  bool maxMapUnlockedSecondPart = false;
  /// The label of the control that leads to the second stage ("SecondStageDisplayName").
  std::string secondStageDisplayName = "BLAST";
  /// Play seconds at the last accepted stage or map change.
  float timeAtMapSwitch = 0;
  /// The current map's next-map price, and its second-stage price.
  double price = 0;
  double secondPartPrice = 0;

  /// Raised after every accepted stage change and map arrival, once the new stage is set.
  engine::Signal<> onLayoutChanged;

  /// The current map's table entry: maps past the end of the table reuse the last one.
  int mapIndex() const;
  int maxMapIndex() const;
  /// The current map has no board (its table entry lists no cells).
  bool levelHasNoCells() const;
  /// The stage index: two per map, the destruct stage second.
  int GetMapIndex() const { return 2 * mapIndex() + (mapState == MapState::Destruct ? 1 : 0); }
  /// The map texture of the current map (clamped), or "" without textures.
  std::string texture() const;
  engine::Color GetAlbedoColor(int slot) const;
  engine::Color GetEmmisionColor(int slot) const;
  /// Enough money for the control on offer: the next map once the second stage is bought, else
  /// the second stage.
  bool CanUnlock() const;

  /// Reads the table from the document "Levels"; an unreadable one leaves the table empty (logged).
  void ReadTable();
  /// The current map's entry with its saved stage record applied, copied into the loader.
  Level& LoadData();
  /// Lays out the current map: prices, cells, multiplier obstacles, sky, controls, colours.
  void LoadLevel();
  /// Writes the current map's entry as "tmp_level" into its folder.
  void SaveMapRecord();
  void ClearMultipliers();
  /// Returns every live ball to its pool.
  void ClearBalls();
  void SetPriceLabel();
  /// Recomputes which controls show, their labels and colours.
  void HandleLevelButtons();
  /// The next control: the second stage from the first, the next map from the second.
  void GoToNextLevel();
  /// The previous control: back from the second stage to the first.
  void GoToPreviousLevel();
  void MoveToSecondPart(bool isFirstUnlock);
  void MoveToFirstPart();
  /// Paints the material slots with the current map's colours for the current stage.
  void Recolour();
  /// The arrival on a new map, run by GameManager.GoToNextMap before it raises the map change:
  /// clears the balls, resets the board and lays the new map out in its first stage; a map never
  /// reached before is paid with the old map's next-map price.
  void MapArrival(bool isNewUnlockedMap);
  /// A scene load rebuilt the field around this surviving loader: lay the map out again.
  void SceneRebuilt();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  bool Guarded(const char* control) const;
  void RecolourLater();
  Level& Entry();
  Level fallback_;
  bool laidOut_ = false;
  engine::Subscription moneySubscription_;
};

}  // namespace game
