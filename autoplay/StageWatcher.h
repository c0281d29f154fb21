#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace autoplay {

/// Watches the stage and map changes of the run for the run summary; lives across scene loads.
class StageWatcher final : public engine::Behaviour {
 public:
  /// Game seconds of the first BLAST (-1 before it) and of each map reached for the first time.
  static double firstBlastSecond;
  static std::vector<double> newMapSeconds;
  /// The highest map the run has reached.
  static int highestMap;

  /// Adds the watcher to the current engine unless one is there.
  static void Ensure();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Subscription stage_, map_;
};

}  // namespace autoplay
