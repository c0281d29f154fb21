#include "game/assembly/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"

namespace game {
namespace {

using engine::Layers;
using engine::Physics2D;

// Gives `name` the first free index from `from` unless it has one; true when it was named now.
bool NameIfMissing(int from, const char* name) {
  if (Layers::NameToLayer(name) >= 0) return false;
  for (int i = from; i < 32; ++i)
    if (Layers::LayerToName(i).empty()) {
      Layers::Define(i, name);
      return true;
    }
  return false;
}

void MeetNothing(int layer) {
  for (int other = 0; other < 32; ++other) Physics2D::IgnoreLayerCollision(layer, other);
}

// A layer only the pointer picks: named once for the process, but kept out of every contact in
// each world, as the collision masks belong to a world. A second world in the same process (the
// page's bench plays two games) found the name taken and left its own masks meeting everything.
void PointerOnly(int from, const char* name) {
  NameIfMissing(from, name);
  if (const int layer = Layers::NameToLayer(name); layer >= 0) MeetNothing(layer);
}

}  // namespace

void DefineGameLayers() {
  using L = GameLayer;
  Layers::Define(L::kBall, "Ball");
  Layers::Define(L::kBallBouncePoint, "BallBouncePoint");
  Layers::Define(L::kTurret, "Turret");
  Layers::Define(L::kFrame, "Frame");
  Layers::Define(L::kDollarBill, "DollarBill");
  Layers::Define(L::kDollarFloor, "DollarFloor");
  Layers::Define(L::kBullet, "Bullet");
  // Balls in play pass the bounce point and the balls still on their way to it: two big balls
  // knocked up onto the bumper would otherwise rest there against each other, take every shot
  // for minutes and hold back every new ball from the pipe.
  Physics2D::IgnoreLayerCollision(L::kBall, L::kBallBouncePoint);
  // Bills pile on their own floor and never push balls about; balls pass the bills' floor.
  for (int other = 0; other < 32; ++other) {
    if (other != L::kDollarBill && other != L::kDollarFloor && other != L::kFrame)
      Physics2D::IgnoreLayerCollision(L::kDollarBill, other);
    if (other != L::kDollarBill) Physics2D::IgnoreLayerCollision(L::kDollarFloor, other);
  }
  // Rockets meet balls and the frame only, and only as triggers.
  for (int other = 0; other < 32; ++other)
    if (other != L::kBall && other != L::kFrame) Physics2D::IgnoreLayerCollision(L::kBullet, other);
}

void DefineBoardLayers() {
  // High indices, clear of the game's own layer table.
  NameIfMissing(GameLayer::kBoardFrom, "Turret");
  // Cells are only ever picked by the pointer; nothing in the field touches them.
  PointerOnly(GameLayer::kCellFrom, "Cell");
}

void DefineGearLayers() {
  for (const char* name : {"GearLayer", "GearHolder", "GearRectangle", "GearButton"})
    PointerOnly(GameLayer::kGearFrom, name);
}

}  // namespace game
