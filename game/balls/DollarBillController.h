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
///
/// A bill that has lain still for `kSettleSeconds` settles: it becomes a fixed part of the pile,
/// so that the bills landing on it all the time do not keep the whole pile in the simulation.
/// Whoever takes away what held it up loosens it again (`Loosen`), and it falls and settles anew.
class DollarBillController final : public engine::Behaviour {
 public:
  static constexpr float kSettleSeconds = 0.5f;
  /// Below these a bill counts as lying still (units and degrees per second).
  static constexpr float kStillSpeed = 0.05f, kStillSpin = 5.0f;

  struct CurrencyLook {
    engine::GameObject* visual = nullptr;
    engine::Collider2D* collider = nullptr;
  };
  engine::Rigidbody2D* rb2d = nullptr;
  float horizontalMax = 3.0f, verticalMax = 6.0f;
  std::map<CurrencyTypes, CurrencyLook> currencies;

  /// Shows only the current currency's visual and enables only its collider.
  void ShowCurrency();
  bool settled() const;
  /// Lets a settled bill fall again; a bill that has not settled only starts its wait over.
  void Loosen();

  void OnCreate() override;
  void OnActivate() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  engine::Subscription mapSubscription;
  float stillSeconds_ = 0;
};

}  // namespace game
