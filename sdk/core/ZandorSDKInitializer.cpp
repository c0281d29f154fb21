#include "sdk/core/ZandorSDKInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "sdk/core/ZandorSDKBehaviour.h"

namespace Zandor {

// The behaviour's instance lives in this file on purpose: whoever reaches the SDK links this
// translation unit, and with it the hook below, so the SDK always starts itself.
ZandorSDKBehaviour* ZandorSDKBehaviour::Instance = nullptr;

void ZandorSDKInitializer::CreateSDK() {
  if (ZandorSDKBehaviour::Instance) return;
  auto* go = engine::GameObject::Create("ZandorSDK");
  go->AddComponent<ZandorSDKBehaviour>();
}

namespace {
const bool kRegistered = [] {
  engine::SceneManager::AfterFirstSceneLoad(&ZandorSDKInitializer::CreateSDK);
  return true;
}();
}  // namespace

}  // namespace Zandor
