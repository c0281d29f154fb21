#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// Where a run's measurement joins the field while it is built. What a probe adds is made at a
/// fixed point of the build, so that a measured run stays the same run (object identifiers seed
/// the game's draws). The game itself installs none; each new engine starts without them.
struct FieldProbes {
  /// Called with the collector, right after its ball killer is added.
  static void (*atCollector)(engine::GameObject& collector);
  /// Called first when the stages are built.
  static void (*atStages)();
};

}  // namespace game
