#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/board/UnlockableArea.h"

namespace engine {
class TextLabel;
class GameObject;
}  // namespace engine

namespace game {

/// A locked group of gear holders (a row), opened once for its price times inflation or, when
/// free, for a rewarded advert; saved under the object's name. Its lock object covers the
/// holders, shows the price and is the control: a press and release on it is the tap.
class GearUnlockableArea final : public engine::Behaviour {
 public:
  UnlockableArea area;
  /// The current price (originalPrice x inflation).
  double price = 0;
  /// The scene price.
  double originalPrice = 0;
  bool isFree = false;
  engine::Color nonUnlock = engine::Color(1, 0.3f, 0.3f, 1);
  engine::Ref<engine::TextLabel> priceText;
  engine::Ref<engine::GameObject> freeGO;
  engine::Ref<engine::GameObject> priceGO;
  /// The lock over the holders; destroyed once the area opens.
  engine::Ref<engine::GameObject> lockObject;
  /// The layers its lock is picked on.
  uint32_t layerMask = 0;

  /// The lock's action: an advert for a free area, else the price when coins exceed it.
  void Tap();
  /// Opens for good and saves.
  void Unlock();
  /// Price from inflation, lock shown or gone, price label.
  void Refresh();
  void OnMoneyChange();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  engine::Subscription money_, stage_;
  bool pressedOnLock_ = false;
  bool LockUnderPointer() const;
};

}  // namespace game
