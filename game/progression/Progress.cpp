#include "game/progression/Progress.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/board/TurretManager.h"
#include "game/core/SaveSystem.h"
#include "game/progression/ProgressTargetSecond.h"

namespace game {
namespace {
// The income per second the target is scaled by; 0 when there is none to trust.
double UsableIncome(TurretManager& tm) {
  const double ips = tm.hardIncomePerSecond;
  return std::isfinite(ips) && ips > 0 ? ips : 0.0;
}
}  // namespace

double Progress::SaneTarget(double target) { return std::isfinite(target) && target > 0 ? target : 0.0; }

double Progress::TargetAmount() {
  if (targetAmount != 0) return targetAmount;
  TurretManager* tm = TurretManager::Instance;
  if (!tm) return 0;
  // Nothing measured yet (a fresh start, or a target saved as 0): measure once now, so that
  // the first gains of a run are compared with an income and not with nothing.
  if (UsableIncome(*tm) == 0) tm->UpdateIncomePerSecond();
  targetAmount = SaneTarget(UsableIncome(*tm) * ProgressTargetSecond::GetProgressTargetSecond(level));
  return targetAmount;
}

void Progress::SetLevel(int value) {
  level = value;
  double ips = 0;
  if (TurretManager* tm = TurretManager::Instance) {
    tm->UpdateIncomePerSecond();
    ips = UsableIncome(*tm);
  }
  targetAmount = SaneTarget(ips * ProgressTargetSecond::GetProgressTargetSecond(level));
  if (targetAmount == 0) engine::Log::Warning("Progress: no income per second to set the target of level {} by", level);
  Save();
}

float Progress::progressRatio() {
  const double target = TargetAmount();
  return target > 0 ? static_cast<float>(amount / target) : 0.0f;
}

void Progress::IncreaseLevel() {
  amount = 0;
  SetLevel(level + 1);
}

void Progress::Save() const { SaveSystem::SaveData(*this, fileName); }

void Progress::Load() {
  auto saved = SaveSystem::LoadData<Progress>(fileName);
  if (!saved) return;
  amount = std::isfinite(saved->amount) && saved->amount > 0 ? saved->amount : 0.0;
  targetAmount = SaneTarget(saved->targetAmount);
  level = saved->level >= 0 ? saved->level : 0;
  if (amount != saved->amount || targetAmount != saved->targetAmount || level != saved->level)
    engine::Log::Warning("Progress: the saved bar (amount {}, target {}, level {}) was out of range and is mended",
                         saved->amount, saved->targetAmount, saved->level);
  TargetAmount();
  Save();
}

}  // namespace game
