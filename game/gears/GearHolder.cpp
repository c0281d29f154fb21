/*
 * Spreads the turning state from cell to occupied cell by recursion, and tells whether a cell may
 * take a gear and where it stands.
 */
#include "game/gears/GearHolder.h"

#include "engine/core/GameObject.h"
#include "game/gears/GearUnlockableArea.h"

namespace game {

void GearHolder::CheckConnectivity(const std::vector<GearHolder*>& holders) {
  // Set before the recursion so neighbours do not call back here without end; the caller clears
  // the flags of all holders before a pass.
  isVisited = true;
  if (!occupied) {
    canTurn = false;
    return;
  }
  canTurn = true;
  const float x = coordinates.x, y = coordinates.y;
  const Vec2D around[] = {{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}};
  for (const Vec2D& at : around)
    for (GearHolder* h : holders)
      if (h && h->coordinates.Compare(at)) {
        if (!h->isVisited) h->CheckConnectivity(holders);
        break;
      }
}

bool GearHolder::CanBeUsed() const {
  const GearUnlockableArea* area = connectedArea.get();
  return !area || area->area.isOpen;
}

engine::Vec3 GearHolder::PlacePosition() const {
  const auto& children = transform().children();
  return children.empty() ? transform().position() : children.front()->position();
}

}  // namespace game
