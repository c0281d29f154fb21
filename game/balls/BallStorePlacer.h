#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

/// Where the banner strip ends: its top edge in screen pixels from the bottom of the screen.
class BannerTopSource {
 public:
  virtual ~BannerTopSource() = default;
  virtual float BannerTop() const = 0;
};

/// The banner strip kept at the bottom: dpi / 160 × 62 pixels high (160 dpi when unknown).
class BannerStrip final : public BannerTopSource {
 public:
  explicit BannerStrip(float dpi = 160.0f) : dpi_(dpi) {}
  float BannerTop() const override { return dpi_ / 160.0f * 62.0f; }

 private:
  float dpi_;
};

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
