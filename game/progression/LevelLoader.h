#pragma once
#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace game {

/// The current map and stage. Only what the game state and analytics read exists so far.
class LevelLoader final : public engine::Behaviour {
 public:
  static LevelLoader* Instance;

  int mapIndex = 0;
  MapState mapState = MapState::Growth;
  /// Whether the highest unlocked map has its second stage bought.
  bool maxMapUnlockedSecondPart = false;
  /// The current map has no board cells: turrets stand freely on the field.
  bool levelHasNoCells = false;

  /// The stage index: two per map, the destruct stage second.
  int GetMapIndex() const { return 2 * mapIndex + (mapState == MapState::Destruct ? 1 : 0); }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
