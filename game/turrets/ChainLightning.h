#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/Record.h"

namespace engine {
class GameObject;
}

namespace game {

/// Tuning of the lightning strike ("LightningValues").
struct LightningValues {
  float damage = 50;
  float multiplier = 1.05f;
};
NRBF_RECORD(LightningValues, "LightningValues", damage, multiplier);

/// The lightning power: strikes every ball on the field once.
class ChainLightning final : public engine::Behaviour {
 public:
  static ChainLightning* Instance;
  LightningValues lightningValues;
  std::vector<engine::GameObject*> sceneBalls;

  void ActivatePower();
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game
