#pragma once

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
  explicit BannerStrip(float dpi = 160.0f) : dpi_(dpi > 0.0f ? dpi : 160.0f) {}
  float BannerTop() const override { return dpi_ / 160.0f * 62.0f; }

 private:
  float dpi_;
};

}  // namespace game
