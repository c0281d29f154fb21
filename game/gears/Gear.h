#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/gears/GearInfo.h"

namespace engine {
class ShapeRenderer;
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class GearCreateRectangle;
class GearHolder;

/// The looks of the gear levels: a colour per level, repeating past the end of the list (the
/// board's shared material list).
struct GearMaterials {
  std::vector<engine::Color> colors;
  /// The colour of `level`, taking the list round again past its end; white for an empty list.
  engine::Color GetMaterialRecurring(int level) const;
  /// The board's own palette.
  static const GearMaterials& Default();
};

/// A gear on the board or in the tray: a toothed wheel whose colour and teeth say its level,
/// with the level (+1) written on it. Tagged "Gear"; picked on the gear layer while it rests.
class Gear final : public engine::Behaviour {
 public:
  static constexpr float kPlaceSeconds = 0.5f;
  static constexpr float kMergeSeconds = 0.3f;

  engine::Ref<engine::TextLabel> levelText;
  GearInfo gearInfo;
  engine::Ref<GearCreateRectangle> createRectangle;
  engine::Ref<GearHolder> holder;
  const GearMaterials* materialScriptable = &GearMaterials::Default();
  /// The wheel's shape (its look by level).
  engine::Ref<engine::ShapeRenderer> meshRenderer;
  /// The part that turns.
  engine::Transform* tr = nullptr;

  void Create(int level);
  /// Level label and colour from the level.
  void ChangeVisual();
  /// `other` goes up a level; this gear shrinks away and is destroyed.
  void Merge(Gear& other);
  void PutIntoGearHolder(GearHolder& target);
  void PutIntoGearCreateRectangle(GearCreateRectangle& slot);
  void RemoveFromGearHolder(GearHolder& from);
  void RemoveFromGearCreateRectangle(GearCreateRectangle& slot);
  /// Back into the recorded holder or slot, by gearState.
  void ReturnToOrigin();
  /// A quarter turn, neighbours the opposite way; over 0.3 x speedMultiplier seconds.
  void Turn(float speedMultiplier);
  /// Picked up for a drag: nothing holds it, and it leaves the gear layer.
  void PickUp();
  bool merging() const { return merging_; }

 private:
  void FinishTweens();
  engine::Tween move_, rotate_;
  bool merging_ = false;
};

}  // namespace game
