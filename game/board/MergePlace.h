#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/board/MergePlaceData.h"
#include "game/board/WeightedRandom.h"
#include "game/core/GameTypes.h"
#include "game/turrets/Icons.h"
#include "game/turrets/TurretData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MergeArea;

/// One slot of the merge area: holds a token (level and type) until it is dragged onto the
/// board, and now and then turns into a mystery box that gives a turret for a rewarded advert.
/// Lives on an interface element tagged "MergePlace". Main thread only.
class MergePlace final : public engine::Behaviour {
 public:
  // Scene data.
  MergePlaceData data;
  Icons icons;
  engine::Ref<engine::Image> turretIcon;
  engine::Ref<engine::Text> lvlTxt;
  engine::Ref<engine::Text> digiText;
  std::string mysteryBoxIcon = "mystery_box";
  MergeArea* mergeArea = nullptr;
  engine::Color multiplicationColor{1.0f, 0.6f, 0.2f, 1}, additionColor{0.3f, 0.9f, 0.4f, 1},
      miniGunColor{0.9f, 0.9f, 0.3f, 1}, missileColor{1.0f, 0.4f, 0.4f, 1};
  engine::Ref<engine::GameObject> timer;
  engine::Ref<engine::Image> timerImage;
  engine::Ref<engine::GameObject> mysteryBoxGOs;

  // Run-time.
  WeightedRandom mysteryBoxRandom;
  float mysteryBoxTimer = 0;
  float mysteryBoxTime = 10;
  bool isMysteryBox = false;
  /// Own copy of the two digit tables, for the digit label.
  TurretData turretData;

  void Initialize();
  void OnCreateTurret(int level, TurretType turretType);
  void OnMergeTurret();
  void OnTurretPickedUp();
  void ClickedAsMysteryBox();
  void InitializeAsMysteryBox();
  void SetSprite();
  void SetLvlText();
  /// The icon of a token of `level` of this slot's type on the current map and stage.
  std::string GetSprite(int level) const;
  /// The sprite of a turret token when the icon table has none: the game's art draws it from the
  /// turret's map, stage, type and level.
  static std::string TokenSprite(int map, MapState stage, TurretType type, int level);
  /// The slot's centre in screen pixels.
  engine::Vec2 GetScreePoint() const;
  bool IsEmpty() const { return data.level < 0 && !isMysteryBox; }

  static bool IsDigit(TurretType turretType);
  /// The type of a new turret: Default, or a random one of the stage's two on a digit map.
  static TurretType GetTurretType();

  void OnStart() override;
  void OnFrame() override;

 private:
  void CloseMysteryBox();
};

}  // namespace game
