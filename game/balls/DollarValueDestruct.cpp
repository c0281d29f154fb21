/*
 * Runs one payout pop-up: Initialize resets the pose, shows the amount and sets the body drifting,
 * then starts Life. Life waits, shrinks the object and hands it back once the shrink ends, about
 * 2.3 s after the start.
 */
#include "game/balls/DollarValueDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/balls/FieldPool.h"
#include "game/balls/MoneyPopups.h"
#include "game/core/Utility.h"

namespace game {

void DollarValueDestruct::Initialize(double dollarValue, engine::Rigidbody2D* ballBody) {
  transform().SetLocalScale(engine::Vec3(0.0f));
  engine::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
  transform().SetRotation(engine::Quat(1, 0, 0, 0));
  if (text) MoneyPopups::Show(text, transform().position(), dollarValue, "$");
  if (rb2d) {
    rb2d->SetVelocity(ballBody ? ballBody->velocity() * 0.25f : engine::Vec2{0, 0});
    rb2d->SetAngularVelocity(engine::Random::Range(-45.0f, 45.0f));
  }
  // Ends a Life still waiting from an earlier Initialize, which would shrink this pop-up too soon.
  StopAllRoutines();
  StartRoutine(Life());
}

engine::Routine DollarValueDestruct::Life() {
  co_await engine::Seconds{2.0f};
  engine::Tweens::Scale(transform(), 0.0f, 0.3f).OnComplete([this] {
    DespawnPooled(PooleableObject::DollarValue, &gameObject());
  });
}

}  // namespace game
