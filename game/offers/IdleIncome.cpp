/*
 * Listens for idle income events and plays a short badge animation when this badge's side fits the
 * current map; between animations the badge stays active at zero scale.
 */
#include "game/offers/IdleIncome.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"

namespace game {

void IdleIncome::OnStart() {
  if (EventManager::Instance)
    subscription_ = EventManager::Instance->OnIdleIncome.Connect([this](double income) { OnIdleIncome(income); });
  transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
}

void IdleIncome::OnDestroyed() {
  subscription_.Reset();
  animator_.Kill();
}

void IdleIncome::OnIdleIncome(double income) {
  GameManager* gm = GameManager::Instance;
  if (income == 0 || !gm) return;
  const bool onHighest = gm->map >= gm->maxUnlockedMap;
  // With maxUnlockedMap 5, map 5 shows the left badge and map 3 the right one. On map 0 as the
  // highest map neither shows, as no lower map exists.
  const bool show = (onHighest && gm->map > 0 && !isRight) || (!onHighest && isRight);
  if (!show) return;
  if (idleIncomeText) idleIncomeText->SetText("+ $" + Utility::FormatBigNumbers(std::floor(income)));
  // "Receive": pop in, stay, shrink away.
  animator_.Kill();
  // Income that arrives mid-animation starts it over from zero scale.
  transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
  animator_ = engine::Tweens::NewSequence();
  animator_.Append(engine::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack))
      .AppendInterval(kShowSeconds)
      .Append(engine::Tweens::Scale(transform(), 0.0f, 0.25f).SetEase(engine::Ease::InBack));
  animator_.SetUnscaled().SetTarget(this);
}

}  // namespace game
