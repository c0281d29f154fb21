#pragma once
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/core/GameTypes.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

/// One physical dollar bill of the collector's pile, shown in the current map's currency.
class DollarBillController final : public engine::Behaviour {
 public:
  struct CurrencyLook {
    engine::GameObject* visual = nullptr;
    engine::Collider2D* collider = nullptr;
  };
  engine::Rigidbody2D* rb2d = nullptr;
  float horizontalMax = 3.0f, verticalMax = 6.0f;
  std::map<CurrencyTypes, CurrencyLook> currencies;

  /// Shows only the current currency's visual and enables only its collider.
  void ShowCurrency();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  engine::Subscription mapSubscription;
};

}  // namespace game
