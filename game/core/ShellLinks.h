#pragma once
#include <cstdint>
#include <string>

namespace game {

/// The few calls the game shell makes into the managers built above it: the level loader's
/// map and stage, the turret economy and the level-up bar after a map change, and the saved
/// records of the board and the map table that a save migration rewrites. The shell names none
/// of those managers; the assembly binds these links once per world, before the first scene's
/// managers are created, and a new world unbinds them. An unbound query answers as when the
/// level loader is missing (growth stage, second stage locked, stage index 0) and an unbound
/// call does nothing, as when its manager is missing. Main thread only.
struct ShellLinks {
  // The game state's inflation and the analytics' map number.
  bool (*inDestructStage)() = nullptr;
  bool (*maxMapUnlockedSecondPart)() = nullptr;
  /// Two per map, the destruct stage second.
  int (*stageIndex)() = nullptr;

  // What follows a change of map, in this order.
  void (*updateIncomePerSecond)() = nullptr;
  void (*resetLevelUpTarget)() = nullptr;

  // Save migration.
  /// Writes the map record of `folder` as left in its destruct stage with the second stage bought.
  void (*saveDestructUnlockedLevel)(const std::string& folder) = nullptr;
  /// Gives the merge slot saved in the binary file `file` of `folder` the turret type
  /// `newType()`, drawn only once the file has loaded; a file that does not load stays as it is.
  void (*retypeMergePlace)(const std::string& file, const std::string& folder, int32_t (*newType)()) = nullptr;
  /// The same for the cell saved as the JSON record `cell` of `folder`.
  void (*retypeCell)(const std::string& cell, const std::string& folder, int32_t (*newType)()) = nullptr;

  /// Replaces every link; the assembly calls it.
  static void Bind(const ShellLinks& links);
  /// The links of this world.
  static const ShellLinks& Get();
};

}  // namespace game
