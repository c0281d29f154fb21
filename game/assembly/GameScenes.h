#pragma once

namespace game {

/// The game's scenes: "Boot" (the long-lived managers; the game state then loads the game
/// scene) and "Dev" (the field). Registers both with the current engine.
struct GameScenes {
  static constexpr const char* kBootScene = "Boot";
  static constexpr const char* kGameScene = "Dev";
  static void Register();
  /// Builds the field into the current scene (the "Dev" builder).
  static void BuildField();
};

}  // namespace game
