/*
 * Takes one grid cell from locked to unlocked to holding a turret, and saves its record along the
 * way. Initialize loads the record and rebuilds the turret it describes; ClickToUnlock takes coins
 * or an advert, and both ways end in Unlocked. Occupy and Release change the turret pointer and
 * the record together and check nothing, so the caller asks CanBeOccupied and its like first.
 * These changes also make the grid refresh, which comes back to the cell through
 * HandleAffordability and SetPrice.
 */
#include "game/board/Cell.h"

#include "game/progression/TutorialManager.h"

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextLabel.h"
#include "game/board/GridHelper.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/Utility.h"
#include "game/offers/AdManager.h"
#include "game/turrets/Turret.h"

namespace game {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
bool RewardedReady() { return AdManager::Instance && AdManager::Instance->IsRewardedAvailable(); }
void Refresh(GridHelper* grid) {
  if (grid) grid->UpdateAvailability();
}
}  // namespace

void Cell::Initialize() {
  // The table's record must be in data already, because Load finds the file by data.name.
  data.Load(GameManager::Instance ? GameManager::Instance->mapString() : "map_0");
  if (data.isOccupied && GameManager::Instance && GameManager::Instance->IsDigitMap() &&
      static_cast<TurretType>(data.turretType) == TurretType::Default) {
    const float r = engine::Random::value();
    // On a digit map a default turret is exchanged for one of two types of its stage, at even
    // odds. The save below makes the draw final, so the next load finds a type other than Default
    // and does not draw again.
    const TurretType t = !data.IsDestruct() ? (r < 0.5f ? TurretType::DigitAddition : TurretType::DigitMultiplication)
                                            : (r < 0.5f ? TurretType::DestructMissile : TurretType::DestructMiniGun);
    data.turretType = static_cast<int>(t);
    data.Save();
  }
  if (data.isOccupied && turretManager) {
    const auto type = static_cast<TurretType>(data.turretType);
    if (engine::Transform* tr =
            turretManager->CreateTurretForStart(data.occupiedTurretLevel, transform().position(), type)) {
      if (auto* turret = tr->gameObject().GetComponent<Turret>()) {
        occupyingTurret = turret;
        turret->Initialize(data.occupiedTurretLevel, data.IsDestruct(), true, type);
      }
    }
  }
  SetVisual();
  Refresh(gridHelper);
}

void Cell::SetVisual() {
  if (data.isUnlocked) {
    SetShown(unlockedVisual, !data.isOccupied);
    SetShown(rwVisuals, false);
    SetShown(pricedVisuals, false);
    SetShown(outlier, false);
  } else {
    SetShown(unlockedVisual, false);
    SetShown(rwVisuals, data.isFree);
    SetShown(pricedVisuals, !data.isFree);
  }
  Refresh(gridHelper);
}

void Cell::SetPrice(double value) {
  // Every change of money lands here: the label is written again only for a new price.
  const bool shown = priceText && priceText.get() == pricedLabel_ && value == price;
  price = value;
  if (!priceText || shown) return;
  priceText->SetText(Utility::FormatBigNumbers(value, false) + "<br><size=120%><sprite=0>");
  pricedLabel_ = priceText.get();
}

void Cell::HandleAffordability(double coins, double value) {
  if (data.isFree) {
    const bool ready = RewardedReady();
    SetShown(rwLoading, !ready);
    SetShown(rwWatchable, ready);
  } else if (priceText) {
    priceText->color = coins >= value ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
  }
}

void Cell::Unlocked(double coinsSpent) {
  data.isUnlocked = true;
  data.Save();
  SetVisual();
  Refresh(gridHelper);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->AreaUnlock(index, coinsSpent);
  if (gridHelper) gridHelper->OnCellUnlocked();
}

void Cell::ClickToUnlock() {
  if (data.isUnlocked) return;
  if (!data.isFree) {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->Coins() < price) return;
    // Kept as a copy because a change of money makes the grid set price anew, while the report
    // needs the sum really paid.
    const double paid = price;
    gm->SetCoins(gm->Coins() - paid);
    Unlocked(paid);
    return;
  }
  if (!RewardedReady()) return;
  // The cell may be destroyed by a map change while the advert plays, so the reward holds a Ref
  // and tests it. The second test of isUnlocked stops a late reward from unlocking the cell again.
  engine::Ref<Cell> self(this);
  Reward reward;
  reward.rewardId = "cell_unlock";
  reward.UniqueRewardAction = [self] {
    if (self && !self->data.isUnlocked) self->Unlocked(0);
  };
  AdManager::Instance->ShowRewardedVideo(std::move(reward));
}

bool Cell::CanBeMergedInto(int lvl, TurretType turretType) const {
  Turret* t = occupyingTurret;
  return t && !t->IsMaxLevel() && data.isOccupied && lvl == data.occupiedTurretLevel &&
         static_cast<int>(turretType) == data.turretType;
}

// True only where level or type differs, so it never overlaps CanBeMergedInto. Two equal turrets
// at the highest level can do neither.
bool Cell::CanBeSwapped(int lvl, TurretType turretType) const {
  return occupyingTurret && data.isOccupied &&
         (lvl != data.occupiedTurretLevel || static_cast<int>(turretType) != data.turretType);
}

void Cell::Occupy(Turret& turret) {
  occupyingTurret = &turret;
  data.isOccupied = true;
  data.occupiedTurretLevel = turret.turretData.level;
  data.turretType = static_cast<int>(turret.turretType);
  SetShown(unlockedVisual, false);
  const engine::Vec3 here = transform().position();
  turret.transform().SetPosition({here.x, here.y, 0.0f});
  data.Save();
  SetShown(outlier, false);
  if (TutorialManager::Instance && TutorialManager::Instance->CheckState(TutorialStates::ShowTurretPlacement))
    TutorialManager::Instance->SetState(TutorialStates::ShowGunBuy);
  Refresh(gridHelper);
}

// Only lets go of the turret: the object lives on, and turretType keeps its last value in the
// record.
void Cell::Release() {
  occupyingTurret = nullptr;
  data.isOccupied = false;
  data.occupiedTurretLevel = 0;
  SetShown(unlockedVisual, true);
  data.Save();
  Refresh(gridHelper);
}

// The record goes up one level, say 3 to 4, before the turret standing here takes in the other.
// Nothing is tested here; CanBeMergedInto has to hold beforehand.
void Cell::Merge(Turret& other) {
  data.occupiedTurretLevel += 1;
  if (Turret* mine = occupyingTurret) other.MergeIntoTurret(*mine);
  data.Save();
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::LightImpact);
}

void Cell::RemoveTurret() {
  // On a map change the turret manager has already destroyed every turret of the board.
  if (Turret* t = occupyingTurret; t && !t->gameObject().destroying()) engine::Destroy(&t->gameObject());
  occupyingTurret = nullptr;
}

}  // namespace game
