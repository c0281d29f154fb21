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
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    burstDone_ = false;
  }
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Restart() {
  particles_.clear();
  playing_ = false;
  Play();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Finish() {
  playing_ = emitting_ = false;
  stopped.Raise();
}

void ParticleSystem::OnFrame() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Advance(float dt) {
  if (!playing_ || dt < 0.0f) return;
  for (Particle& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    if (!burstDone_) {
      burstDone_ = true;
      Emit(burstCount);
    }
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    while (left > 0.0f && emitting_) {
      const float slice = std::min(left, cycle - time_);
      emitDebt_ += rateOverTime * slice;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      time_ += slice;
      left -= slice;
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
  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Emit(int n) {
  if (n <= 0) return;
  const glm::vec3 origin = transform().position();
  const glm::vec3 up = transform().up();
  const float base = std::atan2(up.y, up.x);
  const float half = glm::radians(std::clamp(spreadDegrees, 0.0f, 360.0f)) * 0.5f;
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.origin = {origin.x, origin.y};
    p.angle = base + rng_.Range(-half, half);
    p.speed = Sample(startSpeed);
    p.age = 0.0f;
    p.lifetime = std::max(Sample(startLifetime), 1e-3f);
    p.size = Sample(startSize);
    particles_.push_back(p);
  }
}

void ParticleSystem::Draw(Renderer& r) {
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color c = Color::Lerp(startColor, endColor, t);
    const float d = p.size * (1.0f + (endSizeScale - 1.0f) * t);
    const glm::vec2 at = p.origin + p.speed * p.age * glm::vec2(std::cos(p.angle), std::sin(p.angle)) +
                         glm::vec2(0.0f, 0.5f * gravity * p.age * p.age);
    r.FillCircle(at, d * 0.5f, c);
  }
}

}  // namespace engine
