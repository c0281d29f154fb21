#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/render/Visual.h"

namespace engine {

/// A value drawn uniformly from [min, max] for each particle.
struct ParticleRange {
  float min = 0.0f, max = 0.0f;
};

/// A burst or a stream of simple round particles (the stand-in for the engine's particle
/// systems, used by muzzle flashes, explosions, pops and stun effects). Particles leave the
/// object's world position in a cone around its up axis and live in world space. A cycle lasts
/// `duration` seconds: `burstCount` particles at its start, then `rateOverTime` per second;
/// a looping system starts the next cycle. The system plays while it emits or particles live;
/// once it has ended or was stopped and its last particle died, `stopped` is raised.
/// Main thread only.
class ParticleSystem final : public Visual {
 public:
  /// Seconds of one emission cycle.
  float duration = 0.5f;
  /// Starts the next cycle (and its burst) when one ends, until stopped.
  bool looping = false;
  /// Starts playing from time 0 whenever the component becomes enabled and active.
  bool playOnAwake = true;
  /// Runs on real time, so it keeps moving while the game's time scale is 0.
  bool useUnscaledTime = false;
  /// Particles emitted at once at the start of each cycle.
  int burstCount = 16;
  /// Particles emitted per second during a cycle.
  float rateOverTime = 0.0f;
  /// Live particles at most; emission beyond it is dropped.
  int maxParticles = 256;

  /// Seconds each particle lives.
  ParticleRange startLifetime{0.3f, 0.6f};
  /// World units per second at birth.
  ParticleRange startSpeed{2.0f, 4.0f};
  /// Diameter in world units at birth; it ends at `startSize * endSizeScale`.
  ParticleRange startSize{0.15f, 0.3f};
  float endSizeScale = 0.2f;
  /// Colour over life: from startColor at birth to endColor at death.
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);
  /// Full angle of the emission cone in degrees (360 is every direction).
  float spreadDegrees = 360.0f;
  /// Acceleration along world y (negative falls).
  float gravity = 0.0f;

  /// Raised once each time the system has stopped playing (its last particle died).
  Signal<> stopped;

  /// Starts (or resumes) emitting; a system that had ended starts again from time 0.
  void Play();
  /// Stops emitting; live particles finish their lives, or vanish at once with `clear`.
  void Stop(bool clear = false);
  /// Removes every particle and goes back to time 0 and plays (the "simulate from 0" restart).
  void Restart();
  /// Removes every live particle.
  void Clear();

  /// Emitting, or particles still alive after emission ended.
  bool isPlaying() const;
  bool isEmitting() const;
  int particleCount() const;
  /// Seconds into the current cycle.
  float time() const;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void Draw(Renderer& renderer) override;
  bool drawsInWorldSpace() const override { return true; }

  /// Advances the simulation by `dt` seconds. OnFrame advances it by the frame time; while
  /// nobody listens to `stopped`, only the time is counted there and the particles catch up when
  /// they are drawn or asked about, so frames that draw nothing (a headless run) pay nothing.
  void Advance(float dt);

 private:
  // The frames counted but not simulated yet, simulated now in as many steps (at most 64).
  void CatchUp();
  void Simulate(float dt);
  // A particle flies a parabola from where it was emitted, so where it is is worked out only
  // when it is drawn. Particles emitted in one frame age together: a step ages each such group
  // once, and the group keeps its particles by lifetime so their deaths are counted, not
  // searched; a frame that draws nothing pays only for its groups.
  struct Particle {
    glm::vec2 origin;
    float angle, speed;  // of its start velocity, radians and units per second
    float lifetime, size;
  };
  struct Cohort {
    float age;
    float nextDeath;        // the lifetime of its next particle to die (kept here: the particles
                            // themselves are touched only when one dies or is drawn)
    uint32_t first, count;  // its particles in particles_, shortest life first
    uint32_t dead;          // how many of them have died
  };
  void Emit(int n);
  void Finish();
  float Sample(ParticleRange r) { return rng_.Range(r.min, r.max); }

  void Prune();

  std::vector<Particle> particles_;
  std::vector<Cohort> cohorts_;
  int live_ = 0;
  bool cohortOpen_ = false;  // the last group takes this frame's emissions
  RandomGenerator rng_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  float owed_ = 0.0f;
  int owedFrames_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDone_ = false;
};

}  // namespace engine
