#pragma once
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace idle_sim {

/// The rows of one game: a time column "t" (seconds of the player's clock) and one column per figure.
struct Series {
  int seed = 0;
  std::vector<std::string> columns;         // without "t"
  std::vector<double> t;                    // one entry per row
  std::vector<std::vector<double>> values;  // values[row][column]; NaN where a cell is empty
  /// The column's index, or -1 when the game did not record it.
  int Column(const std::string& name) const;
};

/// The figure a game records for the player's clock (game seconds, advert seconds and the
/// seconds of popups and level-up screens), and the column that keeps a row's game seconds once
/// the rows stand on the player's clock.
inline constexpr const char* kPlayerClock = "playerSeconds";
inline constexpr const char* kGameClock = "gameSeconds";
/// Seconds between two samples, on the game's clock as the game writes them and on the player's.
inline constexpr double kSampleSeconds = 10.0;

/// Reads a series CSV; nullopt (with `error`) when it has no header or a malformed row. The rows
/// come back on the player's clock (OnPlayerClock), up to `playerLimitSeconds`.
std::optional<Series> ReadSeries(const std::filesystem::path& path, int seed, std::string& error,
                                 double playerLimitSeconds = std::numeric_limits<double>::infinity());

/// The game's rows (written every 10 s of game time) as samples every 10 s of the player's clock
/// from 0 to `limitSeconds`: each shows the last row written by then, with that row's game time in
/// the column "gameSeconds". A game that recorded no player's clock keeps its rows, cut at the limit.
Series OnPlayerClock(Series game, double limitSeconds);

/// How one game ended, as the simulator saw it.
struct GameResult {
  int seed = 0;
  bool ok = false;
  std::string failure;  // "exited with code 3", "killed by signal 11", "hung: stopped after 120 s"
  std::filesystem::path log;
  std::optional<Series> series;
};

/// One content folder's games.
struct GameSet {
  std::string name;     // "shipped", "content" or "against"
  std::string content;  // the folder, empty for the shipped content
  /// The bot that played: "all" takes every offer, "noads" never watches an advert.
  std::string player = "all";
  std::vector<GameResult> games;
  /// "shipped", or "shipped noads" where the player is not the one who takes every offer.
  std::string Label() const { return player == "all" ? name : name + " " + player; }
};

/// A milestone: the first sample at which `column` reaches `threshold` (the first column of the
/// list that a game recorded).
struct Milestone {
  std::string name;
  std::vector<std::string> columns;
  double threshold = 1;
};
/// The milestones the report tables, in order.
std::vector<Milestone> Milestones(const std::vector<GameSet>& sets);

/// Seconds (player's clock) at which `series` first reaches the milestone, if it does.
std::optional<double> Reached(const Series& series, const Milestone& m);

/// Stretches of a game that a designer should look at: no purchase for more than 3 minutes, or
/// money below the next turret price for more than 10.
struct DeadEnd {
  int seed = 0;
  std::string what;
  double from = 0, to = 0;  // seconds of the player's clock
};
std::vector<DeadEnd> DeadEnds(const Series& series);

/// The q-th quantile (0..1) of `v` with linear interpolation; NaN for an empty list.
double Quantile(std::vector<double> v, double q);

/// Writes runs.csv, summary.json and report.html into `dir`. False (with `error`) on a write
/// failure.
bool WriteReport(const std::filesystem::path& dir, const std::vector<GameSet>& sets, double minutes,
                 std::string& error);

}  // namespace idle_sim
