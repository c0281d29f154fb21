/*
 * Runs one merge slot, which is empty, holds a saved token, or is a mystery box. Changes go
 * through the setters of data, which save at once; then the icon and label are redrawn from data
 * and mergeArea is told. Initialize loads the token for the current map and stage. A box runs in
 * OnFrame until its time is up or a rewarded video pays out. Opening a box does not touch
 * data.level, so isMysteryBox is what keeps the slot from counting as empty.
 */
#include "game/board/MergePlace.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/MergeArea.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"

namespace game {

namespace {
MapState Stage() { return LevelLoader::Instance ? LevelLoader::Instance->mapState : MapState::Growth; }
bool DigitMap() { return GameManager::Instance && GameManager::Instance->IsDigitMap(); }
void LightHaptic() {
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::LightImpact);
}

// Reads the numbers in the "data" array of a JSON config value. On a parse error or a missing
// array it logs a warning and returns what it has so far: {"data":[5,3,"x"]} gives 5 and 3,
// unparsable text gives an empty list.
std::vector<double> ChanceList(const std::string& key) {
  std::vector<double> weights;
  const std::string text = RemoteConfigManager::GetJsonString(key);
  try {
    const auto doc = nlohmann::json::parse(text);
    for (const auto& w : doc.at("data")) weights.push_back(w.get<double>());
  } catch (const std::exception& e) {
    engine::Log::Warning("{} does not parse as a weight list: {}", key, e.what());
  }
  return weights;
}
}  // namespace

bool MergePlace::IsDigit(TurretType t) {
  return t == TurretType::DigitAddition || t == TurretType::DigitMultiplication;
}

TurretType MergePlace::GetTurretType() {
  if (!DigitMap()) return TurretType::Default;
  const float r = engine::Random::value();
  if (Stage() == MapState::Growth) return r < 0.5f ? TurretType::DigitAddition : TurretType::DigitMultiplication;
  return r < 0.5f ? TurretType::DestructMissile : TurretType::DestructMiniGun;
}

void MergePlace::OnStart() {
  turretData.turretDataDigitAdditionWrapper = TurretData::LoadTable("TurretDataAddition");
  turretData.turretDataDigitMultiplicationWrapper = TurretData::LoadTable("TurretDataMultiplication");
  mysteryBoxRandom = WeightedRandom(ChanceList("MysteryBoxChanceList"));
  // Redraws the label now that the digit tables are loaded, in case Initialize ran first.
  SetLvlText();
}

void MergePlace::Initialize() {
  data.Load(GameManager::Instance ? GameManager::Instance->mapString() : "map_0",
            Stage() == MapState::Destruct ? "d_" : "");
  // On a digit map a slot still at Default draws one of the stage's two types. SetTurretType saves
  // it, so the next load finds that type instead of drawing again.
  if (DigitMap() && static_cast<TurretType>(data.turretType) == TurretType::Default) {
    const float r = engine::Random::value();
    const TurretType t = Stage() == MapState::Growth
                             ? (r < 0.5f ? TurretType::DigitAddition : TurretType::DigitMultiplication)
                             : (r < 0.5f ? TurretType::DestructMiniGun : TurretType::DestructMissile);
    data.SetTurretType(static_cast<int>(t));
  }
  isMysteryBox = false;
  if (mysteryBoxGOs) mysteryBoxGOs->SetActive(false);
  mysteryBoxTimer = 0;
  SetSprite();
  SetLvlText();
  if (mergeArea) mergeArea->OnAreaChange();
}

std::string MergePlace::GetSprite(int level) const {
  const int map = GameManager::Instance ? GameManager::Instance->map : 0;
  if (auto icon = icons.GetIcon(map, level, Stage(), static_cast<TurretType>(data.turretType))) return *icon;
  return TokenSprite(map, Stage(), static_cast<TurretType>(data.turretType), level);
}

std::string MergePlace::TokenSprite(int map, MapState stage, TurretType type, int level) {
  // Without an icon table the sprite's name still tells stage, type and level apart.
  return fmt::format("turret_{}_{}_{}_{}", map, static_cast<int>(stage), static_cast<int>(type), level);
}

engine::Vec2 MergePlace::GetScreePoint() const {
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) {
    const engine::Rect r = rt->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  return {0, 0};
}

void MergePlace::SetSprite() {
  // The timer belongs to boxes and is hidden here even for a filled slot, which is why
  // InitializeAsMysteryBox sets the icon itself instead of calling SetSprite.
  if (timer) timer->SetActive(false);
  if (!turretIcon) return;
  if (data.level < 0) {
    turretIcon->gameObject().SetActive(false);
    return;
  }
  turretIcon->gameObject().SetActive(true);
  turretIcon->sprite = GetSprite(data.level);
}

void MergePlace::SetLvlText() {
  const bool filled = data.level >= 0;
  const auto type = static_cast<TurretType>(data.turretType);
  const bool digit = IsDigit(type);
  if (lvlTxt) {
    lvlTxt->gameObject().SetActive(filled && !digit);
    // Levels count from 0 and the label from 1: level 0 reads LVL 1.
    lvlTxt->SetText("LVL <size=150%>" + std::to_string(data.level + 1));
    lvlTxt->color = type == TurretType::Default           ? engine::Color::White()
                    : type == TurretType::DestructMissile ? missileColor
                                                          : miniGunColor;
  }
  if (digiText) {
    digiText->gameObject().SetActive(filled && digit);
    // The filled test also keeps level -1 from being looked up in the table.
    if (filled && digit) {
      const bool mult = type == TurretType::DigitMultiplication;
      const auto& table =
          mult ? turretData.turretDataDigitMultiplicationWrapper : turretData.turretDataDigitAdditionWrapper;
      digiText->SetText((mult ? "x" : "+") + fmt::format("{}", table.GetData(data.level).dmg));
      digiText->color = mult ? multiplicationColor : additionColor;
    }
  }
}

void MergePlace::OnCreateTurret(int level, TurretType turretType) {
  // Type and level are both stored before the redraw, since sprite and label depend on both.
  data.SetTurretType(static_cast<int>(turretType));
  data.SetLevel(level);
  SetSprite();
  SetLvlText();
  if (mergeArea) mergeArea->OnAreaChange();
}

void MergePlace::OnMergeTurret() {
  // The slot keeps its type and goes up one level: a level 2 token becomes level 3.
  data.SetLevel(data.level + 1);
  SetSprite();
  SetLvlText();
  if (mergeArea) mergeArea->OnAreaChange();
  LightHaptic();
}

void MergePlace::OnTurretPickedUp() {
  // Pushes the box past its lifetime (100 against the default 10), so the next OnFrame closes it.
  if (isMysteryBox) mysteryBoxTimer = 100;
  data.SetLevel(-1);
  SetSprite();
  SetLvlText();
  if (mergeArea) mergeArea->OnAreaChange();
}

void MergePlace::InitializeAsMysteryBox() {
  if (timer) timer->SetActive(true);
  isMysteryBox = true;
  // A box lives its whole lifetime, however long an earlier box of this slot ran.
  mysteryBoxTimer = 0;
  if (turretIcon) {
    turretIcon->gameObject().SetActive(true);
    turretIcon->sprite = mysteryBoxIcon;
  }
  // The type is drawn when the box opens, not when it pays out; the reward reads it back from
  // data.
  data.SetTurretType(static_cast<int>(GetTurretType()));
  if (mysteryBoxGOs) mysteryBoxGOs->SetActive(true);
  if (mergeArea) mergeArea->OnAreaChange();
}

void MergePlace::CloseMysteryBox() {
  // With the flag off and the level at -1 the slot is empty again, and SetSprite hides the icon.
  isMysteryBox = false;
  if (mysteryBoxGOs) mysteryBoxGOs->SetActive(false);
  SetSprite();
}

void MergePlace::OnFrame() {
  if (!isMysteryBox) return;
  mysteryBoxTimer += engine::Time::deltaTime();
  // After 4 of 10 seconds the image is 0.6 full; the clamp holds it at 0 when the timer was pushed
  // to 100.
  if (timerImage) timerImage->fillAmount = std::clamp(1.0f - mysteryBoxTimer / mysteryBoxTime, 0.0f, 1.0f);
  if (mysteryBoxTimer >= mysteryBoxTime) {
    CloseMysteryBox();
    SetLvlText();
    mysteryBoxTimer = 0;
    if (mergeArea) mergeArea->OnAreaChange();
  }
}

void MergePlace::ClickedAsMysteryBox() {
  TurretManager* tm = TurretManager::Instance;
  const int highest = tm ? tm->GetHighest() : 0;
  // Drawn at the click and carried into the reward, capped at the highest level the manager
  // reports.
  const int rewardLevel = std::min(mysteryBoxRandom.Next(highest - 1, -1), highest);
  if (!AdManager::Instance) return;
  engine::Ref<MergePlace> self(this);
  Reward reward;
  reward.rewardId = "mystery_box";
  reward.UniqueRewardAction = [self, rewardLevel] {
    if (!self) return;
    // Closing comes before CreateTurret, so this slot already counts as empty when the turret is
    // created.
    self->CloseMysteryBox();
    if (TurretManager::Instance)
      TurretManager::Instance->CreateTurret(rewardLevel, false, static_cast<TurretType>(self->data.turretType));
  };
  AdManager::Instance->ShowRewardedVideo(std::move(reward));
}

}  // namespace game
