#pragma once

namespace engine {

/// Facts about the device's screen that the game may change.
struct Screen {
  /// `sleepTimeout` values: the screen never dims or locks while the game runs, or it follows
  /// the device's own setting.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  /// SystemSetting in each new engine; the window applies the value on its next event pump.
  static int sleepTimeout();
  static void SetSleepTimeout(int value);

  /// The screen's density in pixels per inch; 0 when nothing reported it (headless runs, a
  /// display that does not tell). The window sets it when it opens; tests may set it too.
  static float dpi();
  static void SetDpi(float dpi);
};

}  // namespace engine
