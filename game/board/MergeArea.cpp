/*
 * Hands out free merge slots, loads them, and from time to time turns a free one into a mystery
 * box. Slots report back through OnAreaChange when their content changes, which refreshes the
 * random-turret button and the turret manager. OnLateFrame first serves turrets waiting for room
 * and then runs the box timer.
 */
#include "game/board/MergeArea.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/core/RemoteConfigManager.h"
#include "game/offers/AdManager.h"

namespace game {

void MergeArea::OnCreate() { mysteryBoxTime = RemoteConfigManager::GetFloat("MysteryBoxSpawnFrequency", 60); }

void MergeArea::OnStart() {
  if (!turretManager) turretManager = TurretManager::Instance;
  ResetArea();
}

bool MergeArea::CanAddTurret() const { return GetMergePlace() != nullptr; }

MergePlace* MergeArea::GetMergePlace() const {
  for (MergePlace* place : mergePlaces)
    if (place->IsEmpty()) return place;
  return nullptr;
}

void MergeArea::OnAreaChange() {
  if (randomTurretButton) randomTurretButton->interactable = CanAddTurret();
  if (TurretManager::Instance) TurretManager::Instance->OnMoneyChange();
}

void MergeArea::ResetArea() {
  for (MergePlace* place : mergePlaces) {
    // Initialize ends by reporting to mergeArea, so the back pointer has to be set first.
    place->mergeArea = this;
    place->Initialize();
  }
  slotsLoaded_ = true;
}

std::vector<TurretGO> MergeArea::GetTurretGOs() const {
  std::vector<TurretGO> out;
  for (MergePlace* place : mergePlaces)
    if (place->data.level >= 0)
      out.push_back(TurretGO{place->data.level, "a", std::make_shared<Vec2D>(0.0f, 0.0f), place->data.turretType});
  return out;
}

void MergeArea::OnLateFrame() {
  // A slot that has freed up (a merge, a box that expired, a token thrown away) takes a rewarded
  // turret that was waiting for room, before a box can claim it.
  if (TurretManager* tm = TurretManager::Instance; tm && tm->mergeArea == this && !tm->pendingTurrets.data.empty())
    tm->GivePendingTurrets();
  mysteryBoxTimer += engine::Time::deltaTime();
  if (mysteryBoxTimer <= mysteryBoxTime) return;
  // The timer is not reset when a check here or below fails, so a box that is due appears on the
  // first frame that allows it.
  if (TurretMover::isMoving || (AdManager::Instance && AdManager::Instance->isFullScreenAdShowing)) return;
  MergePlace* place = GetMergePlace();
  TurretManager* tm = TurretManager::Instance;
  if (!place || !tm || tm->GetHighest() <= 2) return;
  place->InitializeAsMysteryBox();
  // Starting below zero delays the next box: with a mysteryBoxTime of 60 it comes due after 75
  // seconds.
  mysteryBoxTimer = -15;
}

}  // namespace game
