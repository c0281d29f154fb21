#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace game {

/// Starts the remote-settings service when it starts: initialise and sign in when online, then
/// fetch with empty attributes and log what arrived. Errors end the sequence; defaults stay.
class RemoteConfig final : public engine::Behaviour {
 public:
  void OnStart() override;

 private:
  engine::Routine FetchSequence();
  void ApplyRemoteSettings();
  engine::Subscription fetched_;
};

}  // namespace game
