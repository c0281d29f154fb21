#pragma once
#include <filesystem>
#include <string>

namespace app {

/// What a run of the game is asked for: the desktop reads it from the command line, the browser
/// page from its address and its storage.
struct Options {
  bool headless = false;
  bool realtime = false;
  bool help = false;
  /// The bot plays through scripted pointer input.
  bool autoplay = false;
  /// The bot's player: "all" takes every offer, "noads" never watches an advert.
  std::string player = "all";
  /// With autoplay: the folder the bot's pictures go to (see the --help text for their names).
  std::filesystem::path shots;
  /// Frames to run; 0 is no limit.
  int frames = 0;
  /// Seconds to run (game seconds headless, real seconds in a window); 0 is no limit.
  double seconds = 0;
  std::filesystem::path screenshot;
  int seed = 0;
  /// The persistent data folder; empty means the user's data folder for the game.
  std::filesystem::path data;
  std::filesystem::path content;
  std::filesystem::path stats;
  /// With a game scene: the run's figures as a CSV row every 10 s of game time.
  std::filesystem::path series;
  std::filesystem::path fonts;
  /// "game" (the game's boot scene, which loads the field) or "demo".
  std::string scene = "game";
  /// Behaviour of the local service stand-ins; empty means the built-in services.json.
  std::filesystem::path services;
  /// Minutes to move the saved game's last-seen time back before the game starts, as if it had
  /// been closed that long (0: leave it).
  int away = 0;
  /// The demo asks the SDK for an interstitial and a rewarded video.
  bool sdkDemo = false;
  /// Development lines (every money check, the SDK's chatter) reach stderr too.
  bool verbose = false;
  /// The device's memory in MB, which picks the quality tier (0: what the system reports).
  int memoryMb = 0;
  /// The window's size in screen points.
  int width = 540, height = 960;
};

}  // namespace app
