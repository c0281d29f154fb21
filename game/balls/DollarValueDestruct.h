#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody2D;
class TextLabel;
}  // namespace engine

namespace game {

/// The floating "$" of money paid by a destruct hit: it grows, drifts with the ball and goes
/// back to its pool after 2 s.
class DollarValueDestruct final : public engine::Behaviour {
 public:
  engine::TextLabel* text = nullptr;
  engine::Rigidbody2D* rb2d = nullptr;
  void Initialize(double dollarValue, engine::Rigidbody2D* ballBody);

 private:
  engine::Routine Life();
};

}  // namespace game
