/*
 * Carries the free-turret offer from popup to payout. OnOneMoreGun records a level as shown and
 * opens the popup, whose claim runs OneMoreGunPermaButton and whose decline runs
 * OnMoreGunNotAccepted to light the permanent button. lastGunLevel and lastGunType hold the
 * current offer between these steps, and the advert's payout reads them when it ends. Load brings
 * a pending offer back at start and after each map or stage change.
 */
#include "game/offers/OneMorePromptsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/io/RunFigures.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/offers/PermaButtonHelper.h"
#include "game/progression/LevelLoader.h"

namespace game {

TurretDataInfoWrapper OneMorePromptsManager::additionTurretData;
TurretDataInfoWrapper OneMorePromptsManager::multiplicationTurretData;
const engine::RunFigure OneMorePromptsManager::offersShown{"oneMoreOffersShown"};
const engine::RunFigure OneMorePromptsManager::offersTaken{"oneMoreOffersTaken"};
// The shared turret tables of the one-more offer.
static engine::StaticReset resetOneMore([] {
  OneMorePromptsManager::additionTurretData = {};
  OneMorePromptsManager::multiplicationTurretData = {};
});

namespace {

MapState Stage() { return LevelLoader::Instance ? LevelLoader::Instance->mapState : MapState::Growth; }
int Map() { return GameManager::Instance ? GameManager::Instance->map : 0; }
// The destruct stage gives "d_OneMoreGun" and the other stages "OneMoreGun", so one map folder
// keeps separate lists for them.
std::string FileName() {
  return (Stage() == MapState::Destruct ? std::string("d_") : std::string()) +
         OneMorePromptsManager::ONE_MORE_GUN_FILENAME;
}
std::string Folder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
bool Contains(const engine::List<int32_t>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

void OneMorePromptsManager::OnCreate() {
  additionTurretData = TurretData::LoadTable("TurretDataAddition");
  multiplicationTurretData = TurretData::LoadTable("TurretDataMultiplication");
}

void OneMorePromptsManager::OnStart() {
  Load();
  if (!EventManager::Instance) return;
  auto reload = [this] {
    // Hidden first because Load returns early when the new board has no pending offer, which would
    // leave the old board's button standing.
    if (oneMoreGunPermaButton) oneMoreGunPermaButton->gameObject().SetActive(false);
    // An advert started on the old board may pay out after the change: its turret takes a type
    // of the new board, or a destruct missile would multiply growth balls on a normal map.
    lastGunType = MergePlace::GetTurretType();
    Load();
  };
  subscriptions_.push_back(EventManager::Instance->OnMapChanged.Connect([reload](int) { reload(); }));
  subscriptions_.push_back(EventManager::Instance->OnStageChanged.Connect([reload](MapState) { reload(); }));
}

void OneMorePromptsManager::Load() {
  popUpShownOneMoreGun = SaveSystem::LoadData<PopUpShown>(FileName(), Folder()).value_or(PopUpShown{});
  if (popUpShownOneMoreGun.isShownList.Count() == 0) return;
  // Only the highest shown level can come back. With 3 and 5 shown and 3 accepted, the button
  // returns for 5; with 5 accepted instead, nothing returns, although 3 was never taken.
  const int g = *std::max_element(popUpShownOneMoreGun.isShownList.begin(), popUpShownOneMoreGun.isShownList.end());
  if (Contains(popUpShownOneMoreGun.isAcceptedList, g)) return;
  lastGunLevel = g;
  lastGunType = MergePlace::GetTurretType();
  OnMoreGunNotAccepted(g, lastGunType);
}

void OneMorePromptsManager::Save() const { SaveSystem::SaveData(popUpShownOneMoreGun, FileName(), Folder()); }

bool OneMorePromptsManager::OnOneMoreGun(int gunLevel, TurretType turretType) {
  if (Contains(popUpShownOneMoreGun.isShownList, gunLevel)) return false;
  popUpShownOneMoreGun.isShownList.Add(gunLevel);
  // Saved before the popup opens, so a game closed while it shows still finds the level in the
  // list, and Load then offers it on the button.
  Save();
  lastGunLevel = gunLevel;
  // Resolved before the icon, the damage and the decline callback use the type, so that they all
  // describe the same turret.
  if (turretType == TurretType::Default) turretType = MergePlace::GetTurretType();
  lastGunType = turretType;
  PopUpInfo info = oneMoreGunInfo;
  // Without a matching icon the sprite already set in oneMoreGunInfo stays.
  if (auto icon = icons.GetIcon(Map(), gunLevel, Stage(), turretType)) info.iconSprite = *icon;
  if (!UIManager::Instance) return false;
  engine::RunFigures::Add(offersShown);
  // Every type but DigitAddition reads the multiplication table; for turrets that are not digits
  // this does no harm to the display, as PopUp hides the damage text.
  const float dmg =
      (turretType == TurretType::DigitAddition ? additionTurretData : multiplicationTurretData).GetData(gunLevel).dmg;
  engine::Ref<OneMorePromptsManager> self(this);
  UIManager::Instance->OpenPopup(
      info,
      [self] {
        if (self) self->OneMoreGunPermaButton();
      },
      [self, gunLevel, turretType] {
        if (self) self->OnMoreGunNotAccepted(gunLevel, turretType);
      },
      "one_more_gun", 1, gunLevel, "No thanks", std::nullopt, turretType, dmg);
  return true;
}

void OneMorePromptsManager::OnMoreGunNotAccepted(int level, TurretType type) {
  PermaButtonHelper* button = oneMoreGunPermaButton.get();
  if (!button) return;
  button->UpdateIcon(icons.GetIcon(Map(), level, Stage(), type).value_or(""), level);
  button->gameObject().SetActive(true);
}

void OneMorePromptsManager::OneMoreGunPermaButton() {
  AdManager* ads = AdManager::Instance;
  // With no advert ready or no room for a turret, the offer is kept on the permanent button
  // instead of being lost.
  if (!ads || !ads->IsRewardedAvailable() || !turretManager || !turretManager->CanCreateFreeTurret()) {
    OnMoreGunNotAccepted(lastGunLevel, lastGunType);
    return;
  }
  engine::Ref<OneMorePromptsManager> self(this);
  ads->ShowRewardedVideo(Reward("one_more_gun", [self] {
    if (!self || !self->turretManager) return;
    // Level and type are read at payout, not when the advert starts, which is how the type set by
    // a board change reaches this turret.
    self->turretManager->CreateTurret(self->lastGunLevel, false, self->lastGunType);
    if (self->oneMoreGunPermaButton) self->oneMoreGunPermaButton->gameObject().SetActive(false);
    // Accepted only after the turret has been created, so an advert that never pays leaves the
    // offer pending.
    self->popUpShownOneMoreGun.isAcceptedList.Add(self->lastGunLevel);
    self->Save();
    engine::RunFigures::Add(offersTaken);
  }));
}

}  // namespace game
