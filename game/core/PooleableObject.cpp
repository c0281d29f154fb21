/*
 * Converts pooled kinds to names and back through one table, where a name's index is taken as the
 * numeric value of its kind.
 */
#include "game/core/PooleableObject.h"

#include <array>

namespace game {
namespace {
constexpr std::array<std::string_view, kPooleableObjectCount> kNames = {
#define GAME_POOLEABLE_NAME(name) #name,
    GAME_POOLEABLE_OBJECTS(GAME_POOLEABLE_NAME)
#undef GAME_POOLEABLE_NAME
};
}  // namespace

std::string_view ToString(PooleableObject kind) {
  const int i = static_cast<int>(kind);
  // A value outside the table yields an empty view instead of an out-of-range read.
  return i >= 0 && i < kPooleableObjectCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<PooleableObject> ParsePooleableObject(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PooleableObject>(i);
  return std::nullopt;
}

}  // namespace game
