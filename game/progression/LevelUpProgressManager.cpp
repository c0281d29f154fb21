/*
 * Turns collected money into level-up screens and keeps the upgrade levels. OnCreate loads the
 * offer plan, the saved bar and the upgrades, whose names tie document entries, save keys and enum
 * values together. A gain just adds to the bar and sets two flags; the physics step then saves the
 * record and checks the bar against its target, retrying while the screen is taken. The check
 * opens the popup with the ids from GetIncrements, and IncreaseLevel raises an upgrade and, if
 * asked, the progress level.
 */
#include "game/progression/LevelUpProgressManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunFigures.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/DataArray.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/turrets/PelkoBullet.h"

namespace game {

LevelUpProgressManager* LevelUpProgressManager::Instance = nullptr;
float LevelUpProgressManager::weightShuffleTimer = 0;
engine::RandomGenerator LevelUpProgressManager::rng;
const engine::RunFigure LevelUpProgressManager::screensOpened{"levelUpScreens"};
// The instance and the shared shuffle timer and draw.
static engine::StaticReset resetLevelUpProgressManager([] {
  LevelUpProgressManager::Instance = nullptr;
  LevelUpProgressManager::weightShuffleTimer = 0;
  LevelUpProgressManager::rng = engine::RandomGenerator();
});

namespace {
// Indexed by the enum's number, so the order must match IncrementType and the pointer list in
// LoadIncrements. The names also serve as document ids and save keys: renaming one would lose the
// level saved under it.
constexpr std::array<std::string_view, kIncrementTypeCount> kNames = {
    "DropSpeed", "OfflineIncome", "StunBullet", "Ricochet", "IncreaseDmg", "Lightning", "Clone"};
}

std::string_view ToString(IncrementType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kIncrementTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<IncrementType> ParseIncrementType(std::string_view name) {
  for (int i = 0; i < kIncrementTypeCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<IncrementType>(i);
  return std::nullopt;
}

// The empty test comes first because clamping to a last index of -1 is undefined. With the values
// 1, 1.5 and 2, level 1 gives 1.5 and level 5 still gives 2.
double Increment::CurrentValue() const {
  if (levelValues.empty()) return 0;
  const int last = static_cast<int>(levelValues.size()) - 1;
  return levelValues[static_cast<size_t>(std::clamp(level, 0, last))];
}

void LevelUpProgressManager::OnCreate() {
  if (!ClaimFirstInstance(Instance, this)) return;
  // From the shared generator, so that a seeded run draws the same offers.
  rng.InitState(engine::Random::Range(0, 1 << 30));
  LoadPlan();
  progress = Progress{};
  progress.Load();
  LoadIncrements();
  // Lets a saved bar already past its target open the screen without waiting for a new gain.
  checkPending_ = true;
}

void LevelUpProgressManager::OnDestroyed() {
  // Writes gains not yet saved by a physics step, and must run before the release, while Instance
  // still names this object.
  if (Instance == this && dirty_) progress.Save();
  ReleaseInstance(Instance, this);
}

void LevelUpProgressManager::LoadPlan() {
  incrementTypes = {};
  const std::string text = RemoteConfigManager::GetJsonString("IncrementsPopup");
  std::string error;
  if (text.empty()) {
    engine::Log::Warning("IncrementsPopup: no document; every level offers three upgrades at random");
    return;
  }
  if (!engine::JsonRead(text, incrementTypes, &error)) {
    engine::Log::Error("IncrementsPopup: {}; every level offers three upgrades at random", error);
    incrementTypes = {};
    return;
  }
  // Said once here; GetIncrements mends such an entry each time it is used.
  for (size_t n = 0; n < incrementTypes.incrementsArray.size(); ++n) {
    const auto& types = incrementTypes.incrementsArray[n].incrementTypes;
    int known = 0;
    for (int32_t t : types) {
      if (t >= 0 && t < kIncrementTypeCount) ++known;
      else engine::Log::Error("IncrementsPopup: entry {} names the unknown upgrade {}; it is left out", n, t);
    }
    if (known < kCardCount)
      engine::Log::Error("IncrementsPopup: entry {} offers {} upgrades, fewer than the {} cards; random ones fill in",
                         n, known, kCardCount);
  }
}

void LevelUpProgressManager::LoadIncrements() {
  Increment* all[] = {&dropSpeed, &offlineIncome, &stunBullet, &richochet, &increaseDmg, &lightning, &clone};
  DataArray<Increment> doc;
  const std::string text = RemoteConfigManager::GetJsonString("Increments");
  std::string error;
  if (!text.empty() && !engine::JsonRead(text, doc, &error)) engine::Log::Error("Increments: {}", error);
  for (int i = 0; i < kIncrementTypeCount; ++i) {
    const auto type = static_cast<IncrementType>(i);
    const std::string id(ToString(type));
    Increment& inc = *all[i];
    inc = Increment{};
    inc.id = id;
    for (const Increment& entry : doc.data)
      if (entry.id == std::string_view(id)) {
        inc.displayName = entry.displayName;
        inc.info = entry.info;
        inc.bgColor = entry.bgColor;
        inc.levelValues = entry.levelValues;
      }
    // Only the level is taken from the save; texts and values come from the document, so edited
    // tables also reach existing saves.
    if (auto saved = SaveSystem::LoadData<Increment>(id)) inc.level = std::max(0, saved->level);
    incrementDictionary[type] = &inc;
  }
}

Increment* LevelUpProgressManager::Find(IncrementType type) const {
  auto it = incrementDictionary.find(type);
  return it == incrementDictionary.end() ? nullptr : it->second;
}

double LevelUpProgressManager::GetIncrementValue(IncrementType type) const {
  const Increment* inc = Find(type);
  return inc ? inc->CurrentValue() : 0.0;
}

// The test is a negated comparison because NaN fails it too; the limit keeps out infinity. Saving
// and checking are left to the physics step, so many gains in one step cost one save.
void LevelUpProgressManager::UpdateProgress(double gained) {
  // A gain that is not a number would poison the bar for good.
  if (!(gained > 0) || gained > std::numeric_limits<double>::max()) return;
  progress.amount += gained;
  dirty_ = true;
  levelProgressChangedEvent.Raise();
  checkPending_ = true;
}

// The level may pass the end of the value table, where CurrentValue holds the last value. The
// signal comes last, after the save and the weight rebuild, so listeners find everything settled.
void LevelUpProgressManager::IncreaseLevel(IncrementType type, bool incrementProgressLevel) {
  Increment* inc = Find(type);
  if (!inc) return;
  ++inc->level;
  SaveSystem::SaveData(*inc, inc->id.str());
  if (incrementProgressLevel) {
    progress.IncreaseLevel();
    dirty_ = false;
  }
  // The special-shot weights are otherwise rebuilt only every few seconds.
  PelkoBullet::ShuffleWeights();
  weightShuffleTimer = 0;
  engine::Log::Debug("Upgrade {} is now level {}", inc->id.str(), inc->level);
  levelProgressChangedEvent.Raise();
}

void LevelUpProgressManager::ResetTarget() {
  engine::Log::Debug("Reset called");
  progress.targetAmount = 1;
  progress.Save();
  dirty_ = false;
  levelProgressChangedEvent.Raise();
}

// Planned offers come first, in plan order; the rest follow if those are fewer than the cards. An
// entry of 2, 2, 9 yields StunBullet once, drops the 9, and gets the other six behind it in random
// order.
std::vector<Increment*> LevelUpProgressManager::GetIncrements() {
  std::vector<Increment*> out;
  out.reserve(kIncrementTypeCount);
  const auto& plan = incrementTypes.incrementsArray;
  const int level = progress.level;
  if (level >= 0 && level < static_cast<int>(plan.size())) {
    for (int32_t t : plan[static_cast<size_t>(level)].incrementTypes) {
      Increment* inc = t >= 0 && t < kIncrementTypeCount ? Find(static_cast<IncrementType>(t)) : nullptr;
      if (inc && std::find(out.begin(), out.end(), inc) == out.end()) out.push_back(inc);
    }
    if (static_cast<int>(out.size()) >= kCardCount) return out;
  }
  // Past the plan's end (or to fill a short entry): the rest in a random order.
  std::vector<std::pair<uint32_t, Increment*>> keyed;
  // Each remaining upgrade draws a random key, and sorting by key shuffles them without moving the
  // planned ones.
  keyed.reserve(kIncrementTypeCount);
  for (int i = 0; i < kIncrementTypeCount; ++i) {
    Increment* inc = Find(static_cast<IncrementType>(i));
    if (inc && std::find(out.begin(), out.end(), inc) == out.end()) keyed.emplace_back(rng.NextU32(), inc);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, inc] : keyed) out.push_back(inc);
  return out;
}

// The result says whether the check was answered, not whether a screen opened: false keeps it
// pending for the next step. A missing board holds it back, a missing UIManager does not.
bool LevelUpProgressManager::TryProgressCheck() {
  UIManager* ui = UIManager::Instance;
  if (!TurretManager::Instance || TurretMover::isMoving || (ui && (ui->isPopUpOpen || ui->isSkillOpen)) ||
      (AdManager::Instance && AdManager::Instance->IsFullScreenAdShowing()))
    return false;
  // The amount must be strictly above: at a target of 100, an amount of 100 waits and 100.5 opens
  // the screen. The bar is not lowered here; that comes with IncreaseLevel.
  const double target = progress.TargetAmount();
  // Without a target (no income measured yet) there is nothing to pass.
  if (target <= 0 || !(progress.amount > target)) return true;
  std::vector<std::string> ids;
  for (Increment* inc : GetIncrements()) ids.push_back(inc->id.str());
  engine::RunFigures::Add(screensOpened);
  if (ui) ui->OpenIncrementalPopup(std::move(ids));
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnIncrementalLevelUp(progress.level);
  return true;
}

void LevelUpProgressManager::OnPhysicsStep() {
  if (Instance != this) return;
  // Saved once per step rather than per ball: the cache reaches the disk only with the player
  // record anyway.
  if (dirty_) {
    progress.Save();
    dirty_ = false;
  }
  // Every gain asks for a check; those waiting together all see the same bar, so one answer
  // serves them all.
  if (checkPending_ && TryProgressCheck()) checkPending_ = false;
  // IncreaseLevel restarts this timer too, so an upgrade's own rebuild is followed by a full
  // interval.
  weightShuffleTimer += engine::Time::deltaTime();
  if (weightShuffleTimer >= weightShuffleTime) {
    weightShuffleTimer = 0;
    PelkoBullet::ShuffleWeights();
  }
}

}  // namespace game
