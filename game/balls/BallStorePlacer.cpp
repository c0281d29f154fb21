/*
 * Records the gap to the line on creation, then on start moves to the banner top's height and puts
 * the line back at that gap.
 */
#include "game/balls/BallStorePlacer.h"

#include "engine/render/Camera.h"

namespace game {

void BallStorePlacer::OnCreate() {
  // Must be taken before OnStart moves this object.
  if (line) offset = transform().position() - line->position();
}

void BallStorePlacer::OnStart() {
  if (!bannerPlacer) return;
  const engine::Vec3 world =
      engine::Camera::main().ScreenToWorldPoint(engine::Vec3(0.0f, bannerPlacer->BannerTop(), 7.0f));
  engine::Vec3 p = transform().position();
  p.y = world.y;
  transform().SetPosition(p);
  if (line) line->SetPosition(p - offset);
}

}  // namespace game
