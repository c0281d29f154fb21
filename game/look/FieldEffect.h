#pragma once
#include "engine/core/Behaviour.h"
#include "game/core/PooleableObject.h"

namespace game {

/// A pooled one-shot (flash, burst, sound, bolt): replays its particles when taken from the
/// pool and returns itself after `lifeTime` game seconds.
class FieldEffect final : public engine::Behaviour {
 public:
  PooleableObject kind = PooleableObject::PopVfx;
  float lifeTime = 0.4f;
  void OnActivate() override;
  void OnFrame() override;

 private:
  float timer = 0;
};

}  // namespace game
