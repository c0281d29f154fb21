#include "game/assembly/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"

namespace game {

void DefineGameLayers() {
  using engine::Layers;
  Layers::Define(8, "Ball");
  Layers::Define(9, "BallBouncePoint");
  Layers::Define(10, "Turret");
  Layers::Define(11, "Frame");
  Layers::Define(12, "DollarBill");
  Layers::Define(13, "DollarFloor");
  Layers::Define(14, "Bullet");
  const int ball = 8, bouncePoint = 9, bill = 12, floor = 13, bullet = 14;
  // Balls in play pass the bounce point and the balls still on their way to it: two big balls
  // knocked up onto the bumper would otherwise rest there against each other, take every shot
  // for minutes and hold back every new ball from the pipe.
  engine::Physics2D::IgnoreLayerCollision(ball, bouncePoint);
  // Bills pile on their own floor and never push balls about; balls pass the bills' floor.
  for (int other = 0; other < 32; ++other) {
    if (other != bill && other != floor && other != 11) engine::Physics2D::IgnoreLayerCollision(bill, other);
    if (other != bill) engine::Physics2D::IgnoreLayerCollision(floor, other);
  }
  // Rockets meet balls and the frame only, and only as triggers.
  for (int other = 0; other < 32; ++other)
    if (other != 8 && other != 11) engine::Physics2D::IgnoreLayerCollision(bullet, other);
}

}  // namespace game
