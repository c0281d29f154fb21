#pragma once
#include <optional>
#include <string>

namespace game {

/// Brings saves of older versions up to date, once, right after the player record is loaded.
struct UpdateFixer {
  /// Runs, in order, every fix whose threshold the saved version is below.
  static void FixUpdates();
  /// Whether `version` is below `value`, comparing dot-separated whole numbers from the left.
  /// A missing or empty version is below any threshold; none when a part is not a number.
  static std::optional<bool> CheckVersionBelowValue(const std::string& version, const std::string& value);

  static void FixComingFrom110AndBelow();
  static void FixComingFrom114AndBelow();
  static void FixComingFrom122AndBelow();
  static void FixComingFrom123AndBelow();
};

}  // namespace game
