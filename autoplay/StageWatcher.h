#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/io/RunFigures.h"

namespace autoplay {

/// Watches the stage and map changes of the run for the run summary; one per run, kept across
/// scene loads.
class StageWatcher final : public engine::Behaviour {
 public:
  /// Game seconds of the first BLAST (-1 before it).
  static const engine::RunFigure firstBlastSecond;

  /// Adds the watcher to the current engine unless one is there.
  static void Ensure();

  /// Game seconds at which each map was reached for the first time.
  const std::vector<double>& newMapSeconds() const { return newMapSeconds_; }

  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::vector<double> newMapSeconds_;
  int highestMap_ = 0;
  engine::Subscription stage_, map_;
};

}  // namespace autoplay
