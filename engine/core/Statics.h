#pragma once

namespace engine {

/// Registers a reset that runs whenever a new Engine is created, so every static of a class
/// (an Instance pointer, a shared flag, a table) starts clean in each world. Declare one at
/// namespace scope next to the statics it resets:
///   static engine::StaticReset reset([] { GameManager::Instance = nullptr; });
struct StaticReset {
  explicit StaticReset(void (*reset)());
  /// Runs every registered reset; the engine calls it.
  static void RunAll();
};

}  // namespace engine
