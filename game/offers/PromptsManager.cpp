/*
 * Runs the two boosts, double income and double fire rate, on one tick per game second. Each tick
 * first advances the prompts, which open a popup once their time has come, and then the boosts,
 * which count down and drive the buttons, countdowns and shared flags. Request is the path by
 * which a boost starts: the paid advert sets isActive, and the next tick picks it up. A spent
 * boost moves to its next duration in PowerUp::CheckTimer.
 */
#include "game/offers/PromptsManager.h"

#include <cmath>
#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/ui/Text.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"

namespace game {

bool PromptsManager::doubleIncomePowerActive = false;
bool PromptsManager::doubleFireRatePowerActive = false;
const engine::RunFigure PromptsManager::boostsTaken{"boostsTaken"};
const engine::RunFigure PromptsManager::boostSeconds{"boostSecondsActive", engine::RunFigure::Kind::Amount};
// The shared flags of the running boosts.
static engine::StaticReset resetPromptsManager([] {
  PromptsManager::doubleIncomePowerActive = false;
  PromptsManager::doubleFireRatePowerActive = false;
});

namespace {

// Every second of game time, first after one; game seconds stand still while the time scale is 0.
engine::Routine EverySecond(PromptsManager* self) {
  for (;;) {
    co_await engine::Seconds{1};
    self->CheckAndShowPrompts();
  }
}

void SetActive(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void PromptsManager::OnStart() {
  // Counted in ticks of game time: 130 and 230 seconds unless the remote settings give other
  // values.
  doubleIncomePrompt.promptPopupTime = RemoteConfigManager::GetFloat("IncomePopupShowTime", 130);
  fireRatePrompt.promptPopupTime = RemoteConfigManager::GetFloat("FireRatePopupShowTime", 230);
  doubleIncomePowerUp.Load();
  doubleFireRatePowerup.Load();
  for (Prompt* p : {&doubleIncomePrompt, &fireRatePrompt})
    if (auto saved = SaveSystem::LoadData<Prompt>(p->fileName)) p->isPromptShown = saved->isPromptShown;
  SetActive(permaIncomeButton.get(), false);
  SetActive(permaFireButton.get(), false);
  SetActive(incomeCountdown.get(), false);
  SetActive(fireCountdown.get(), false);
  tick_ = StartRoutine(EverySecond(this));
}

void PromptsManager::OnDestroyed() {
  // The flags are static and outlive this object; without clearing them a running boost would stay
  // on with no tick left to end it.
  doubleIncomePowerActive = false;
  doubleFireRatePowerActive = false;
}

void PromptsManager::CheckAndShowPrompts() {
  // Read once per tick, so both prompts judge the same touch state.
  touching = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0);
  // Prompts go before boosts, so a prompt marked as shown in this tick also brings up its
  // permanent button in this tick.
  TickPrompt(doubleIncomePrompt, doubleIncomePowerUp, income, &PromptsManager::ActivateDoubleIncome,
             &PromptsManager::OpenPermaIncomeButton, "double_income_popup");
  TickPrompt(fireRatePrompt, doubleFireRatePowerup, fireRate, &PromptsManager::ActivateDoubleFireRate,
             &PromptsManager::OpenPermaFireButton, "double_fire_rate_popup");
  TickBoost(doubleIncomePowerUp, doubleIncomePrompt, permaIncomeButton.get(), incomeCountdown.get(),
            incomeTimeLeft.get(), doubleIncomePowerActive);
  TickBoost(doubleFireRatePowerup, fireRatePrompt, permaFireButton.get(), fireCountdown.get(), fireTimeLeft.get(),
            doubleFireRatePowerActive);
}

void PromptsManager::TickPrompt(Prompt& prompt, const PowerUp& powerUp, const PopUpInfo& info,
                                void (PromptsManager::*claim)(), void (PromptsManager::*decline)(),
                                const char* rewardId) {
  if (prompt.isPromptShown) return;
  prompt.timer += 1;
  // A touch delays the popup but not the counter. With a time of 130 and a finger down at 130 and
  // 131, it opens at the first free tick, 132.
  if (prompt.timer < prompt.promptPopupTime || touching) return;
  prompt.isPromptShown = true;
  // Saved as the popup is about to open, whatever the answer, so the offer does not open by itself
  // again at the next launch.
  SaveSystem::SaveData(prompt, prompt.fileName);
  if (!UIManager::Instance) return;
  // The window says how long this activation would last.
  PopUpInfo shown = info;
  // Offers with their own extra text keep it; a fraction of a second is cut off, so 30.5 reads "30
  // SECONDS".
  if (shown.extraInfo.empty()) shown.extraInfo = fmt::format("{} SECONDS", static_cast<int>(powerUp.activeTime()));
  engine::Ref<PromptsManager> self(this);
  UIManager::Instance->OpenPopup(
      shown,
      [self, claim] {
        if (self) (self.get()->*claim)();
      },
      [self, decline] {
        if (self) (self.get()->*decline)();
      },
      rewardId, 0, -1, "No thanks", std::nullopt, TurretType::Default, 0);
}

void PromptsManager::TickBoost(PowerUp& powerUp, const Prompt& prompt, engine::GameObject* button,
                               engine::GameObject* countdown, engine::Text* timeLeft, bool& flag) {
  // For a 30 second boost, the 30th tick ends the activation with the flag still up, and the 31st
  // takes the other branch, lowers the flag and brings the button back.
  if (powerUp.isActive) {
    powerUp.activeTimer += 1;
    engine::RunFigures::Add(boostSeconds, 1);
    powerUp.CheckTimer();
    // The flag stays up until the next tick, so the boost's last second still counts.
    flag = true;
    SetActive(button, false);
    SetActive(countdown, powerUp.isActive);
    if (timeLeft && powerUp.isActive) {
      // Rounded up, so a started second counts as whole: 89.5 seconds left reads "1:30".
      const int left = static_cast<int>(std::ceil(powerUp.activeTime() - powerUp.activeTimer));
      timeLeft->SetText(fmt::format("{}:{:02}", left / 60, left % 60));
    }
  } else {
    SetActive(button, prompt.isPromptShown);
    SetActive(countdown, false);
    flag = false;
  }
}

void PromptsManager::Request(PowerUp& powerUp, const char* rewardId) {
  if (!AdManager::Instance || !AdManager::Instance->IsRewardedAvailable()) return;
  engine::Ref<PromptsManager> self(this);
  PowerUp* target = &powerUp;
  AdManager::Instance->ShowRewardedVideo(Reward(rewardId, [self, target] {
    // The manager is tested before the target, because the boosts requested here are its own
    // members. An advert that pays while the boost already runs neither restarts it nor counts as
    // taken.
    if (!self || target->isActive) return;
    target->isActive = true;
    engine::RunFigures::Add(boostsTaken);
  }));
}

void PromptsManager::ActivateDoubleIncome() { Request(doubleIncomePowerUp, "double_income_popup"); }
void PromptsManager::ActivateDoubleFireRate() { Request(doubleFireRatePowerup, "double_fire_rate_popup"); }
// Uses the boost's own key as the reward id, which tells these requests apart from those made
// through the two popup claims.
void PromptsManager::ActivatePowerUp(PowerUp& powerUp) { Request(powerUp, powerUp.timersKey.c_str()); }

// The permanent button appears through the next tick; declining only closes the window.
void PromptsManager::OpenPermaIncomeButton() {
  if (UIManager::Instance) UIManager::Instance->ClosePopup();
}
void PromptsManager::OpenPermaFireButton() {
  if (UIManager::Instance) UIManager::Instance->ClosePopup();
}

}  // namespace game
