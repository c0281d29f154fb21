#include "game/balls/DollarBillController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void DollarBillController::Awake() {
  if (EventManager::Instance) mapSubscription = EventManager::Instance->OnMapChanged.Connect([this](int) { ShowCurrency(); });
}

void DollarBillController::OnEnable() { ShowCurrency(); }
void DollarBillController::OnDestroy() { mapSubscription.Reset(); }

void DollarBillController::ShowCurrency() {
  const CurrencyTypes current = GameManager::Instance ? GameManager::Instance->GetCurrency() : CurrencyTypes::Note;
  for (auto& [type, look] : currencies) {
    if (look.visual) look.visual->SetActive(type == current);
    if (look.collider) look.collider->SetEnabled(type == current);
  }
}

void DollarBillController::FixedUpdate() {
  if (!rb2d) return;
  const engine::Vec2 v = rb2d->velocity();
  const engine::Vec2 clamped{std::clamp(v.x, -horizontalMax, horizontalMax), std::clamp(v.y, -verticalMax, verticalMax)};
  // Setting a velocity wakes the body: only a real clamp may, so resting bills fall asleep.
  if (clamped != v) rb2d->SetVelocity(clamped);
}

}  // namespace game
