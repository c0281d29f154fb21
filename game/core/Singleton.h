#pragma once
#include "engine/core/GameObject.h"

namespace game {

/// The first manager of a kind becomes `instance` and survives scene loads; a later one destroys
/// its own object. False for the later one: its OnCreate should stop there.
template <class T>
bool ClaimFirstInstance(T*& instance, T* self) {
  if (instance && instance != self) {
    engine::Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  engine::KeepAcrossScenes(&self->gameObject());
  return true;
}

/// Clears `instance` when `self` is the one it names (a destroyed duplicate leaves it alone).
template <class T>
void ReleaseInstance(T*& instance, const T* self) {
  if (instance == self) instance = nullptr;
}

}  // namespace game
