#pragma once

namespace game {

/// The two stages of a map.
enum class MapState : int { Growth = 0, Destruct = 1 };
/// Which board is in view.
enum class GameMode : int { normal = 0, gear = 1 };
enum class TurretType : int { Default = 0, DigitAddition = 1, DigitMultiplication = 2, DestructMissile = 3, DestructMiniGun = 4 };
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
