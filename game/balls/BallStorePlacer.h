#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/core/BannerStrip.h"

namespace game {

/// Lines the bottom of the field up with the top of the banner advert, moving `line` with it.
class BallStorePlacer final : public engine::Behaviour {
 public:
  engine::Transform* line = nullptr;
  engine::Vec3 offset{0.0f};
  const BannerTopSource* bannerPlacer = nullptr;

  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
