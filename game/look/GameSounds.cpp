/*
 * Builds its clips from tones and noise, then decides what to play by comparing the field with a
 * snapshot from the frame before. OnStart takes the first snapshot, so what already stands on the
 * board makes no sound. Each OnFrame reads the board, coins and counters, sends the differences to
 * Play and stores the new values last. Play holds back repeats of a clip that come too soon. The
 * clip names given to Synthesise's device and to Play must match.
 */
#include "game/look/GameSounds.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundDevice.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "game/balls/FieldStats.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/core/GameManager.h"
#include "game/offers/AdManager.h"

namespace game {

const engine::RunFigure GameSounds::played{"soundsPlayed"};
namespace {

constexpr float kRate = static_cast<float>(engine::SoundDevice::kSampleRate);
constexpr float kTau = 6.2831853f;

// A tone gliding from `f0` to `f1` Hz over `seconds`, with a quick attack and an exponential
// fall; `shape` mixes a sine (0) towards a soft square (1) for a brighter voice.
std::vector<float> Tone(float f0, float f1, float seconds, float decay, float shape = 0.0f) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate, u = t / seconds;
    // Phase is summed sample by sample rather than computed from t, which keeps the wave unbroken
    // while the pitch glides: 440 to 660 Hz passes 550 halfway.
    phase += kTau * (f0 + (f1 - f0) * u) / kRate;
    const float s = std::sin(phase);
    const float v = s * (1 - shape) + std::tanh(3 * s) * shape;
    // The 4 ms ramp avoids a click at the start; with a decay of 60 the tone is down to about 5%
    // after 0.05 s.
    const float env = std::min(1.0f, t / 0.004f) * std::exp(-decay * t);
    out[i] = 0.5f * v * env;
  }
  return out;
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, size_t offset, float gain = 1.0f) {
  // The buffer grows to hold the end of the second sound, so a late note is not cut off.
  if (a.size() < offset + b.size()) a.resize(offset + b.size());
  for (size_t i = 0; i < b.size(); ++i) a[offset + i] += b[i] * gain;
  return a;
}

size_t At(float seconds) { return static_cast<size_t>(seconds * kRate); }

std::vector<float> Noise(float seconds, float decay, unsigned seed) {
  // A fixed seed gives the same noise on each run.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  float low = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    low += (d(rng) - low) * 0.35f;  // a little darker than white noise
    out[i] = 0.4f * low * std::exp(-decay * static_cast<float>(i) / kRate);
  }
  return out;
}

}  // namespace

void GameSounds::Synthesise(engine::SoundDevice& device) {
  device.AddClip("tap", Tone(900, 700, 0.05f, 60, 0.2f));
  device.AddClip("buy", Mix(Tone(520, 520, 0.12f, 25, 0.3f), Tone(780, 780, 0.16f, 20, 0.3f), At(0.07f)));
  device.AddClip(
      "merge", Mix(Mix(Tone(440, 660, 0.18f, 14), Tone(660, 990, 0.22f, 12), At(0.06f)), Noise(0.12f, 30, 3), 0, 0.5f));
  device.AddClip("unlock", Mix(Mix(Tone(392, 392, 0.14f, 18, 0.2f), Tone(523, 523, 0.14f, 18, 0.2f), At(0.08f)),
                               Tone(784, 784, 0.3f, 10, 0.2f), At(0.16f)));
  device.AddClip("collect", Tone(1320, 1760, 0.07f, 40));
  device.AddClip("shot", Mix(Noise(0.05f, 70, 7), Tone(220, 110, 0.05f, 60), 0, 0.6f));
  // Four rising notes start 0.1 s apart; the last one starts at 0.3 s and rings for 0.4 s.
  device.AddClip("reward", Mix(Mix(Tone(523, 523, 0.12f, 12), Tone(659, 659, 0.12f, 12), At(0.1f)),
                               Mix(Tone(784, 784, 0.12f, 12), Tone(1047, 1047, 0.4f, 6), At(0.1f)), At(0.2f)));
}

GameSounds::Board GameSounds::Read() const {
  Board b;
  if (grid)
    for (Cell* c : grid->cells) {
      if (!c || c->data.IsDestruct()) continue;
      b.unlocked += c->data.isUnlocked ? 1 : 0;
      if (c->data.isUnlocked && c->data.isOccupied && c->data.occupiedTurretLevel >= 0) {
        ++b.turrets;
        // Two level 3 turrets are worth 8 + 8 = 16, the same as one of level 4, so a merge leaves
        // the sum unchanged.
        b.worth += std::ldexp(1.0, c->data.occupiedTurretLevel);
      }
    }
  if (mergeArea)
    for (MergePlace* p : mergeArea->mergePlaces)
      if (p && !p->isMysteryBox && p->data.level >= 0) {
        ++b.turrets;
        b.worth += std::ldexp(1.0, p->data.level);
      }
  return b;
}

void GameSounds::OnStart() {
  last_ = Read();
  coins_ = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  hits_ = engine::RunFigures::Get(FieldStats::ballHits);
  rewards_ = engine::RunFigures::Get(AdManager::rewardsPaid);
}

void GameSounds::Play(const char* name, float gain, float minGap) {
  static const char* const kNames[] = {"tap", "buy", "merge", "unlock", "collect", "shot", "reward"};
  size_t slot = 0;
  while (slot < 7 && std::strcmp(kNames[slot], name) != 0) ++slot;
  const double now = engine::Time::unscaledTime();
  if (slot < 7 && now - lastPlayed_[slot] < minGap) return;
  // The time is noted before the mute check, so a muted play also uses up its gap.
  if (slot < 7) lastPlayed_[slot] = now;
  engine::SoundDevice* device = engine::SoundDevice::Current();
  if (!device || device->muted()) return;
  device->Play(name, gain);
  engine::RunFigures::Add(played);
}

void GameSounds::OnFrame() {
  engine::SoundDevice* device = engine::SoundDevice::Current();
  // Nobody hears a run without a device (a headless one): nothing to watch for. A device that
  // opens later starts from what the field is then.
  if (!device) {
    unheard_ = true;
    return;
  }
  if (unheard_) {
    unheard_ = false;
    OnStart();
  }
  device->SetMuted(engine::AudioListener::pause());
  const Board now = Read();
  const double coins = GameManager::Instance ? GameManager::Instance->Coins() : coins_;
  if (engine::Input::GetMouseButtonDown(0)) Play("tap", 0.35f, 0.05f);
  // At most one of unlock, merge and buy sounds per frame, tested in that order. A merge is one
  // turret fewer with equal worth; the 0.5 margin is below the 1 that a level 0 turret adds, so
  // merely losing a turret does not pass for a merge.
  if (now.unlocked > last_.unlocked) Play("unlock", 0.8f, 0.1f);
  else if (now.turrets == last_.turrets - 1 && std::fabs(now.worth - last_.worth) < 0.5) Play("merge", 0.9f, 0.05f);
  else if (coins < coins_ - 1e-9 && now.turrets > last_.turrets) Play("buy", 0.7f, 0.05f);
  if (coins > coins_ + 1e-9) Play("collect", 0.18f, 0.12f);
  // Only the rise of the counter matters: 20 hits in one frame make one shot at most.
  if (engine::RunFigures::Get(FieldStats::ballHits) > hits_) Play("shot", 0.12f, 0.08f);
  if (engine::RunFigures::Get(AdManager::rewardsPaid) > rewards_) Play("reward", 0.9f, 0.2f);
  last_ = now;
  coins_ = coins;
  hits_ = engine::RunFigures::Get(FieldStats::ballHits);
  rewards_ = engine::RunFigures::Get(AdManager::rewardsPaid);
}

}  // namespace game
