#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace autoplay {

/// Writes the run's numeric figures (the `--stats` registry) as one CSV row every
/// `kSampleSeconds` of game time, so a designer can see how a game develops rather than only
/// how it ended. The columns are the figures registered when the first row is written; figures
/// that depend on the wall clock are left out, and an income per second over the last minute
/// (per second of game time, and per second of the player's clock) is added so that a seeded
/// run writes the same bytes twice.
/// An engine system rather than an object: an object would take an instance identifier, and
/// identifiers seed the game's random draws, so recording a run would change it. Main thread only.
class SeriesRecorder final : public engine::EngineSystem {
 public:
  static constexpr double kSampleSeconds = 10.0;

  /// Starts the recorder of the current engine; rows go to `path` (created or truncated).
  /// False (logged) when the file cannot be opened.
  static bool Begin(const std::filesystem::path& path);

  void OnFrameEnd() override;

 private:
  void Sample(double t);
  /// Adds the money gained in this frame: the change of the coins plus what was spent.
  void TrackGains();

  std::ofstream out_;
  std::vector<std::string> columns_;
  std::vector<double> gains_;  // money gained in each sample's period
  std::vector<double> clock_;  // the player's clock (the engine's unscaled time) at each sample
  double gained_ = 0, lastCoins_ = 0, spentThisFrame_ = 0;
  const void* events_ = nullptr;  // the event hub spending is heard from
  engine::Subscription spent_;
  long samples_ = 0;
};

}  // namespace autoplay
