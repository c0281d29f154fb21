/*
 * Plays a turret's fire animation on its barrel, as a there-and-back move or a scale punch;
 * without a barrel nothing happens.
 */
#include "game/turrets/ITurretAnimation.h"

namespace game {

void TurretAnimationSingle::Animate() {
  if (!barrel) return;
  // The moves are relative, so a running kick is finished first; cut short, it would leave the
  // barrel displaced.
  if (sequence.alive()) sequence.Complete();
  engine::Vec3 axis(0.0f);
  switch (localMoveType) {
    case LocalMoveType::X: axis.x = 1; break;
    case LocalMoveType::Y: axis.y = 1; break;
    case LocalMoveType::Z: axis.z = 1; break;
    default: return;
  }
  sequence = engine::Tweens::NewSequence();
  sequence.Append(engine::Tweens::LocalMove(*barrel, axis * -0.2f, 0.1f).SetRelative().SetEase(engine::Ease::Linear));
  sequence.Append(engine::Tweens::LocalMove(*barrel, axis * 0.2f, 0.1f).SetRelative().SetEase(engine::Ease::OutBack));
}

void TurretAnimationScale::Animate() {
  if (barrel) engine::Tweens::PunchScale(*barrel, engine::Vec3(punch), 0.2f, 10, 1.0f);
}

}  // namespace game
