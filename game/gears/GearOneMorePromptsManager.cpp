/*
 * Takes one level from offer to reward. OnOneMoreGear screens the level, records it and opens the
 * popup; the popup's claim leads to OneMoreGear, which shows the advert and creates the gear in
 * its reward callback. lastGearLevel carries the level between these steps, and popUpShown is
 * saved after each change to its lists.
 */
#include "game/gears/GearOneMorePromptsManager.h"

#include <algorithm>
#include <optional>

#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/gears/GearManager.h"
#include "game/offers/AdManager.h"

namespace game {

void GearOneMorePromptsManager::OnStart() {
  if (!gearManager) gearManager = GearManager::Instance;
  popUpShown = SaveSystem::LoadData<GearPopUpShown>(ONE_MORE_GEAR_FILENAME).value_or(GearPopUpShown{});
}

void GearOneMorePromptsManager::SaveShown() const { SaveSystem::SaveData(popUpShown, ONE_MORE_GEAR_FILENAME); }

bool GearOneMorePromptsManager::OnOneMoreGear(int gunLevel) {
  const auto& shown = popUpShown.isShownList.items;
  if (std::find(shown.begin(), shown.end(), gunLevel) != shown.end()) return false;
  if (!gearManager || !gearManager->GetCanCreateGear()) return false;
  // Recorded and saved before the popup opens, so a declined offer still uses up the level.
  popUpShown.isShownList.Add(gunLevel);
  SaveShown();
  lastGearLevel = gunLevel;
  std::optional<engine::Color> tint;
  if (!colors.data.empty()) tint = colors.Get(gunLevel);
  PopUpInfo info = popUpInfo;
  info.iconSprite = sprite;
  if (UIManager::Instance)
    UIManager::Instance->OpenPopup(
        info,
        [self = engine::Ref<GearOneMorePromptsManager>(this)] {
          if (self) self->OneMoreGear();
        },
        [] {}, "one_more_gear", 1.0f, gunLevel, "No thanks", tint, TurretType::Default, 0);
  return true;
}

void GearOneMorePromptsManager::OneMoreGear() {
  // Tested again because the tray may have filled since the offer opened; returning here leaves
  // isAcceptedList unchanged.
  if (!AdManager::Instance || !AdManager::Instance->IsRewardedAvailable() || !gearManager ||
      !gearManager->GetCanCreateGear())
    return;
  engine::Ref<GearOneMorePromptsManager> self(this);
  AdManager::Instance->ShowRewardedVideo(Reward("one_more_gear", [self] {
    if (!self || !self->gearManager) return;
    self->gearManager->CreateGear(self->lastGearLevel);
    self->popUpShown.isAcceptedList.Add(self->lastGearLevel);
    self->SaveShown();
  }));
}

}  // namespace game
