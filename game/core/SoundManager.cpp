/*
 * Turns a sound name into a trigger, starts the audio source stored for it, then hands the clip
 * stored under the same trigger to the current sound device, if both exist. Unknown names and
 * triggers without a source are passed over silently.
 */
#include "game/core/SoundManager.h"

#include <optional>

#include "engine/audio/SoundDevice.h"
#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;
// The instance.
static engine::StaticReset resetSoundManager([] { SoundManager::Instance = nullptr; });

namespace {
std::optional<SoundTrigger> ParseTrigger(const std::string& name) {
  static const std::map<std::string, SoundTrigger> kNames = {{"Switch", SoundTrigger::Switch}};
  auto it = kNames.find(name);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}
}  // namespace

void SoundManager::OnCreate() { ClaimFirstInstance(Instance, this); }
void SoundManager::OnDestroyed() { ReleaseInstance(Instance, this); }

void SoundManager::PlaySound(SoundTrigger soundTrigger, bool onlyIfThisSoundNotPlaying, bool onlyIfNoSoundsPlaying) {
  auto it = sounds.find(soundTrigger);
  engine::AudioSource* source = it == sounds.end() ? nullptr : it->second.get();
  // A trigger with no source stops here, so its clip does not reach the device either.
  if (!source) return;
  if (onlyIfThisSoundNotPlaying && source->isPlaying()) return;
  if (onlyIfNoSoundsPlaying) {
    // The requested source is in this map too, so this flag alone also blocks a repeat of the same
    // sound.
    for (auto& [trigger, other] : sounds)
      if (other && other->isPlaying()) return;
  }
  source->Play();
  if (auto clip = clips.find(soundTrigger); clip != clips.end())
    if (engine::SoundDevice* device = engine::SoundDevice::Current()) device->Play(clip->second);
}

void SoundManager::TryPlaySound(const std::string& sound) {
  if (auto trigger = ParseTrigger(sound)) PlaySound(*trigger);
}

}  // namespace game
