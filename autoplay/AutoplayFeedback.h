#pragma once
#include "engine/io/RunFigures.h"

namespace autoplay {

/// The bot's problem report: once, after a few minutes of play, it presses the feedback button
/// and fills the SDK's form as a player would (category, message, send, done), one gesture per
/// call, through scripted pointer and text input.
struct AutoplayFeedback {
  /// Game seconds of play before the bot reports.
  static constexpr double kAfterSeconds = 90.0;
  /// Reports the bot sent this run.
  static const engine::RunFigure reportsSent;

  /// Plays the next gesture of the report; false when there is nothing to do now.
  static bool Step();
};

}  // namespace autoplay
