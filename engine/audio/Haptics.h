#pragma once
#include <cstddef>
#include <vector>

namespace engine {

/// The vibration patterns the device offers.
enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

/// One pattern played: a preset, or an emphasis pulse of `amplitude` and `frequency` (both 0..1).
struct HapticEvent {
  enum class Kind { Preset, Emphasis };
  Kind kind = Kind::Preset;
  HapticPreset preset = HapticPreset::Selection;
  float amplitude = 0.0f;
  float frequency = 0.0f;
  /// Real seconds since the engine started.
  double time = 0.0;
};

/// The vibration motor stand-in: it records what would be played (the newest, up to 1,000)
/// for tests and for an on-screen indicator. Switched off, it plays and records nothing.
/// Enabled and empty with every new engine. Main thread only.
struct Haptics {
  static void SetEnabled(bool enabled);
  static bool enabled();
  static void PlayPreset(HapticPreset preset);
  /// Values outside 0..1 are clamped; a non-finite one plays nothing (logged).
  static void PlayEmphasis(float amplitude, float frequency);
  /// Oldest first.
  static const std::vector<HapticEvent>& played();
  static void ClearPlayed();
};

}  // namespace engine
