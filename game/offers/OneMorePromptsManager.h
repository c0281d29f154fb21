#pragma once
#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace game {

/// The one-more-gun offer: a free turret one level below a newly reached top level. Only the
/// entry point the economy calls exists so far; it opens nothing yet.
class OneMorePromptsManager final : public engine::Behaviour {
 public:
  /// Offers a turret of `gunLevel` and `turretType`; true when the offer was newly opened.
  bool OnOneMoreGun(int gunLevel, TurretType turretType);
};

}  // namespace game
