/*
 * Offers a gear level, shows it and hands the gear over once a rewarded video pays out. OnStart
 * loads the weights and the wait time and connects the events; OnFrame counts the offer's age and
 * has Reset roll the next one when the time runs out. A click has to pass the tutorial, board and
 * advert checks; the reward then creates the gear and rolls again.
 */
#include "game/gears/RandomGearButton.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/DoubleWrapper.h"
#include "game/core/EventManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/gears/GearManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/TutorialManager.h"

namespace game {

void RandomGearButton::OnStart() {
  if (!gearManager) gearManager = GearManager::Instance;
  if (AdManager::Instance) rwLoad_ = AdManager::Instance->OnRewardedLoadEvent.Connect([this] { UpdateRwLoading(); });
  if (EventManager::Instance) map_ = EventManager::Instance->OnMapChanged.Connect([this](int) { Reset(); });
  DoubleWrapper weights;
  if (engine::JsonRead(RemoteConfigManager::GetJsonString("RandomGearChanceList"), weights) && !weights.data.empty())
    weightedRandom = WeightedRandom(weights.data);
  else engine::Log::Warning("RandomGearButton: \"RandomGearChanceList\" is missing or empty; every offer is level 1");
  UpdateRwLoading();
  waitTimeBeforeNextReward = RemoteConfigManager::GetFloat("RandomTurretWaitTime", 30);
  if (button)
    button->onClick.ConnectForever([self = engine::Ref<RandomGearButton>(this)] {
      if (self) self->OnButtonClicked();
    });
}

void RandomGearButton::OnDestroyed() {
  rwLoad_ = {};
  map_ = {};
}

void RandomGearButton::OnFrame() {
  // The timer starts at the largest float, so the first frame rolls an offer at once. Checking
  // before adding time means the fill is drawn from the fresh timer.
  if (timer >= waitTimeBeforeNextReward) Reset();
  timer += engine::Time::deltaTime();
  if (timerImage) timerImage->fillAmount = 1.0f - timer / waitTimeBeforeNextReward;
  UpdateRwLoading();
}

void RandomGearButton::Reset() {
  const int highest = gearManager ? gearManager->GetHighest() : 0;
  gearLevel = std::min(highest, weightedRandom.Next(highest - 1, gearLevel));
  // Highlighting needs level 4 or more and at most 2 below the highest: with a highest of 10,
  // level 7 is ordinary and 8 stands out; with a highest of 4, level 3 stays ordinary.
  const bool ordinary = gearLevel < 4 || highest - gearLevel > 2;
  highlighted = !ordinary;
  if (ordinary) {
    if (animation_.alive()) animation_.Kill();
    // The pulse can stop at a scale between 1 and 1.08, so the scale is put back to 1.
    transform().SetLocalScale({1, 1, 1});
    if (button) button->normalColor = normalColorBlock;
  } else {
    if (!animation_.alive())
      animation_ = engine::Tweens::Scale(transform(), 1.08f, 0.5f)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetEase(engine::Ease::InOutQuad);
    if (button) button->normalColor = highColorBlock;
  }
  if (gearIcon && !colors.data.empty())
    gearIcon->color = colors.data[static_cast<size_t>(gearLevel) % colors.data.size()];
  if (levelText) levelText->SetText(std::to_string(gearLevel + 1));
  timer = 0;
}

void RandomGearButton::OnButtonClicked() {
  if (TutorialManager::Instance && !TutorialManager::Instance->IsGearTutorialOver()) return;
  if (!gearManager || !gearManager->GetCanCreateGear() || !AdManager::Instance ||
      !AdManager::Instance->IsRewardedAvailable())
    return;
  engine::Ref<RandomGearButton> self(this);
  // The level is copied at the click, because the offer may change while the video plays and the
  // player must get the gear that was shown.
  const int level = gearLevel;
  AdManager::Instance->ShowRewardedVideo(Reward("random_gear_" + std::to_string(level), [self, level] {
    if (!self || !self->gearManager) return;
    self->gearManager->CreateGear(level);
    self->Reset();
  }));
}

void RandomGearButton::UpdateRwLoading() {
  const bool ready = AdManager::Instance && AdManager::Instance->IsRewardedAvailable();
  if (rwLoaded) rwLoaded->SetActive(ready);
  if (rwUnloaded) rwUnloaded->SetActive(!ready);
}

}  // namespace game
