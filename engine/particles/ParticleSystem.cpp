/*
 * Simulates and draws round particles grouped into cohorts, one for the particles born in the same
 * step. OnFrame either simulates at once or only adds the frame to a debt of time, which CatchUp
 * later pays off through Simulate. State reads and Draw settle that debt first, so they see the
 * particles as of now. Simulate ages cohorts, emits, then sorts the newborns by lifetime, and
 * Emit, Prune and Draw rely on each cohort being a contiguous range whose dead particles come
 * first.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

void ParticleSystem::OnCreate() {
  // Its own generator, seeded from the run's seed and this component's id: effects look the same
  // in every run with that seed and never take draws from the game's shared generator.
  rng_.InitState(Engine::Current().def().seed * 7919 + GetInstanceID());
}

void ParticleSystem::OnActivate() {
  if (playOnAwake) Restart();
}

void ParticleSystem::OnDeactivate() {
  // The debt is dropped before Clear, whose CatchUp would otherwise simulate it and could raise
  // stopped during deactivation.
  owed_ = 0.0f;
  owedFrames_ = 0;
  Clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
  // Owed time may already end the system; settling it first decides whether this call resumes the
  // cycle or starts from time 0.
  CatchUp();
  if (!playing_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    burstDone_ = false;
  }
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  CatchUp();
  emitting_ = false;
  if (clear) Clear();
  // With live particles left, the end comes later, in the Simulate step that counts the last
  // death.
  if (playing_ && live_ == 0) Finish();
}

void ParticleSystem::Restart() {
  owed_ = 0.0f;
  owedFrames_ = 0;
  Clear();
  // Play resets the time, the emission debt and the burst only for a system that is not playing.
  playing_ = false;
  Play();
}

void ParticleSystem::Clear() {
  CatchUp();
  particles_.clear();
  cohorts_.clear();
  live_ = 0;
  cohortOpen_ = false;
}

void ParticleSystem::Finish() {
  // The flags drop before the signal, so a listener that calls Play gets a fresh start from time
  // 0.
  playing_ = emitting_ = false;
  stopped.Raise();
}

void ParticleSystem::OnFrame() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (!playing_) return;
  // Only a listener waits for the end at the very frame it comes; drawing can wait for its draw.
  if (stopped.empty()) {
    owed_ += std::max(dt, 0.0f);
    ++owedFrames_;
    return;
  }
  Advance(dt);
}

bool ParticleSystem::isPlaying() const {
  const_cast<ParticleSystem*>(this)->CatchUp();
  return playing_;
}
bool ParticleSystem::isEmitting() const {
  const_cast<ParticleSystem*>(this)->CatchUp();
  return emitting_;
}
int ParticleSystem::particleCount() const {
  const_cast<ParticleSystem*>(this)->CatchUp();
  return live_;
}
float ParticleSystem::time() const {
  const_cast<ParticleSystem*>(this)->CatchUp();
  return time_;
}

void ParticleSystem::Advance(float dt) {
  CatchUp();
  Simulate(dt);
}

void ParticleSystem::CatchUp() {
  if (owedFrames_ == 0) return;
  float owed = owed_;
  int frames = owedFrames_;
  // Zeroed before simulating: a stopped listener that reads this system calls CatchUp again and
  // must find nothing owed.
  owed_ = 0.0f;
  owedFrames_ = 0;
  // What is on screen now was born in the last cycle and a lifetime: a looping system long
  // undrawn skips the cycles before (a finished one ends on its own within them).
  const float cycle = std::max(duration, 1e-3f);
  const float memory = cycle + startLifetime.max;
  if (looping && owed > memory) {
    particles_.clear();
    cohorts_.clear();
    live_ = 0;
    cohortOpen_ = false;
    time_ = std::fmod(time_ + (owed - memory), cycle);
    // Frames shrink in proportion to the time kept. With a cycle of 0.5 s and a longest life of
    // 0.6 s, memory is 1.1 s; 11 s owed over 660 frames become 1.1 s over about 66, then 64 steps.
    frames = std::max(1, static_cast<int>(static_cast<float>(frames) * memory / owed));
    owed = memory;
  }
  // One step per frame counted, as OnFrame would have made them, up to a bound on the work.
  const int steps = std::min(frames, 64);
  for (int i = 0; i < steps; ++i) Simulate(owed / static_cast<float>(steps));
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_ || dt < 0.0f) return;
  bool emptied = false;
  // Ageing comes before emission, so particles born in this step end it at age 0. The cached
  // nextDeath lets a cohort without deaths be skipped without touching its particles.
  for (Cohort& c : cohorts_) {
    c.age += dt;
    if (c.nextDeath > c.age) continue;
    while (c.dead < c.count && particles_[c.first + c.dead].lifetime <= c.age) {
      ++c.dead;
      --live_;
    }
    if (c.dead < c.count) c.nextDeath = particles_[c.first + c.dead].lifetime;
    emptied |= c.dead == c.count;
  }
  if (emptied) Prune();

  if (emitting_) {
    if (!burstDone_) {
      burstDone_ = true;
      Emit(burstCount);
    }
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    while (left > 0.0f && emitting_) {
      // The step is cut at cycle ends, so one long step can span several cycles, each with its
      // burst.
      const float slice = std::min(left, cycle - time_);
      emitDebt_ += rateOverTime * slice;
      // Only whole particles are emitted and the fraction carries over. At 30 per second and
      // slices of 0.05 s the debt reaches 1.5, emits 1 and keeps 0.5; the next slice makes it 2.0
      // and emits 2.
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      time_ += slice;
      left -= slice;
      // The tolerance ends the cycle despite float rounding, rather than leaving a sliver of a
      // slice.
      if (time_ >= cycle - 1e-6f) {
        if (looping) {
          time_ = 0.0f;
          Emit(burstCount);
        } else {
          time_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  if (cohortOpen_) {
    cohortOpen_ = false;
    const Cohort& c = cohorts_.back();
    // Sorting waits until the step's emissions are all in, because they share one cohort. The
    // cohort cannot be empty: Emit opens it only when it is about to add a particle.
    std::sort(particles_.begin() + c.first, particles_.begin() + c.first + c.count,
              [](const Particle& a, const Particle& b) { return a.lifetime < b.lifetime; });
    cohorts_.back().nextDeath = particles_[c.first].lifetime;
  }
  if (!emitting_ && live_ == 0) Finish();
}

void ParticleSystem::Prune() {
  // Packs the survivors to the front in place. The target never lies past the source, so the
  // forward copy is valid on overlapping ranges. With a first cohort of 4 all dead and a second of
  // 5 with 2 dead, particles 6 to 8 move to 0 to 2.
  size_t to = 0, kept = 0;
  for (Cohort& c : cohorts_) {
    if (c.dead == c.count) continue;
    // Its dead particles go too: the group's live ones start its range.
    const size_t from = c.first + c.dead, n = c.count - c.dead;
    std::copy(particles_.begin() + static_cast<std::ptrdiff_t>(from),
              particles_.begin() + static_cast<std::ptrdiff_t>(from + n),
              particles_.begin() + static_cast<std::ptrdiff_t>(to));
    cohorts_[kept++] = Cohort{c.age, c.nextDeath, static_cast<uint32_t>(to), static_cast<uint32_t>(n), 0};
    to += n;
  }
  cohorts_.resize(kept);
  particles_.resize(to);
}

void ParticleSystem::Emit(int n) {
  if (n <= 0) return;
  const glm::vec3 origin = transform().position();
  const glm::vec3 up = transform().up();
  const float base = std::atan2(up.y, up.x);
  const float half = glm::radians(std::clamp(spreadDegrees, 0.0f, 360.0f)) * 0.5f;
  // The limit counts live particles only; those that do not fit are lost, not postponed.
  for (int i = 0; i < n && live_ < maxParticles; ++i) {
    if (!cohortOpen_) {
      cohortOpen_ = true;
      cohorts_.push_back(Cohort{0.0f, 0.0f, static_cast<uint32_t>(particles_.size()), 0, 0});
    }
    Particle p;
    p.origin = {origin.x, origin.y};
    p.angle = base + rng_.Range(-half, half);
    p.speed = Sample(startSpeed);
    // The floor of 1 ms keeps the division by lifetime in Draw defined.
    p.lifetime = std::max(Sample(startLifetime), 1e-3f);
    p.size = Sample(startSize);
    particles_.push_back(p);
    ++cohorts_.back().count;
    ++live_;
  }
}

void ParticleSystem::Draw(Renderer& r) {
  CatchUp();
  for (const Cohort& c : cohorts_) {
    const float age = c.age;
    for (uint32_t i = c.first + c.dead; i < c.first + c.count; ++i) {
      const Particle& p = particles_[i];
      const float t = std::clamp(age / p.lifetime, 0.0f, 1.0f);
      const Color col = Color::Lerp(startColor, endColor, t);
      const float d = p.size * (1.0f + (endSizeScale - 1.0f) * t);
      // Position follows directly from age, with no stored velocity. Speed 2 at angle 0 with
      // gravity -4 gives an offset of (1, -0.5) at age 0.5.
      const glm::vec2 at = p.origin + p.speed * age * glm::vec2(std::cos(p.angle), std::sin(p.angle)) +
                           glm::vec2(0.0f, 0.5f * gravity * age * age);
      r.FillCircle(at, d * 0.5f, col);
    }
  }
}

}  // namespace engine
