#pragma once
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/idle_sim/Report.h"

namespace idle_sim {

/// One pacing goal of a designer's goals file. Every kind reads the series rows of each game of
/// the players it names; minutes are minutes of the player's clock.
struct Goal {
  enum class Kind {
    /// `figure` reaches `atLeast` between `fromMinute` and `byMinute`, or within `factor` times the
    /// minute at which player `relativeTo` reached it on the same seed.
    Reach,
    /// `figure` steps through first..last; each step takes at least `minMinutes`, and from the
    /// second on between `minRatio` and `maxRatio` times the step before it.
    Steps,
    /// The longest stretch in which the sum of `figures` stays the same, or (with `below`) in
    /// which `figure` stays under `below` and the sum of `figures` (when given) does not change,
    /// lasts at most `maxMinutes`.
    Stretch,
    /// Two rises of the counter `figure` lie at least `minMinutes` apart.
    Spacing,
    /// `figure` (divided by `dividedBy` and times `times`, when given) stays in [min, max].
    Range,
    /// Each map's second stage earns per minute at least `minRatio` times what its first stage
    /// earned in its last `windowMinutes` (figures "mapState", "map" and "incomePerSecond").
    StageIncome,
  };
  std::string name;
  Kind kind = Kind::Reach;
  /// The players the goal holds for ("all", "noads"); empty for every player.
  std::vector<std::string> players;
  std::string figure;
  std::vector<std::string> figures;
  std::string below, dividedBy, relativeTo;
  double atLeast = 1, times = 1, factor = 1;
  double fromMinute = 0, byMinute = std::numeric_limits<double>::infinity();
  /// Only rows in [afterMinute, untilMinute] count (Stretch, Spacing, Range, StageIncome).
  double afterMinute = 0, untilMinute = std::numeric_limits<double>::infinity();
  double maxMinutes = std::numeric_limits<double>::infinity(), minMinutes = 0;
  double minRatio = 0, maxRatio = std::numeric_limits<double>::infinity();
  double min = -std::numeric_limits<double>::infinity(), max = std::numeric_limits<double>::infinity();
  double windowMinutes = 5;
  int first = 1, last = 1;

  /// Every figure the goal reads.
  std::vector<std::string> Figures() const;
  bool HoldsFor(const std::string& player) const;
};

/// A goals file: the goals and the sweep they are judged on.
struct Goals {
  double minutes = 60;
  std::vector<int> seeds;
  std::string player = "both";
  std::vector<Goal> goals;
};

/// Reads a goals file; nullopt with `error` (one line, naming the goal and key) when it does not
/// parse or asks for something no goal kind knows.
std::optional<Goals> ReadGoals(const std::filesystem::path& path, std::string& error);

/// The first figure a goal reads that is not in `known`, or "".
std::string UnknownFigure(const Goals& goals, const std::set<std::string>& known);

/// One game that misses a goal, at the minute where it does.
struct GoalFailure {
  std::string goal, set, player;
  int seed = 0;
  double minute = 0;
  std::string what;
};

/// Every game that misses a goal, in goal order, then set and seed order. A game that failed to
/// play counts for no goal (the sweep reports it on its own).
std::vector<GoalFailure> CheckGoals(const Goals& goals, const std::vector<GameSet>& sets, double runMinutes);

}  // namespace idle_sim
