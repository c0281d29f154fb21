#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/gears/GearInfo.h"

namespace engine {
class Collider2D;
class GameObject;
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class GearHolder;

/// The multiplier at the end of one grid row: locked until one rewarded advert, then it
/// multiplies the row's gear values while every holder of the row is occupied. Its rope runs
/// along the row and scrolls with the machine. Saved under the object's name.
class MultiplierButton final : public engine::Behaviour {
 public:
  /// The row factor: the remote value named like the object, the scene value by default.
  float multiplier = 2;
  bool multiplierActive = false;
  /// The rope's beads; they slide along the row by `turn` (the rope's texture offset).
  std::vector<engine::Transform*> rope;
  float ropeLength = 8;
  float turn = 0;
  engine::Ref<engine::GameObject> unlocked, locked;
  engine::Ref<engine::TextLabel> label;
  MultiplerData multiplerData;
  uint32_t layerMask = 0;
  std::vector<GearHolder*> holders;
  GearHolder* firstHolder = nullptr;
  engine::Collider2D* firstRaycastHit = nullptr;
  engine::Collider2D* secondRaycastHit = nullptr;

  /// `multiplier` when unlocked and the row is full, else 1.
  double GetMultiplier() const;
  void CheckAllHolders();
  void Turn(float speedMultiplier);
  /// Asks for the advert that unlocks it.
  void Unlock();
  /// The label and the two state objects.
  void Show();

  void OnStart() override;
  void OnFrame() override;

 private:
  void PlaceRope();
  engine::Tween turnTween_;
};

}  // namespace game
