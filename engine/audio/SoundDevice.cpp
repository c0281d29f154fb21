/*
 * Mixes named mono clips into SDL's audio callback through a fixed set of voices. The main thread
 * adds clips and assigns them to voices, while the callback thread adds the voices up and frees
 * those that reach their end. One mutex guards the clips and voices on both sides, and the mute
 * flag is atomic so it can be changed without waiting for a mix.
 */
#include "engine/audio/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {

namespace {
SoundDevice* g_current = nullptr;
}

struct SoundDevice::Impl {
  SDL_AudioDeviceID device = 0;
  std::mutex mutex;  // clips and voices, shared with the mixing thread
  std::map<std::string, std::vector<float>, std::less<>> clips;
  struct Voice {
    // Points into a map node, whose address stays put when other clips are added. While it is set,
    // the clip is non-empty and the position is below its size; null marks a free voice.
    const std::vector<float>* clip = nullptr;
    size_t at = 0;
    float gain = 0;
    uint64_t started = 0;
  };
  Voice voices[kVoices];
  uint64_t serial = 0;
  std::atomic<bool> muted{false};
  int plays = 0;

  static void Mix(void* self, Uint8* stream, int bytes) {
    auto* impl = static_cast<Impl*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const size_t n = static_cast<size_t>(bytes) / sizeof(float);
    std::fill(out, out + n, 0.0f);
    std::lock_guard lock(impl->mutex);
    // Read once per buffer, so a mute takes effect at a buffer boundary. Voices still advance
    // while silent, so after unmuting a clip is heard from where it would have been.
    const bool silent = impl->muted.load();
    for (Voice& v : impl->voices) {
      if (!v.clip) continue;
      const size_t left = v.clip->size() - v.at, take = std::min(left, n);
      if (!silent)
        for (size_t i = 0; i < take; ++i) out[i] += (*v.clip)[v.at + i] * v.gain;
      v.at += take;
      if (v.at >= v.clip->size()) v.clip = nullptr;
    }
    // A soft limit: several loud clips at once bend instead of clipping hard.
    for (size_t i = 0; i < n; ++i) out[i] = out[i] / (1.0f + std::fabs(out[i]) * 0.5f);
  }
};

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string& error) {
  if (g_current) {
    error = "a sound device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("the audio system could not start: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  // At 44,100 samples a second this asks for about 23 ms per callback.
  want.samples = 1024;
  want.callback = &Impl::Mix;
  // The callback keeps this raw pointer. It stays valid when the unique_ptr is moved into the
  // SoundDevice, because the Impl itself does not move.
  want.userdata = impl.get();
  // With no format changes allowed, SDL converts for the hardware, so Mix can count on mono
  // floats.
  impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl->device == 0) {
    error = std::string("no audio output: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused; callbacks begin here, so the Impl must be ready by now.
  SDL_PauseAudioDevice(impl->device, 0);
  std::unique_ptr<SoundDevice> d(new SoundDevice(std::move(impl)));
  g_current = d.get();
  return d;
}

SoundDevice* SoundDevice::Current() { return g_current; }

SoundDevice::SoundDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundDevice::~SoundDevice() {
  if (g_current == this) g_current = nullptr;
  // Closing ends the callbacks, so it has to happen before impl_ is freed, which follows this
  // body.
  SDL_CloseAudioDevice(impl_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::AddClip(const std::string& name, std::vector<float> samples) {
  std::lock_guard lock(impl_->mutex);
  // A voice playing the old clip would read freed samples: stop those first.
  for (auto& v : impl_->voices)
    if (v.clip) {
      auto it = impl_->clips.find(name);
      if (it != impl_->clips.end() && v.clip == &it->second) v.clip = nullptr;
    }
  // Replacing a clip reuses its vector object, so a voice left on it would carry its old position
  // into the new samples.
  impl_->clips[name] = std::move(samples);
}

bool SoundDevice::HasClip(std::string_view name) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->clips.find(name) != impl_->clips.end();
}

void SoundDevice::Play(std::string_view name, float gain) {
  if (impl_->muted.load()) return;
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->clips.find(name);
  if (it == impl_->clips.end() || it->second.empty()) return;
  Impl::Voice* slot = &impl_->voices[0];
  for (auto& v : impl_->voices) {
    if (!v.clip) {
      slot = &v;
      break;
    }
    // With no free voice, the lowest serial is the oldest: if the voices hold 5 to 16, the one
    // with 5 is replaced.
    if (v.started < slot->started) slot = &v;
  }
  *slot = {&it->second, 0, std::clamp(gain, 0.0f, 1.0f), ++impl_->serial};
  ++impl_->plays;
}

void SoundDevice::SetMuted(bool muted) { impl_->muted = muted; }
bool SoundDevice::muted() const { return impl_->muted.load(); }
int SoundDevice::plays() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->plays;
}

}  // namespace engine
