#include "game/core/HapticManager.h"

#include "engine/core/Statics.h"
#include "game/core/EventManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/Singleton.h"

namespace game {

HapticManager* HapticManager::Instance = nullptr;
bool HapticManager::hapticsEnabled = true;
// The instance and the shared haptics switch.
static engine::StaticReset resetHapticManager([] {
  HapticManager::Instance = nullptr;
  HapticManager::hapticsEnabled = true;
});

void HapticManager::OnCreate() {
  if (!ClaimFirstInstance(Instance, this)) return;
  remoteUseHaptic = RemoteConfigManager::GetBool("UseHaptic", true);
}

void HapticManager::OnStart() {
  if (Instance != this || !EventManager::Instance) return;
  auto selection = [this] { ActivateHaptic(engine::HapticPreset::Selection); };
  subscriptions_.push_back(EventManager::Instance->OnLevelAdvance.Connect(selection));
  subscriptions_.push_back(EventManager::Instance->OnLevelRestart.Connect(selection));
}

void HapticManager::OnDestroyed() {
  subscriptions_.clear();
  ReleaseInstance(Instance, this);
}

// The package's own flag (the vibration preference) is the second gate; it lives in
// engine::Haptics so that every pattern, from whichever caller, obeys it.
void HapticManager::ActivateHaptic(engine::HapticPreset hapticType) {
  if (!remoteUseHaptic) return;
  engine::Haptics::PlayPreset(hapticType);
}

void HapticManager::ActivateHapticFrequency(float freq) {
  if (!remoteUseHaptic) return;
  engine::Haptics::PlayEmphasis(kEmphasisAmplitude, freq);
}

}  // namespace game
