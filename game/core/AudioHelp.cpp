/*
 * Plays the assigned audio source, falling back to one on the same object; without either, Play
 * does nothing.
 */
#include "game/core/AudioHelp.h"

#include "engine/core/GameObject.h"

namespace game {

void AudioHelp::OnCreate() {
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
}

void AudioHelp::Play() {
  if (source) source->Play();
}

}  // namespace game
