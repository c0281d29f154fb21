/*
 * Makes balls on request and keeps the file "BallData" in step with the balls on the field.
 * OnCreate reads the special-ball interval and the saved counters, and OnStart rebuilds the saved
 * balls. CreateBall then rewrites the file after a drop, finding the balls by their "Ball" tag. A
 * BallNew fresh from the pool is still tagged "BallInitial", so it first enters the file at a
 * later save.
 */
#include "game/balls/BallDropperNew.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/RunFigures.h"
#include "game/balls/BallNew.h"
#include "game/balls/FieldPool.h"
#include "game/balls/FieldStats.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

BallDropperNew* BallDropperNew::Instance = nullptr;
// The instance.
static engine::StaticReset resetBallDropperNew([] { BallDropperNew::Instance = nullptr; });

void BallDropperNew::OnCreate() {
  Instance = this;
  specialBallDropFrequency = RemoteConfigManager::GetInt("SpecialBallDropFrequency", 15);
  if (auto saved = SaveSystem::LoadData<BallDropperNewData>("balldroppernew")) ballDropperNewData = *saved;
}

void BallDropperNew::OnStart() {
  if (EventManager::Instance) {
    mapChanged = EventManager::Instance->OnMapChanged.Connect([](int) {});
    moneyChanged = EventManager::Instance->OnMoneyChange.Connect([] {});
  }
  LoadBalls();
}

void BallDropperNew::OnDestroyed() {
  mapChanged.Reset();
  moneyChanged.Reset();
  // Cleared only while it still points here, so that a dropper which has since taken over stays
  // registered.
  if (Instance == this) Instance = nullptr;
}

void BallDropperNew::SetStartCountClickTimes(int v) {
  ballDropperNewData.startCountClickTimes = v;
  SaveSystem::SaveData(ballDropperNewData, "balldroppernew");
}

void BallDropperNew::SetFrequencyClickTimes(int v) {
  ballDropperNewData.frequencyClickTimes = v;
  SaveSystem::SaveData(ballDropperNewData, "balldroppernew");
}

double BallDropperNew::frequency() const {
  // A missing manager gives NAN, so it ends in the same check as a zero, negative or infinite
  // upgrade value.
  const double f = LevelUpProgressManager::Instance
                       ? LevelUpProgressManager::Instance->GetIncrementValue(IncrementType::DropSpeed)
                       : NAN;
  if (!std::isfinite(f) || f <= 0) {
    engine::Log::Error("BallDropperNew get frequency: the drop-speed upgrade gave {}", f);
    return 5;
  }
  return f;
}

PooleableObject BallDropperNew::GetPooleableObject() const {
  return GameManager::Instance && GameManager::Instance->IsDigitMap() ? PooleableObject::DigiBall
                                                                      : PooleableObject::Ball;
}

engine::Vec3 BallDropperNew::GetInitializePosition() const {
  return initializePosition ? initializePosition->position() : transform().position();
}

engine::Transform* BallDropperNew::CreateBall(engine::Vec3 position, int dollarValue) {
  engine::GameObject* made = nullptr;
  // The count starts at 1, so with a frequency of 15 the first 14 balls are normal and the 15th is
  // special. Zero or less turns special balls off; testing that first also keeps the modulo from
  // dividing by zero.
  const bool special = specialBallDropFrequency > 0 && droppedBallCount % specialBallDropFrequency == 0;
  if (special && specialBallPrefab) {
    made = engine::Instantiate(specialBallPrefab, position);
  } else {
    if (special && !specialMissingLogged) {
      specialMissingLogged = true;
      engine::Log::Warning("BallDropperNew: no special ball in this scene, a normal ball drops instead");
    }
    made = SpawnPooled(GetPooleableObject(), position);
    if (auto* ball = made ? made->GetComponent<BallNew>() : nullptr) ball->Initialize(dollarValue);
  }
  timer = 0;
  ++droppedBallCount;
  if (made) engine::RunFigures::Add(FieldStats::ballsMade);
  SaveBallData();
  return made ? &made->transform() : nullptr;
}

void BallDropperNew::SaveBallData() {
  // Saved on every drop: the entries of the last save are written over in place.
  thread_local std::vector<engine::GameObject*> tagged;
  engine::GameObject::FindGameObjectsWithTag("Ball", tagged);
  auto& balls = ballsData.balls;
  size_t n = 0;
  for (engine::GameObject* go : tagged)
    if (auto* ball = go->GetComponent<BallNew>()) {
      // An entry is added only when there are more balls than at the last save. The resize after
      // the loop drops leftovers: 8 entries before and 5 balls now leave 5.
      if (n == balls.size()) balls.emplace_back();
      ball->GetSaveData(balls[n++]);
    }
  balls.resize(n);
  static const std::string kFile = "BallData";
  SaveSystem::SaveData(ballsData, kFile);
}

void BallDropperNew::LoadBalls() {
  auto saved = SaveSystem::LoadData<BallsData>("BallData");
  if (!saved || saved->balls.empty()) return;
  for (const BallSave& entry : saved->balls) {
    // An entry does not record the ball's kind, so the current map decides it. The position is
    // provisional: InitializeForLoad moves the ball to its saved place.
    engine::GameObject* go = SpawnPooled(GetPooleableObject(), GetInitializePosition());
    if (auto* ball = go ? go->GetComponent<BallNew>() : nullptr) ball->InitializeForLoad(entry);
  }
}

}  // namespace game
