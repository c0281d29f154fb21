#pragma once

namespace engine {

enum class QualityTier { Low = 0, Medium = 1, High = 2 };

/// How much of its look the game can afford on this device, chosen once per engine from the
/// device's memory (EngineDef::deviceMemoryMB, else what the system reports). Lower tiers give
/// up shadows, and the lowest also anti-aliasing (the renderer has no post-processing pass to
/// give up); every tier runs at 60 frames per second without waiting for the display's refresh.
/// Main thread only.
struct Quality {
  /// Below this much memory (MB) a device is low; below kMediumBelowMB it is medium.
  static constexpr int kLowBelowMB = 6500;
  static constexpr int kMediumBelowMB = 8500;
  static constexpr int kTargetFps = 60;

  /// The tier of a device with `megabytes` of memory; unknown memory (0 or less) counts as high.
  static QualityTier ForMemory(int megabytes);
  /// The system's memory in MB as the system reports it; 0 when it cannot tell.
  static int SystemMemoryMB();
  /// "low", "medium" or "high".
  static const char* Name(QualityTier tier);

  /// The current engine's tier and the memory it was chosen from.
  static QualityTier tier();
  static int memoryMB();
  static bool shadows() { return tier() == QualityTier::High; }
  static bool antiAliasing() { return tier() != QualityTier::Low; }
};

}  // namespace engine
