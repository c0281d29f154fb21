// The sound device of WebAssembly builds: the page's WebAudio graph. Browsers let a page make
// sound only after the player touched it, so the audio context starts on the first touch (or
// key); until then, and while the page is hidden, the device counts as muted and plays nothing.
#include <emscripten.h>

#include <algorithm>
#include <map>

#include "engine/audio/SoundDevice.h"

namespace engine {

namespace {
SoundDevice* g_current = nullptr;

// Module.za: ctx (null until the first touch), clips (id -> samples, and their buffers once the
// context exists), the master chain (mute gain -> soft limit -> speakers) and the voices playing.
// clang-format off
EM_JS(int, za_open, (int sampleRate, int voices), {
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  const z = Module.za = {ctx: null, clips: [], voices: [], muted: false, plays: 0};
  const unlock = () => {
    if (!z.ctx) {
      try {
        z.ctx = new AC();
      } catch (e) {
        console.warn("Playing without sound: " + e.message);
        return;
      }
      // The desktop mixer's soft limit, x / (1 + |x| / 2), over four times full scale.
      const shaper = z.ctx.createWaveShaper(), n = 1025, curve = new Float32Array(n);
      for (let i = 0; i < n; i++) { const x = 4 * (2 * i / (n - 1) - 1); curve[i] = x / (1 + Math.abs(x) * 0.5); }
      shaper.curve = curve;
      const pre = z.ctx.createGain();
      pre.gain.value = 0.25;
      z.master = z.ctx.createGain();
      z.master.gain.value = z.muted ? 0 : 1;
      z.master.connect(pre);
      pre.connect(shaper);
      shaper.connect(z.ctx.destination);
      z.clips.forEach((c) => { if (c) z.buffer(c); });
    }
    if (z.ctx.state !== "running" && !document.hidden) z.ctx.resume().catch(() => {});
  };
  z.buffer = (c) => {
    c.buffer = z.ctx.createBuffer(1, Math.max(1, c.samples.length), sampleRate);
    c.buffer.getChannelData(0).set(c.samples);
  };
  z.running = () => !!z.ctx && z.ctx.state === "running" && !document.hidden;
  z.play = (id, gain) => {
    const c = z.clips[id];
    if (!c || !c.buffer || !z.running()) return 0;
    // A play beyond the voices replaces the oldest, as on the desktop.
    while (z.voices.length >= voices) { const old = z.voices.shift(); try { old.stop(); } catch (e) {} }
    const src = z.ctx.createBufferSource(), g = z.ctx.createGain();
    src.buffer = c.buffer;
    g.gain.value = gain;
    src.connect(g);
    g.connect(z.master);
    src.onended = () => { const i = z.voices.indexOf(src); if (i >= 0) z.voices.splice(i, 1); g.disconnect(); };
    z.voices.push(src);
    src.start();
    return 1;
  };
  // Activation comes with a release, a click or a key; each of them tries until sound runs.
  for (const type of ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"])
    window.addEventListener(type, unlock, {capture: true, passive: true});
  document.addEventListener("visibilitychange", () => {
    if (!z.ctx) return;
    if (document.hidden) z.ctx.suspend().catch(() => {});
    else z.ctx.resume().catch(() => {});
  });
  return 1;
});
// clang-format on

// clang-format off
EM_JS(void, za_clip, (int id, const float* samples, int n), {
  const z = Module.za;
  const c = {samples: HEAPF32.slice(samples >> 2, (samples >> 2) + n), buffer: null};
  z.clips[id] = c;
  if (z.ctx) z.buffer(c);
});
// clang-format on

// clang-format off
EM_JS(int, za_play, (int id, float gain), { return Module.za.play(id, gain); });
// clang-format on

// clang-format off
EM_JS(void, za_mute, (int muted), {
  const z = Module.za;
  z.muted = !!muted;
  // What plays falls silent at once, without a click.
  if (z.master) z.master.gain.setTargetAtTime(z.muted ? 0 : 1, z.ctx.currentTime, 0.005);
});
// clang-format on

// clang-format off
EM_JS(int, za_running, (), { return Module.za && Module.za.running() ? 1 : 0; });
// clang-format on

}  // namespace

struct SoundDevice::Impl {
  std::map<std::string, int, std::less<>> clips;  // name -> the page's clip id
  bool muted = false;
  int plays = 0;
};

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string& error) {
  if (g_current) {
    error = "a sound device is already open";
    return nullptr;
  }
  if (!za_open(kSampleRate, kVoices)) {
    error = "this browser has no audio output";
    return nullptr;
  }
  std::unique_ptr<SoundDevice> d(new SoundDevice(std::make_unique<Impl>()));
  g_current = d.get();
  return d;
}

SoundDevice* SoundDevice::Current() { return g_current; }

SoundDevice::SoundDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundDevice::~SoundDevice() {
  if (g_current == this) g_current = nullptr;
}

void SoundDevice::AddClip(const std::string& name, std::vector<float> samples) {
  auto it = impl_->clips.find(name);
  const int id = it != impl_->clips.end() ? it->second : static_cast<int>(impl_->clips.size());
  impl_->clips[name] = id;
  za_clip(id, samples.data(), static_cast<int>(samples.size()));
}

bool SoundDevice::HasClip(std::string_view name) const { return impl_->clips.find(name) != impl_->clips.end(); }

void SoundDevice::Play(std::string_view name, float gain) {
  if (muted()) return;
  auto it = impl_->clips.find(name);
  if (it == impl_->clips.end()) return;
  if (za_play(it->second, std::clamp(gain, 0.0f, 1.0f))) ++impl_->plays;
}

void SoundDevice::SetMuted(bool muted) {
  if (muted == impl_->muted) return;
  impl_->muted = muted;
  za_mute(muted ? 1 : 0);
}

bool SoundDevice::muted() const { return impl_->muted || !za_running(); }
int SoundDevice::plays() const { return impl_->plays; }

}  // namespace engine
