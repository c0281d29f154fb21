/*
 * Converts the banner strip's height from screen pixels to canvas units and caps it at
 * kBannerRoom.
 */
#include "game/core/UiStyle.h"

#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/core/BannerStrip.h"

namespace game {

float UiStyle::BannerHeight() {
  const float screenWidth = engine::EventSystem::screenSize().x;
  const float pixels = BannerStrip(engine::Screen::dpi()).BannerTop();
  // On a screen 1440 pixels wide, 180 pixels become 135 units. A width of 0 would divide by zero,
  // so the pixels are then used unscaled.
  const float canvas = screenWidth > 0.0f ? pixels * 1080.0f / screenWidth : pixels;
  return canvas < kBannerRoom ? canvas : kBannerRoom;
}

}  // namespace game
