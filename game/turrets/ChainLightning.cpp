/*
 * Strikes the balls in one pass when the power is activated. The strike's damage and multiplier
 * come from remote config once, at creation, and later strikes reuse them. Each active tagged ball
 * takes a shot through its IShootable component and gets a pooled lightning effect at the position
 * it had before the shot.
 */
#include "game/turrets/ChainLightning.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "game/balls/FieldPool.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/Singleton.h"
#include "game/turrets/IShootable.h"

namespace game {

ChainLightning* ChainLightning::Instance = nullptr;
// The instance.
static engine::StaticReset resetChainLightning([] { ChainLightning::Instance = nullptr; });

void ChainLightning::OnCreate() {
  if (!ClaimFirstInstance(Instance, this)) return;
  const std::string text = RemoteConfigManager::GetJsonString("LightningValues");
  LightningValues parsed;
  // Absent or unparsable config leaves the defaults of 50 damage and 1.05 multiplier, because
  // parsing goes into a separate object first.
  if (!text.empty() && engine::JsonRead(text, parsed)) lightningValues = parsed;
}

void ChainLightning::OnDestroyed() { ReleaseInstance(Instance, this); }

void ChainLightning::ActivatePower() {
  engine::GameObject::FindGameObjectsWithTag("Ball", sceneBalls);  // into the list of the last strike
  for (engine::GameObject* ball : sceneBalls) {
    if (!ball->activeInHierarchy()) continue;
    // Seeding from the instance id gives a ball the same sideways offset, 0.5 to 1 left or right,
    // whenever it keeps that id.
    engine::Random::InitState(ball->GetInstanceID());
    const float r = engine::Random::Range(0.5f, 1.0f);
    const float s = engine::Random::Range(-1.0f, 1.0f) >= 0 ? 1.0f : -1.0f;
    const engine::Vec3 p = ball->transform().position();
    for (auto& c : ball->components())
      if (auto* target = dynamic_cast<IShootable*>(c.get())) {
        target->OnShot({p.x + r * s, p.y - 1.0f, p.z}, lightningValues.damage, lightningValues.multiplier,
                       BulletType::Normal, p.y < -14.0f, TurretType::Default);
        // Only the first shootable component takes the shot, so one strike can't count twice on a
        // ball.
        break;
      }
    const float half = -0.5f * 3.14159265f / 2.0f;  // -90 degrees about x, as a half angle
    SpawnPooled(PooleableObject::Lightning, p, engine::Quat(std::cos(half), std::sin(half), 0, 0));
  }
}

}  // namespace game
