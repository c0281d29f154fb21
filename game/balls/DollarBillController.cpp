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

void DollarBillController::Awake() {
  if (EventManager::Instance) mapSubscription = EventManager::Instance->OnMapChanged.Connect([this](int) { ShowCurrency(); });
}

void DollarBillController::OnEnable() {
  Thaw();
  ShowCurrency();
}

void DollarBillController::Thaw() {
  restSeconds_ = 0;
  if (!frozen_) return;
  frozen_ = false;
  if (rb2d) rb2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
}
void DollarBillController::OnDestroy() { mapSubscription.Reset(); }

void DollarBillController::ShowCurrency() {
  const CurrencyTypes current = GameManager::Instance ? GameManager::Instance->GetCurrency() : CurrencyTypes::Note;
  for (auto& [type, look] : currencies) {
    if (look.visual) look.visual->SetActive(type == current);
    if (look.collider) look.collider->SetEnabled(type == current);
  }
}

void DollarBillController::FixedUpdate() {
  if (!rb2d || frozen_) return;
  const engine::Vec2 v = rb2d->velocity();
  constexpr float kRestSpeed = 0.1f, kRestSpin = 10.0f, kRestTime = 0.5f;
  if (glm::dot(v, v) < kRestSpeed * kRestSpeed && std::abs(rb2d->angularVelocity()) < kRestSpin) {
    restSeconds_ += engine::Time::fixedDeltaTime();
    if (restSeconds_ >= kRestTime) {
      frozen_ = true;
      rb2d->SetBodyType(engine::RigidbodyType2D::Static);
      return;
    }
  } else {
    restSeconds_ = 0;
  }
  const engine::Vec2 clamped{std::clamp(v.x, -horizontalMax, horizontalMax), std::clamp(v.y, -verticalMax, verticalMax)};
  // Setting a velocity wakes the body: only a real clamp may, so resting bills fall asleep.
  if (clamped != v) rb2d->SetVelocity(clamped);
}

}  // namespace game
