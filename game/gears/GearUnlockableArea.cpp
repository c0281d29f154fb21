/*
 * Handles a locked area of the gear board that opens for a rewarded advert or for coins. OnFrame
 * turns a press and release on the lock into Tap, Tap picks the way of paying, and both ways end
 * in Unlock, which saves the open state under the object's name. Money and stage events keep the
 * price and its colour current until then.
 */
#include "game/gears/GearUnlockableArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"
#include "game/gears/GearManager.h"
#include "game/offers/AdManager.h"

namespace game {

void GearUnlockableArea::OnCreate() {
  // Refresh scales from this unscaled copy, so inflation doesn't compound over repeated calls: a
  // price of 100 at inflation 2 gives 200 each time, not 400 on the second.
  originalPrice = price;
  area = UnlockableArea::Load(gameObject().name()).value_or(UnlockableArea{});
}

void GearUnlockableArea::OnStart() {
  if (EventManager* events = EventManager::Instance) {
    money_ = events->OnMoneyChange.Connect([this] { OnMoneyChange(); });
    stage_ = events->OnStageChanged.Connect([this](MapState) { Refresh(); });
  }
  Refresh();
}

void GearUnlockableArea::OnDestroyed() {
  money_ = {};
  stage_ = {};
}

void GearUnlockableArea::Refresh() {
  price = originalPrice * (GameManager::Instance ? GameManager::Instance->inflation() : 1.0);
  if (area.isOpen) {
    if (lockObject) engine::Destroy(lockObject.get());
    lockObject.reset();
    return;
  }
  if (freeGO) freeGO->SetActive(isFree);
  if (priceGO) priceGO->SetActive(!isFree);
  if (priceText) priceText->SetText(Utility::FormatBigNumbers(price));
  OnMoneyChange();
}

void GearUnlockableArea::OnMoneyChange() {
  if (isFree || area.isOpen || !priceText) return;
  const double coins = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  // The same strict test as in Tap, so the colour matches what a tap can buy: at a price of 200,
  // 200 coins show nonUnlock and 201 show white.
  priceText->color = coins > price ? engine::Color::White() : nonUnlock;
}

void GearUnlockableArea::Tap() {
  if (area.isOpen) return;
  if (isFree) {
    if (!AdManager::Instance) return;
    engine::Ref<GearUnlockableArea> self(this);
    AdManager::Instance->ShowRewardedVideo(Reward(gameObject().name(), [self] {
      if (self) self->Unlock();
    }));
    return;
  }
  GameManager* gm = GameManager::Instance;
  // Strictly more than the price, as the turret board's cells ask.
  if (!gm || !(gm->Coins() > price)) return;
  gm->SetCoins(gm->Coins() - price);
  Unlock();
}

void GearUnlockableArea::Unlock() {
  area.isOpen = true;
  UnlockableArea::Save(area, gameObject().name());
  engine::Log::Debug("GearUnlockableArea: {} opened", gameObject().name());
  if (lockObject) engine::Destroy(lockObject.get());
  lockObject.reset();
  if (GearManager::Instance) GearManager::Instance->Save();
}

bool GearUnlockableArea::LockUnderPointer() const {
  if (!lockObject) return false;
  const engine::Vec3 s = engine::Input::mousePosition();
  const engine::Vec2 p = engine::Camera::main().ScreenToWorldPoint(engine::Vec2(s.x, s.y));
  engine::Collider2D* hit = engine::Physics2D::Pick(p, layerMask);
  // The picked collider must belong to the lock object itself; a hit on another object in
  // layerMask counts as a miss.
  return hit && &hit->gameObject() == lockObject.get();
}

void GearUnlockableArea::OnFrame() {
  if (area.isOpen || !GearManager::BoardTakesInput()) {
    // Forgets a press once the board stops taking input, so one begun before a popup or glide
    // can't complete as a tap afterwards.
    pressedOnLock_ = false;
    return;
  }
  if (engine::Input::GetMouseButtonDown(0)) pressedOnLock_ = LockUnderPointer();
  if (engine::Input::GetMouseButtonUp(0)) {
    // Press and release must both land on the lock, so a drag that merely starts or ends there
    // buys nothing.
    const bool tapped = pressedOnLock_ && LockUnderPointer();
    pressedOnLock_ = false;
    if (tapped) Tap();
  }
}

}  // namespace game
