#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
}

namespace game {

class GridHelper;
class LevelLoader;
class MergeArea;
class MergePlace;
class MergeTextController;
class TurretManager;
class TurretMover;

/// What the board is built with.
struct BoardDef {
  /// The turret template the economy creates turrets from; BoardTurretTemplate when empty.
  engine::Template turretPrefab;
  /// The interface parent of the merge-area slots and the trash (a canvas or one of its
  /// elements); the board makes its own canvas when null.
  engine::RectTransform* hud = nullptr;
  int slotCount = 5;
  /// The turret economy to wire in; TurretManager::Instance when null (inside a scene build,
  /// where nothing is awake yet, pass it).
  TurretManager* turretManager = nullptr;
  /// The map loader to lay the board out; LevelLoader::Instance, or a new one, when null.
  LevelLoader* levelLoader = nullptr;
};

/// The parts of one built board.
struct Board {
  GridHelper* gridHelper = nullptr;
  MergeArea* mergeArea = nullptr;
  std::vector<MergePlace*> slots;
  TurretMover* mover = nullptr;
  MergeTextController* label = nullptr;
  LevelLoader* levelLoader = nullptr;
  engine::RectTransform* trash = nullptr;
};

/// A cell: a rounded tile with its unlocked, priced (price, coin and lock) and advert looks.
engine::Template CellTemplate();
/// A plain turret: body, barrel, level label and range disc, tagged "Turret".
engine::Template BoardTurretTemplate();
/// Builds the grid, the merge area with its slots and trash at the bottom of the screen, the
/// drag controller and its label, and the map loader, wired to each other and to the turret
/// economy when it exists (it gets the merge area and, without one, the turret template).
/// Call after the game state, the event hub and the turret economy exist.
Board BuildBoard(const BoardDef& def = {});

}  // namespace game
