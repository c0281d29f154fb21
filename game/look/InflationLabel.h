#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// The collector's "$ x INFLATION" strip with the number in it: what one dollar of a ball pays.
/// Rewrites its label only when the map's inflation changes.
class InflationLabel final : public engine::Behaviour {
 public:
  void OnFrame() override;

 private:
  double shown_ = -1;
};

}  // namespace game
