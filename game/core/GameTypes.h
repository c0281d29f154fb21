#pragma once
#include <cstdint>

namespace game {

/// The two stages of a map.
enum class MapState : int { Growth = 0, Destruct = 1 };
/// Which board is in view.
enum class GameMode : int { normal = 0, gear = 1 };
enum class TurretType : int {
  Default = 0,
  DigitAddition = 1,
  DigitMultiplication = 2,
  DestructMissile = 3,
  DestructMiniGun = 4
};
/// The highest turret level a saved record may bring in. Lookups clamp a level past a table's end
/// to its last row; this bound keeps a hand-edited level and the sums made from it (a merge adds
/// one) far from the end of the integer range.
inline constexpr int32_t kMaxSavedTurretLevel = 1000;
/// The last TurretType value.
inline constexpr int32_t kLastTurretType = 4;

enum class BulletType : int { Normal = 0, Clone = 1, Richochet = 2, Lightning = 3, Stun = 4 };
/// Currency shown per map pair.
enum class CurrencyTypes : int { Note = 0, Diamond = 1, Coin = 2, Cup = 3 };
/// Scenes of the game; the enumeration name is the scene's name.
enum class SceneNames : int { Dev = 0 };

inline const char* ToString(SceneNames s) {
  switch (s) {
    case SceneNames::Dev: return "Dev";
  }
  return "";
}

}  // namespace game
