#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// Saves the player record and the preferences once a minute of play, so that a crash or a
/// kill that no quit handler sees loses at most the last minute. Lives with the field.
class Autosave final : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 60.0f;
  void OnStart() override;
};

}  // namespace game
