#pragma once
#include <cstddef>

namespace engine {

/// One figure of a run that the game raises as it plays ("gearsBought", "boostSecondsActive"):
/// named once, as a constant of the code that raises it; the value lives in RunFigures. A
/// figure made after the first engine started is a programming error.
class RunFigure {
 public:
  /// A whole count (written as an integer) or an amount.
  enum class Kind { Count, Amount };
  explicit RunFigure(const char* name, Kind kind = Kind::Count, double initial = 0);
  RunFigure(const RunFigure&) = delete;
  RunFigure& operator=(const RunFigure&) = delete;

  const char* name() const { return name_; }
  Kind kind() const { return kind_; }
  double initial() const { return initial_; }
  size_t index() const { return index_; }

 private:
  const char* name_;
  Kind kind_;
  double initial_;
  size_t index_;
};

/// The run's figures, one table per running world: every new Engine starts every figure at its
/// initial value. Raising one is an index into the table (no lookup, no allocation), so a
/// steady frame may raise as many as it likes. The run summary (RunStats) lists the ones it
/// writes. Main thread only.
struct RunFigures {
  static void Add(const RunFigure& figure, double amount = 1);
  static void Set(const RunFigure& figure, double value);
  static double Get(const RunFigure& figure);
  /// Sets every figure back to its initial value (the engine does this for each new world).
  static void Reset();
};

}  // namespace engine
