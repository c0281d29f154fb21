#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The speakers: short mono clips (44.1 kHz, samples in -1..1) mixed a few at a time, by SDL2's
/// audio device on its own thread on the desktop and by the page's audio graph in the browser.
/// Clips are added by name once, then played by name from the main thread; an unknown name plays
/// nothing. At most one device is open, reachable through Current() while it lives; headless
/// runs open none. In the browser the device counts as muted until the player's first touch
/// lets the page make sound, and while the page is hidden. Main thread only, except the mixing,
/// which is the device's.
class SoundDevice {
 public:
  static constexpr int kSampleRate = 44100;
  /// Voices mixed at once; a play beyond that replaces the oldest voice.
  static constexpr int kVoices = 12;

  /// Opens the default output; null with `error` set when the system has no audio.
  static std::unique_ptr<SoundDevice> Open(std::string& error);
  /// The open device, or null.
  static SoundDevice* Current();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  /// Adds (or replaces) the clip `name`.
  void AddClip(const std::string& name, std::vector<float> samples);
  bool HasClip(std::string_view name) const;
  /// Starts the clip from its beginning at `gain` (0..1).
  void Play(std::string_view name, float gain = 1.0f);
  /// While muted, nothing new starts and what plays falls silent.
  void SetMuted(bool muted);
  bool muted() const;
  /// Plays started since the device opened (what tests and the run summary count).
  int plays() const;

 private:
  struct Impl;
  explicit SoundDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
