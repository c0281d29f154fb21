#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/core/PooleableObject.h"

namespace engine {
class TextLabel;
}

namespace game {

/// The floating green "$" of collected money: rises, fades in and out, returns to its pool.
class DollarGain final : public engine::Behaviour {
 public:
  PooleableObject pooleableObject = PooleableObject::DollarGain;
  double income = 0;
  engine::TextLabel* text = nullptr;
  void Initialize();

 private:
  engine::Sequence sequence;
};

}  // namespace game
