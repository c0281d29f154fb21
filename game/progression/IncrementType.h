#pragma once
#include <optional>
#include <string_view>

namespace game {

/// The seven upgrades of the level-up bar; the numbers are saved and tuned, never reorder.
enum class IncrementType : int {
  DropSpeed = 0,
  OfflineIncome = 1,
  StunBullet = 2,
  Ricochet = 3,
  IncreaseDmg = 4,
  Lightning = 5,
  Clone = 6
};

inline constexpr int kIncrementTypeCount = 7;

/// The enumeration name ("DropSpeed"), which is also the upgrade's id and saved record name.
std::string_view ToString(IncrementType type);
std::optional<IncrementType> ParseIncrementType(std::string_view name);

}  // namespace game
