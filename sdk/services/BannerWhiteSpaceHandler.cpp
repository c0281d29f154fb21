/*
 * Keeps one strip sized to half the adaptive banner height and lets static calls show or hide it.
 * OnFrame compares the screen area with the last one seen and calls Refresh only on a change.
 */
#include "sdk/services/BannerWhiteSpaceHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/BannerMetrics.h"

namespace Zandor {
namespace {
engine::Ref<BannerWhiteSpaceHandler>& Shared() {
  static engine::Ref<BannerWhiteSpaceHandler> instance;
  return instance;
}
const engine::StaticReset kReset([] { Shared() = nullptr; });

// Covers the full screen from the origin; no insets are subtracted.
engine::Rect SafeArea() {
  const engine::Vec2 screen = engine::EventSystem::screenSize();
  return {0, 0, screen.x, screen.y};
}
}  // namespace

BannerWhiteSpaceHandler* BannerWhiteSpaceHandler::Instance() { return Shared().get(); }

void BannerWhiteSpaceHandler::OnCreate() {
  if (Shared() && Shared().get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Shared() = this;
  engine::KeepAcrossScenes(&gameObject());
  // The strip starts hidden until SetWhiteSpaceActive(true).
  if (auto* strip = whiteSpaceTransform.get()) strip->gameObject().SetActive(false);
}

void BannerWhiteSpaceHandler::OnDestroyed() {
  // A destroyed duplicate must not clear the surviving instance.
  if (Shared().get() == this) Shared() = nullptr;
}

void BannerWhiteSpaceHandler::SetWhiteSpaceActive(bool active) {
  BannerWhiteSpaceHandler* self = Instance();
  if (!self || !self->whiteSpaceTransform) return;
  self->whiteSpaceTransform->gameObject().SetActive(active);
}

bool BannerWhiteSpaceHandler::IsWhiteSpaceActive() {
  BannerWhiteSpaceHandler* self = Instance();
  return self && self->whiteSpaceTransform && self->whiteSpaceTransform->gameObject().activeSelf();
}

void BannerWhiteSpaceHandler::OnFrame() {
  if (!(SafeArea() == lastSafeArea)) Refresh();
}

void BannerWhiteSpaceHandler::Refresh() {
  const engine::Rect area = SafeArea();
  // Stored before the strip check, so a missing strip does not trigger a refresh every frame.
  lastSafeArea = area;
  engine::RectTransform* strip = whiteSpaceTransform.get();
  if (!strip) return;
  const engine::Canvas* canvas = strip->rootCanvas();
  const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
  const float heightPixels = platform::BannerMetrics::AdaptiveBannerHeight(area.w, engine::Screen::dpi()) * 0.5f;
  // Converts pixels to canvas units: a banner height of 150 gives 75 pixels, and a scale of 3
  // makes that 25 units. A non-positive scale skips the division.
  strip->sizeDelta.y = pixelsPerUnit > 0.0f ? heightPixels / pixelsPerUnit : heightPixels;
}

}  // namespace Zandor
