/*
 * Tracks whether a sound is playing and how far it has got, without producing any. A source stores
 * little more than the moment it was started, and its position is worked out on each query from a
 * shared audio clock. That clock is game time minus the total time spent paused, so one pause flag
 * holds every source at once.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
bool g_paused = false;
double g_pausedAt = 0.0;
double g_pausedTotal = 0.0;
StaticReset g_reset([] {
  g_paused = false;
  g_pausedAt = 0.0;
  g_pausedTotal = 0.0;
});
}  // namespace

void AudioListener::SetPause(bool paused) {
  // A repeated pause must not move g_pausedAt, or the part of the pause already past would count
  // as played time.
  if (paused == g_paused) return;
  if (paused) {
    g_pausedAt = Time::time();
  } else {
    g_pausedTotal += Time::time() - g_pausedAt;
  }
  g_paused = paused;
}

bool AudioListener::pause() { return g_paused; }

// Paused at 10 and resumed at 14, g_pausedTotal becomes 4, so at game time 15 this returns 11.
double AudioListener::time() { return (g_paused ? g_pausedAt : Time::time()) - g_pausedTotal; }

AudioSource::AudioSource(float clipLength, bool loop) : clipLength_(0.0f), loop_(loop) {
  if (clipLength >= 0.0f && std::isfinite(clipLength)) {
    clipLength_ = clipLength;
  } else {
    Log::Error("AudioSource: clip length {} is not a finite value >= 0; 0 is used", clipLength);
  }
}

void AudioSource::SetClipLength(float seconds) {
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::Error("AudioSource::SetClipLength: {} on '{}' is not a finite value >= 0; kept {}", seconds,
               gameObject().name(), clipLength_);
    return;
  }
  clipLength_ = seconds;
}

void AudioSource::Play() {
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("AudioSource on '{}': cannot play on an inactive object", gameObject().name());
    return;
  }
  playing_ = true;
  startedAt_ = AudioListener::time();
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  // A zero-length loop counts as not playing, which also keeps a zero divisor out of the fmod in
  // time().
  return loop_ ? clipLength_ > 0.0f : AudioListener::time() - startedAt_ < clipLength_;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  double t = AudioListener::time() - startedAt_;
  return static_cast<float>(loop_ ? std::fmod(t, static_cast<double>(clipLength_)) : t);
}

void AudioSource::RefreshEnabled() {
  if (!gameObject().activeInHierarchy()) Stop();
}

}  // namespace engine
