#pragma once
#include "engine/core/Component.h"

namespace engine {

/// A sound of `clipLength` seconds, played over game time (no sound is made: this tells the
/// game what is playing). A source on an inactive object does not play; deactivating it stops
/// it. Main thread only.
class AudioSource final : public Component {
 public:
  explicit AudioSource(float clipLength = 0.0f, bool loop = false);

  float clipLength() const { return clipLength_; }
  /// A negative or non-finite length is refused (logged).
  void SetClipLength(float seconds);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  /// Plays from the start, also when already playing. Refused (logged) on an inactive object.
  void Play();
  void Stop();
  /// Playing and not yet at the end of the clip (a looping clip plays until stopped).
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;

 private:
  void RefreshEnabled() override;

  float clipLength_;
  bool loop_;
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace engine
