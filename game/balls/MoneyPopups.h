#pragma once
#include <string_view>

#include "engine/core/Transform.h"

namespace engine {
class TextLabel;
}

namespace game {

/// Keeps the field readable when money pops faster than it can be read: a pop-up born near
/// one still rising adds its amount to that one's label and shows nothing itself, and at most
/// kMostShown labels show at once (the oldest gives way). Only what is shown changes: every
/// pop-up still lives its own life, so the game runs the same with or without a screen.
/// Main thread only; the live labels belong to the current world.
class MoneyPopups {
 public:
  static constexpr int kMostShown = 6;
  /// A pop-up joins the one before it when born this close (world units) and this soon.
  static constexpr float kJoinX = 1.2f, kJoinY = 1.4f;
  static constexpr double kJoinSeconds = 0.5;
  /// The shortest life of a money pop-up (the small collected kind rises and fades in 0.7 s).
  static constexpr double kShortestLife = 0.7;

  /// Shows `amount` on `label` (text `prefix` + the formatted amount), or adds it to a label
  /// still rising near `at` and hides `label`.
  static void Show(engine::TextLabel* label, engine::Vec3 at, double amount, std::string_view prefix);
};

}  // namespace game
