#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

/// Writes the run's numeric figures (the `--stats` registry) as one CSV row every
/// `kSampleSeconds` of game time, so a designer can see how a game develops rather than only
/// how it ended. The columns are the figures registered when the first row is written; figures
/// that depend on the wall clock are left out, and an income per second over the last minute
/// is added so that a seeded run writes the same bytes twice.
/// Lives across scene loads. Main thread only.
class SeriesRecorder final : public engine::Behaviour {
 public:
  static constexpr double kSampleSeconds = 10.0;

  /// Creates the recorder in the current engine; rows go to `path` (created or truncated).
  /// False (logged) when the file cannot be opened.
  static bool Begin(const std::filesystem::path& path);

  void Update() override;
  void OnApplicationQuit() override;

 private:
  void Sample(double t);

  std::ofstream out_;
  std::vector<std::string> columns_;
  std::vector<double> earned_;  // total earned at every sample
  long samples_ = 0;
};

}  // namespace game
