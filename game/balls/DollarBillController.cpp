#include "game/balls/DollarBillController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void DollarBillController::OnCreate() {
  if (EventManager::Instance)
    mapSubscription = EventManager::Instance->OnMapChanged.Connect([this](int) { ShowCurrency(); });
}

void DollarBillController::OnActivate() { ShowCurrency(); }
void DollarBillController::OnDestroyed() { mapSubscription.Reset(); }

bool DollarBillController::settled() const { return rb2d && rb2d->bodyType() == engine::RigidbodyType2D::Static; }

void DollarBillController::Loosen() {
  stillSeconds_ = 0;
  if (settled()) rb2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void DollarBillController::ShowCurrency() {
  // A pooled bill comes back as it left, and a new currency is a new shape: either way it falls.
  Loosen();
  const CurrencyTypes current = GameManager::Instance ? GameManager::Instance->GetCurrency() : CurrencyTypes::Note;
  for (auto& [type, look] : currencies) {
    if (look.visual) look.visual->SetActive(type == current);
    if (look.collider) look.collider->SetEnabled(type == current);
  }
}

void DollarBillController::OnPhysicsStep() {
  if (!rb2d || settled()) return;
  const engine::Vec2 v = rb2d->velocity();
  const engine::Vec2 clamped{std::clamp(v.x, -horizontalMax, horizontalMax),
                             std::clamp(v.y, -verticalMax, verticalMax)};
  // Setting a velocity wakes the body: only a real clamp may, so resting bills fall asleep.
  if (clamped != v) rb2d->SetVelocity(clamped);
  const bool still =
      v.x * v.x + v.y * v.y < kStillSpeed * kStillSpeed && std::abs(rb2d->angularVelocity()) < kStillSpin;
  stillSeconds_ = still ? stillSeconds_ + engine::Time::fixedDeltaTime() : 0.0f;
  if (stillSeconds_ >= kSettleSeconds) rb2d->SetBodyType(engine::RigidbodyType2D::Static);
}

}  // namespace game
