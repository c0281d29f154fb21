#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

/// UTC date and time as .NET counts it: 100-ns ticks since 0001-01-01 00:00:00.
struct DateTime {
  int64_t ticks = 0;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  static DateTime FromUnixMicros(int64_t us) { return {kUnixEpochTicks + us * 10}; }
  int64_t ToUnixSeconds() const { return (ticks - kUnixEpochTicks) / kTicksPerSecond; }
  struct Civil {
    int year, month, day, hour, minute, second;
  };
  /// Calendar fields of this instant.
  Civil ToCivil() const;
};

/// The wall clock. The engine reads it through Clock; tests install a FakeClock.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t UnixMicros() const = 0;
  /// Called once per frame with the frame's real duration; a fake clock may follow it.
  virtual void OnFrame(double /*realSeconds*/) {}
};

/// The machine's clock.
class SystemClock final : public IClock {
 public:
  int64_t UnixMicros() const override;
};

/// A clock that stands still unless told to move; it follows the frames' real time when
/// `followFrames` is on, so simulated runs see wall time pass with them.
class FakeClock final : public IClock {
 public:
  explicit FakeClock(int64_t unixSeconds = 1'767'225'600, bool followFrames = true)
      : micros_(unixSeconds * 1'000'000), followFrames_(followFrames) {}
  int64_t UnixMicros() const override { return micros_; }
  void OnFrame(double realSeconds) override {
    if (followFrames_) Advance(realSeconds);
  }
  void SetUnixSeconds(int64_t s) { micros_ = s * 1'000'000; }
  void Advance(double seconds) { micros_ += std::llround(seconds * 1e6); }
  void SetFollowFrames(bool on) { followFrames_ = on; }

 private:
  int64_t micros_;
  bool followFrames_;
};

/// Reads the current engine's wall clock.
struct Clock {
  /// Whole Unix seconds, truncated to 32 bits as time stamps are stored.
  static int32_t UnixSeconds();
  static int64_t UnixMicros();
  static DateTime UtcNow();
};

}  // namespace engine
