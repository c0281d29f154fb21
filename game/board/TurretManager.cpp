/*
 * Runs the sale of turrets on a map, from pricing through placement to saving. A purchase or
 * reward goes through CreateTurret, which raises the created count; that count keys the stored
 * price, so GetPrice works out a new one only after a turret has been handed out. Incomes gather
 * in a list, become a rate per second and feed the next price. Records live in the map's folder,
 * with separate names for the destruct stage, so GameManager and LevelLoader must already show the
 * new map or stage when the loading methods run. TurretGOsChange brings the list, highest level,
 * prompt and button back in line.
 */
#include "game/board/TurretManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Numbers.h"
#include "engine/io/PreferenceStore.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretMover.h"
#include "game/board/UpgradeButton.h"
#include "game/board/UpgradeButtonProgress.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/core/Utility.h"
#include "game/offers/OneMorePromptsManager.h"
#include "game/progression/TutorialManager.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"

namespace game {

TurretManager* TurretManager::Instance = nullptr;
float TurretManager::damageMultiplier = 10;
MapIncomePerSeconds TurretManager::mapIncomePerSeconds;
// The instance and the shared tables (damage multiplier, map incomes).
static engine::StaticReset resetTurretManager([] {
  TurretManager::Instance = nullptr;
  TurretManager::damageMultiplier = 10;
  TurretManager::mapIncomePerSeconds = {};
});

namespace {
bool DestructStage() { return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct; }
bool NoCells() { return LevelLoader::Instance && LevelLoader::Instance->levelHasNoCells(); }
// The two stages of a map share one folder; the prefix keeps their records apart, as in
// "pending_turrets" and "d_pending_turrets".
std::string StageFile(const char* name) { return (DestructStage() ? std::string("d_") : std::string()) + name; }
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
int SecondsPlayed() { return GameManager::Instance ? GameManager::Instance->totalSecondsPlayed : 0; }
int CurrentMap() { return GameManager::Instance ? GameManager::Instance->map : 0; }
double Inflation() { return GameManager::Instance ? GameManager::Instance->inflation() : 1.0; }
double Coins() { return GameManager::Instance ? GameManager::Instance->Coins() : 0.0; }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
// Seconds since an income, in 64 bits: the two stamps may come from different saves.
int64_t Age(int now, const BallIncomeWithTime& e) { return int64_t{now} - e.incomeAtSecondsPlayed; }

const char* TypeName(TurretType t) {
  switch (t) {
    case TurretType::Default: return "Default";
    case TurretType::DigitAddition: return "DigitAddition";
    case TurretType::DigitMultiplication: return "DigitMultiplication";
    case TurretType::DestructMissile: return "DestructMissile";
    case TurretType::DestructMiniGun: return "DestructMiniGun";
  }
  return "Default";
}

// Whole numbers, halves to even, whatever rounding mode someone left set.
double RoundHalfEven(double x) {
  // The caller's rounding mode is put back afterwards, so other floating-point code sees no
  // change. Ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(mode);
  return r;
}
}  // namespace

// ---- Lifecycle -------------------------------------------------------------------------------

void TurretManager::OnCreate() {
  // A second manager stops here and loads nothing. OnStart and OnDestroyed compare Instance again,
  // so it neither subscribes to events nor stores incomes.
  if (!ClaimFirstInstance(Instance, this)) return;
  mapIncomePerSeconds = MapIncomePerSeconds::Load();
  // Incomes are only marked as unsaved when they arrive; this hook gets them into the save. The
  // callback holds `this`, so OnDestroyed drops the subscription.
  saveSubscription_ = SaveSystem::BeforeSave().Connect([this] { StoreIncomes(); });
  // The first price record is made from the table in force when the stage loads; a scene that
  // set no table would hand out its first turret for nothing.
  if (prices.prices.empty()) engine::JsonRead(RemoteConfigManager::GetJsonString("PriceDataAddGun"), prices);
  LoadTurretGoWrapped();
  LoadPrices();
}

void TurretManager::OnStart() {
  if (Instance != this) return;
  if (turretCreatePosition && pipeUpTurretCreatePos)
    turretCreatePosition->transform().SetPosition(pipeUpTurretCreatePos->transform().position());
  damageMultiplier = RemoteConfigManager::GetFloat("TurretDamageMultiplier", 10);
  CreateInitialTurrets();
  // CreateTurret refreshes the button itself, but when no starting turrets are due nothing has set
  // the label yet.
  RefreshButton();
  if (EventManager::Instance) {
    moneySubscription_ = EventManager::Instance->OnMoneyChange.Connect([this] { OnMoneyChange(); });
    mapSubscription_ = EventManager::Instance->OnMapChanged.Connect([this](int map) { OnMapChanged(map); });
  }
  // The subscriptions report later changes only, so the button's first state is set by hand.
  OnMoneyChange();
}

void TurretManager::OnDestroyed() {
  if (Instance == this) StoreIncomes();
  saveSubscription_ = {};
  moneySubscription_ = {};
  mapSubscription_ = {};
  ReleaseInstance(Instance, this);
}

// ---- Records ---------------------------------------------------------------------------------

void TurretManager::SaveTurretGoWrapped() const {
  SaveSystem::SaveData(turretGoWrapped, StageFile(turretDataFile), MapFolder());
}

void TurretManager::SaveLastTurretPrice() const {
  SaveSystem::SaveDataJson(lastTurretPrice, StageFile(lastTurretPriceFile), MapFolder());
}

// Loads the stage's turret list, waiting rewards and last price, in that order: without a price
// record, the fallback price needs the created count that was just loaded.
void TurretManager::LoadTurretGoWrapped() {
  auto record = SaveSystem::LoadData<TurretGoWrapped>(StageFile(turretDataFile), MapFolder());
  if (auto old = SaveSystem::LoadData<TurretGoWrapped>(oldLayoutFile)) {
    // On map 1 the old layout replaces whatever record was found. Its counts and highest level
    // come along, but only turrets with a position whose x and y are both non-zero are kept.
    if (CurrentMap() == 1) {
      auto kept = std::make_shared<engine::List<TurretGO>>();
      if (old->turretGOs)
        for (const auto& t : *old->turretGOs)
          if (t.pos && t.pos->x != 0 && t.pos->y != 0) kept->Add(t);
      old->turretGOs = kept;
      record = std::move(*old);
    }
    SaveSystem::DeleteData(oldLayoutFile);
  }
  if (record) {
    turretGoWrapped = std::move(*record);
    // Later code, such as SetMaxTurretLevel, dereferences the list without a test, so it must
    // exist even when the record held none.
    if (!turretGoWrapped.turretGOs) turretGoWrapped.turretGOs = std::make_shared<engine::List<TurretGO>>();
    const std::string what = "TurretGoWrapped " + MapFolder() + "/" + StageFile(turretDataFile) + ": ";
    // Half the int range, 1073741823, leaves CreateTurret room to go on counting up from a loaded
    // value without overflow.
    constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max() / 2;
    engine::KeepInRange(turretGoWrapped.createdTurretCount, 0, kMaxCount, 0, what + "createdTurretCount");
    engine::KeepInRange(turretGoWrapped.createdTurretCountFromLastMaxChange, 0, kMaxCount, 0,
                        what + "createdTurretCountFromLastMaxChange");
    engine::KeepInRange(turretGoWrapped.maxTurretLevel, 0, kMaxSavedTurretLevel, 0, what + "maxTurretLevel");
    for (TurretGO& t : *turretGoWrapped.turretGOs) {
      engine::KeepInRange(t.level, 0, kMaxSavedTurretLevel, 0, what + "turretGOs.level");
      // The number is cast back to TurretType later, for example in CheckOneMorePrompt, so it has
      // to name an existing type.
      engine::KeepInRange(t.turretType, 0, kLastTurretType, 0, what + "turretGOs.turretType");
    }
    // Written back at once, so the stage's own file holds the corrected values and any turrets
    // taken over from the old layout.
    SaveTurretGoWrapped();
  } else {
    turretGoWrapped = {};
    turretGoWrapped.turretGOs = std::make_shared<engine::List<TurretGO>>();
  }
  // The place is remembered because the map or stage can change while this list is still in
  // memory. SavePendingTurrets writes to it, and GivePendingTurrets compares it with the current
  // one.
  pendingFile_ = StageFile(pendingTurretsFile);
  pendingFolder_ = MapFolder();
  if (auto pending = SaveSystem::LoadData<DataArray<PendingTurret>>(pendingFile_, pendingFolder_)) {
    pendingTurrets = std::move(*pending);
    for (PendingTurret& t : pendingTurrets.data) {
      engine::KeepInRange(t.level, 0, kMaxSavedTurretLevel, 0, "pending turret: level");
      engine::KeepInRange(t.turretType, 0, kLastTurretType, 0, "pending turret: turretType");
    }
  } else pendingTurrets = {};
  if (auto price = SaveSystem::LoadDataJson<LastTurretPrice>(StageFile(lastTurretPriceFile), MapFolder())) {
    lastTurretPrice = *price;
  } else {
    const int n = turretGoWrapped.createdTurretCount;
    // Despite its name, the `level` of a LastTurretPrice is the created count the price belongs
    // to. GetPrice will find n equal and return this table price unchanged.
    lastTurretPrice = {n, prices.GetPrice(n, Inflation())};
    SaveLastTurretPrice();
  }
}

// A setting that does not parse is logged rather than stopping the load. The price table is
// replaced only by one that parsed and has entries.
void TurretManager::LoadPrices() {
  if (!GunEconomyConfigs::Parse(RemoteConfigManager::GetJsonString("NewGunEconomyConfig"), gunEconomyConfigs))
    engine::Log::Warning("TurretManager: \"NewGunEconomyConfig\" did not parse; turrets are priced from the table");
  PriceData table;
  if (engine::JsonRead(RemoteConfigManager::GetJsonString("PriceDataAddGun"), table) && !table.prices.empty())
    prices = std::move(table);
  else engine::Log::Warning("TurretManager: \"PriceDataAddGun\" did not parse; the scene's price table stays");
  // Stays -1 when no step is configured, and AddBallIncome then removes nothing. Otherwise it ends
  // as the longest window, so no step loses incomes it still has to measure.
  maxIncomeInterval_ = -1;
  for (const auto& perLevel : gunEconomyConfigs.data)
    for (const auto& step : perLevel.data) maxIncomeInterval_ = std::max(maxIncomeInterval_, step.incomeInterval);
  // The list is about to be replaced from the file, so incomes not yet written must go out first
  // or they would be lost.
  StoreIncomes();
  if (auto saved = SaveSystem::LoadDataJson<BallIncomesWithTime>(recentBallIncomesFile, MapFolder()))
    recentBallIncomes = std::move(*saved);
  else recentBallIncomes = {};
  // Incomes stamped outside the play time so far, or negative, were never collected.
  const int now = SecondsPlayed();
  // The size before the clean-up gives the number dropped for the warning. The test !(value >= 0)
  // also removes NaN, which a plain value < 0 would let through into the sum.
  const size_t before = recentBallIncomes.incomes.size();
  std::erase_if(recentBallIncomes.incomes, [now](const BallIncomeWithTime& e) {
    return e.incomeAtSecondsPlayed < 0 || e.incomeAtSecondsPlayed > now || !(e.value >= 0);
  });
  if (recentBallIncomes.incomes.size() != before)
    engine::Log::Warning(
        "TurretManager: {} of the saved recent incomes lie outside the play time or are negative; dropped",
        before - recentBallIncomes.incomes.size());
  if (!AddGunLevelCalculations::Parse(RemoteConfigManager::GetJsonString("AddGunLevelCalculation"),
                                      addGunLevelCalculations))
    engine::Log::Warning("TurretManager: \"AddGunLevelCalculation\" did not parse; the button gives level 0");
}

int TurretManager::levelOfAddGunTurret() {
  // Zero doubles as "not read yet", so a stored level of 0 is looked up again on each call, while
  // any other level is read once.
  if (levelOfAddGunTurret_ == 0) levelOfAddGunTurret_ = engine::Preferences::GetInt(LEVEL_OF_ADD_GUN_TURRET, 0);
  return levelOfAddGunTurret_;
}

void TurretManager::SetLevelOfAddGunTurret(int value) {
  // Both the cache and the preference must match before the write is skipped. The cache starts at
  // 0 unread, so with 3 stored, setting 0 in a new run still has to write.
  if (value == levelOfAddGunTurret_ && engine::Preferences::GetInt(LEVEL_OF_ADD_GUN_TURRET, 0) == value) return;
  levelOfAddGunTurret_ = value;
  engine::Preferences::SetInt(LEVEL_OF_ADD_GUN_TURRET, value);
  engine::Preferences::Save();
}

// ---- Prices ----------------------------------------------------------------------------------

double TurretManager::RoundedPriceMinIncrement(double p) {
  // The bounds are strict: 100 becomes 102, 101 becomes 106, and 99999 becomes 100099, while
  // 100000 grows by one percent to 101000.
  if (p > 99999) return p * 1.01;
  if (p > 9999) return p + 100;
  if (p > 999) return p + 50;
  if (p > 500) return p + 10;
  if (p > 100) return p + 5;
  return p + 2;
}

double TurretManager::RoundPrice(double num) {
  num = RoundHalfEven(num);
  struct Step {
    double above, step, half;
  };
  // The rows run from the highest bound down because the loop returns at the first one exceeded.
  // For 1234 the step is 50 and the remainder 34, above 25, so it becomes 1250; 1225 leaves
  // exactly 25 and goes down to 1200. Prices up to 100 stay whole numbers.
  static constexpr Step kSteps[] = {{99999, 1000, 500}, {9999, 100, 50}, {999, 50, 25}, {500, 10, 5}, {100, 5, 2}};
  for (const auto& s : kSteps) {
    if (num <= s.above) continue;
    const double m = std::fmod(num, s.step);
    return m > s.half ? num - m + s.step : num - m;
  }
  return num;
}

const GunEconomyConfig* TurretManager::CurrentGunConfig() const {
  // The step depends on the map and the highest turret level, so it can change when either does.
  // Callers treat the result as possibly null.
  return gunEconomyConfigs.ConfigFor(CurrentMap(), GetHighest());
}

float TurretManager::GetSecondsForNextGun(const GunEconomyConfig& conf) const {
  // Moves in a straight line from the minimum to the maximum seconds as turrets are created. With
  // 30 and 90 seconds over 10 turrets, the fifth gives x = 0.5 and 60 seconds. A count of 0 would
  // divide by zero, so it stays at the minimum.
  float x = conf.gunCountUntilMaxSecondsToEarn == 0
                ? 0.0f
                : static_cast<float>(turretGoWrapped.createdTurretCountFromLastMaxChange) /
                      static_cast<float>(conf.gunCountUntilMaxSecondsToEarn);
  // Past the configured count the time stays at the maximum instead of growing further.
  x = std::clamp(x, 0.0f, 1.0f);
  return static_cast<float>(conf.minSecondsToEarnNextGun) +
         x * static_cast<float>(conf.maxSecondsToEarnNextGun - conf.minSecondsToEarnNextGun);
}

double TurretManager::GetPrice() {
  const int n = turretGoWrapped.createdTurretCount;
  // While the count is unchanged the price stands, however the income moves. The player pays what
  // the button showed.
  if (lastTurretPrice.level == n) return lastTurretPrice.value;
  const GunEconomyConfig* conf = CurrentGunConfig();
  // Measured ahead of the branch, so with a config the old incomes are pruned and the map's rate
  // is recorded even when the table sets the price.
  const double income = GetIncomePerSecond(conf);
  double price;
  if (!conf || n < conf->useOldEconomyBeforeGunLevel) {
    price = prices.GetPrice(n, Inflation());
  } else {
    const double seconds = GetSecondsForNextGun(*conf);
    const double last = lastTurretPrice.value;
    // With a last price of 100, an income of 3 and 60 seconds, this is max(180, 102) = 180. The
    // cap is 200 because 180 is not above 200, and the rounding leaves 180. The increment makes
    // the price rise even without income, as far as the cap allows.
    double candidate = std::max(income * seconds, RoundedPriceMinIncrement(last));
    const double cap = last * (candidate > 200 ? conf->maxChangeRatio : 2.0);
    candidate = std::min(candidate, cap);
    // The floor of 5 gets the price moving again after a last price of 0, where the cap would also
    // be 0.
    price = RoundPrice(std::max(candidate, 5.0));
  }
  lastTurretPrice = {n, price};
  // Saved as soon as it is set, so a restart offers the same price instead of one worked out from
  // later income.
  SaveLastTurretPrice();
  return price;
}

// ---- Income ----------------------------------------------------------------------------------

void TurretManager::AddBallIncome(double income) {
  const int now = SecondsPlayed();
  auto& list = recentBallIncomes.incomes;
  // Entries older than the longest measuring window would be dropped by every measurement.
  if (maxIncomeInterval_ >= 0 && !list.empty() && Age(now, list.front()) > maxIncomeInterval_) {
    // The list is in arrival order, so the search stops at the first income still inside the
    // window. With a window of 60 at second 100, a stamp of 39 goes and one of 40 stays.
    auto keep = std::find_if(list.begin(), list.end(),
                             [&](const BallIncomeWithTime& e) { return Age(now, e) <= maxIncomeInterval_; });
    list.erase(list.begin(), keep);
  }
  list.push_back({now, income});
  // The folder is noted with the first unsaved income, as the current map may be another one by
  // the time the list is written.
  if (!incomesUnsaved_) {
    incomesUnsaved_ = true;
    incomesFolder_ = MapFolder();
  }
}

// Does nothing unless an income has arrived since the last store, so callers can use it freely
// before a save, reload or reset. It writes to the folder the incomes were gathered in, not to the
// current map's.
void TurretManager::StoreIncomes() {
  if (!incomesUnsaved_) return;
  incomesUnsaved_ = false;
  SaveSystem::SaveDataJson(recentBallIncomes, recentBallIncomesFile, incomesFolder_);
}

TurretManager::Income TurretManager::MeasureIncome(const GunEconomyConfig* conf) {
  // Returns ok = false, which lets callers tell a missing economy step from a measured income of
  // 0.
  if (!conf) return {};
  const int t = SecondsPlayed();
  auto& list = recentBallIncomes.incomes;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const BallIncomeWithTime& e) { return Age(t, e) > conf->incomeInterval; }),
             list.end());
  // Early in a run the rate covers only the time since the oldest income, not the full window.
  // Incomes of 20 at second 100 and 30 at second 109, measured at 109, span 9 + 1 = 10 seconds and
  // give 5 per second. The added second also keeps a single fresh income from dividing by zero.
  const int64_t w = list.empty() ? conf->incomeInterval : Age(t, list.front()) + 1;
  double sum = 0;
  for (const auto& e : list) sum += e.value;
  // The span is 0 only when the list is empty and the window itself is 0; the result is then 0
  // rather than NaN.
  const double ips = sum / (w == 0 ? 1.0 : static_cast<double>(w));
  mapIncomePerSeconds.SetIncomePerSecondForCurrentMap(ips);
  return {true, ips};
}

double TurretManager::GetIncomePerSecond(const GunEconomyConfig* conf) {
  const Income m = MeasureIncome(conf);
  // This happens when there is no economy step. The caller gets 0 and the recent incomes are
  // dropped, so the next measurement starts from an empty list.
  if (!m.ok) {
    engine::Log::Error("Number Of Recent Balls {}", recentBallIncomes.incomes.size());
    engine::Log::Error("Economy config is {}", conf ? conf->ToString() : std::string("null"));
    engine::Log::Error("GetIncomePerSecond exception caught, recentBallIncomes reset, will return 0: no economy step");
    recentBallIncomes.incomes.clear();
    return 0;
  }
  // MeasureIncome has just put this map's rate into the shared table, so the total read here
  // includes the fresh value.
  if (GameManager::Instance && GameManager::Instance->canGoBackToOldMaps())
    return mapIncomePerSeconds.GetIncomePerSecondsOnAllMaps(true);
  return m.ips;
}

void TurretManager::UpdateIncomePerSecond() {
  // Without an economy step the previous figure and the recent incomes are left alone, unlike in
  // GetIncomePerSecond. The result covers the current map only.
  const Income m = MeasureIncome(CurrentGunConfig());
  if (m.ok) hardIncomePerSecond = m.ips;
}

double TurretManager::GetEstimatedIncomePerSecond(bool) {
  // The lowest estimate is 5 per second, scaled by the inflation of the highest map.
  const double floor = (GameManager::Instance ? GameManager::Instance->inflationOnMaxMap() : 1.0) * 5;
  const GunEconomyConfig* conf = CurrentGunConfig();
  // A step without seconds to earn would make the estimate infinite (and the offline reward
  // with it); the floor alone stands then.
  const double seconds = conf ? GetSecondsForNextGun(*conf) : 0.0;
  if (seconds <= 0) return floor;
  // Works back from the price instead of the recent incomes, so it holds up after a quiet spell: a
  // price of 600 meant to take 60 seconds gives 10 per second. GetPrice may set and save a new
  // price on the way.
  return std::max(GetPrice() / seconds, floor);
}

// ---- Buying and tokens -----------------------------------------------------------------------

bool TurretManager::IsMergeAreaFree() const { return mergeArea && mergeArea->CanAddTurret(); }

bool TurretManager::CanCreateTurret() {
  const double price = GetPrice();
  const double coins = Coins();
  const bool free = IsMergeAreaFree();
  engine::Log::Debug("Can afford: {}", TrueFalse(coins >= price));
  engine::Log::Debug("Price: {}", price);
  engine::Log::Debug("Coins: {}", coins);
  engine::Log::Debug("Is merge area empty: {}", TrueFalse(free));
  return coins >= price && free;
}

void TurretManager::OnTurretButtonClicked() {
  // While the tutorial runs, buying waits for its turn; the hand shows what comes first.
  if (TutorialManager::TurretTutorialBlocks(TutorialStates::ShowGunBuy)) {
    TutorialManager::Instance->ShowHandAgain();
    return;
  }
  // The free slot is checked along with the coins because CreateTurret gives up on a button
  // purchase when the slots are full, and by then the coins would be gone.
  if (!CanCreateTurret() || !GameManager::Instance) return;
  // Read before CreateTurret raises the count; afterwards GetPrice would return the price of the
  // following turret.
  const double price = GetPrice();
  GameManager::Instance->SetCoins(GameManager::Instance->Coins() - price);
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->IncrementalChanged("add_turret", turretGoWrapped.createdTurretCount, price);
  // The level is read before CreateTurret picks the button's next one. The Default type passed
  // here is replaced there by the one from MergePlace.
  CreateTurret(levelOfAddGunTurret(), true, TurretType::Default);
  if (TutorialManager::Instance && TutorialManager::Instance->CheckState(TutorialStates::ShowGunBuy))
    TutorialManager::Instance->SetState(TutorialStates::TutorialOver);
}

void TurretManager::CreateTurret(int lvl, bool byAddGunButton, TurretType turretType) {
  if (!mergeArea) return;
  MergePlace* place = mergeArea->CanAddTurret() ? mergeArea->GetMergePlace() : nullptr;
  if (!place) {
    if (byAddGunButton) {
      engine::Log::Warning("TurretManager: no free merge slot for a level {} turret; nothing bought", lvl);
      return;
    }
    // A reward the player has earned (an advert watched, a box opened) is never dropped.
    if (pendingFile_.empty()) {
      // Reached only if no stage has been loaded yet, since LoadTurretGoWrapped always sets a file
      // name.
      pendingFile_ = StageFile(pendingTurretsFile);
      pendingFolder_ = MapFolder();
    }
    pendingTurrets.Add({lvl, static_cast<int32_t>(turretType)});
    SavePendingTurrets();
    ++rewardTurretsKept;
    engine::Log::Info("TurretManager: no free merge slot for a level {} turret; it waits for the first free slot", lvl);
    return;
  }
  // Raising the count makes the stored price out of date, so RefreshButton below works out and
  // saves the next one. Rewarded turrets count too, and so move the price as well.
  ++turretGoWrapped.createdTurretCount;
  ++turretGoWrapped.createdTurretCountFromLastMaxChange;
  // The counts price the next turret; keeping them with the token means a restart before the
  // next release neither repeats a price nor loses one.
  SaveTurretGoWrapped();
  if (upgradeButton && upgradeButton->progress) upgradeButton->progress->IncreaseCurrentClick();
  if (byAddGunButton) {
    // This is the level of the next purchase; the turret being placed keeps the `lvl` it was
    // called with.
    SetLevelOfAddGunTurret(addGunLevelCalculations.Next(GetHighest()));
    turretType = MergePlace::GetTurretType();
  }
  createdTurretType = turretType;
  RefreshButton();
  place->OnCreateTurret(lvl, createdTurretType);
  if (HapticManager::Instance) HapticManager::Instance->ActivateHaptic(engine::HapticPreset::MediumImpact);
}

void TurretManager::SavePendingTurrets() const { SaveSystem::SaveData(pendingTurrets, pendingFile_, pendingFolder_); }

void TurretManager::GivePendingTurrets() {
  // A slot freed by lifting a token is that token's way back; giving fills slots, which asks
  // here again; and in the middle of a map or stage change the slots and the list may be of
  // different stages.
  if (givingPending_ || TurretMover::isMoving || !mergeArea || !mergeArea->slotsLoaded()) return;
  // Leaves rewards of another map or stage waiting until their own place is loaded again.
  if (pendingFile_ != StageFile(pendingTurretsFile) || pendingFolder_ != MapFolder()) return;
  givingPending_ = true;
  while (!pendingTurrets.data.empty() && mergeArea->CanAddTurret()) {
    // A copy, because the entry is erased before it is used. The shorter list is saved before the
    // turret is placed, so a restart in between cannot give the same reward twice.
    const PendingTurret next = pendingTurrets.data.front();
    pendingTurrets.data.erase(pendingTurrets.data.begin());
    SavePendingTurrets();
    CreateTurret(next.level, false, static_cast<TurretType>(next.turretType));
  }
  givingPending_ = false;
}

engine::Transform* TurretManager::CreateTurret(int level, engine::Vec3 position, TurretType turretType) {
  engine::GameObject* go = engine::Instantiate(turretPrefab, position);
  if (!go) return nullptr;
  if (auto* turret = go->GetComponent<Turret>()) turret->Initialize(level, DestructStage(), true, turretType);
  return &go->transform();
}

engine::Transform* TurretManager::CreateTurretForStart(int level, engine::Vec3 position, TurretType turretType) {
  engine::Transform* t = CreateTurret(level, position, turretType);
  // Recorded even when no object could be made. The entry lasts until RebuildTurretGOs refills the
  // list from the scene, where the ids are "a".
  turretGoWrapped.turretGOs->Add({level, "0", std::make_shared<Vec2D>(position), static_cast<int32_t>(turretType)});
  return t;
}

void TurretManager::CreateInitialTurrets() {
  if (NoCells()) return;
  const bool areaEmpty = !mergeArea || mergeArea->GetTurretGOs().empty();
  // The created count is saved with each turret, so the starting pair is given once and not again
  // after a restart.
  if (turretGoWrapped.createdTurretCount == 0 && CurrentMap() == 0 && areaEmpty && !DestructStage()) {
    // Passing false takes the reward path: no coins are spent, and the level the button offers
    // stays as it was.
    CreateTurret(0, false, TurretType::Default);
    CreateTurret(0, false, TurretType::Default);
  }
}

void TurretManager::RefreshButton() {
  if (upgradeButton)
    upgradeButton->UpdateVisual("NEW GUN", Utility::FormatBigNumbers(GetPrice(), true), levelOfAddGunTurret());
}

// ---- After every release ---------------------------------------------------------------------

void TurretManager::RebuildTurretGOs() {
  // Rebuilt on every move of a turret. The list is refilled as a new one would be (the same
  // capacity, version and one id and position object per turret, so the same record bytes), but
  // from the storage of the last one when nothing else holds it, so that a move allocates nothing.
  thread_local std::vector<engine::GameObject*> tagged;
  // Both lists of spares outlive the call, so when turrets disappear, their leftovers serve a
  // later rebuild that needs more.
  thread_local std::vector<std::shared_ptr<Vec2D>> positions;
  thread_local std::vector<engine::NullableString> ids;
  auto& list = turretGoWrapped.turretGOs;
  if (list && list.use_count() == 1) {
    for (TurretGO& t : list->items) {
      // A position someone else still holds is not reused, since writing the new coordinates into
      // it would change theirs too.
      if (t.pos && t.pos.use_count() == 1) positions.push_back(std::move(t.pos));
      if (t.id.instance().use_count() == 1 && t.id == "a") ids.push_back(std::move(t.id));
    }
    list->items.clear();  // keeps its storage
    list->capacity = 0;
    list->version = 0;
  } else {
    list = std::make_shared<engine::List<TurretGO>>();
  }
  const bool destruct = DestructStage();
  engine::GameObject::FindGameObjectsWithTag("Turret", tagged);
  for (engine::GameObject* go : tagged) {
    const Turret* turret = go->GetComponent<Turret>();
    // Turrets of the other stage can be in the scene at the same time and belong in that stage's
    // record.
    if (!turret || turret->isDestructTurret != destruct) continue;
    const Vec2D at(go->transform().position());
    TurretGO t{turret->turretData.Level(), {}, nullptr, static_cast<int32_t>(turret->turretType)};
    if (positions.empty()) {
      t.pos = std::make_shared<Vec2D>(at);
    } else {
      t.pos = std::move(positions.back());
      positions.pop_back();
      *t.pos = at;
    }
    if (ids.empty()) {
      t.id = "a";
    } else {
      t.id = std::move(ids.back());
      ids.pop_back();
    }
    list->Add(std::move(t));
  }
}

// Skips the highest level, the prompt and the button, which TurretGOsChange also brings up to
// date.
void TurretManager::OnIngameTurretChange() {
  RebuildTurretGOs();
  SaveTurretGoWrapped();
}

void TurretManager::TurretGOsChange() {
  // The order matters: waiting turrets take their slots first so they count towards the highest
  // level, which is read from the rebuilt list and the merge area. The save follows because
  // SetMaxTurretLevel changes the record, and the prompt and button then work from the new
  // figures.
  GivePendingTurrets();
  RebuildTurretGOs();
  SetMaxTurretLevel();
  SaveTurretGoWrapped();
  CheckOneMorePrompt();
  OnMoneyChange();
}

void TurretManager::SetMaxTurretLevel() {
  int highest = 0;
  for (const auto& t : *turretGoWrapped.turretGOs) highest = std::max(highest, t.level);
  if (mergeArea)
    for (const auto& t : mergeArea->GetTurretGOs()) highest = std::max(highest, t.level);
  // A new highest level restarts the climb in GetSecondsForNextGun from its minimum. Going from 3
  // to 4 resets the count; leaving 0, as on a new board, does not.
  if (turretGoWrapped.maxTurretLevel != 0 && turretGoWrapped.maxTurretLevel < highest)
    turretGoWrapped.createdTurretCountFromLastMaxChange = 0;
  // Assigned even when lower, so the highest level falls again once its last turret is gone.
  turretGoWrapped.maxTurretLevel = highest;
}

bool TurretManager::CheckOneMorePrompt() {
  const int h = GetHighest();
  int count = 0;
  TurretType type = TurretType::Default;
  // The highest level also covers the merge area, so the count stays 0 when no turret in this list
  // has reached it, and no offer is made.
  for (const auto& t : *turretGoWrapped.turretGOs) {
    if (t.level != h) continue;
    if (count == 0) type = static_cast<TurretType>(t.turretType);
    ++count;
  }
  // With the default of 2, level 3 is the first that can bring up the offer, which is then for a
  // turret of level 2.
  if (count != 1 || h <= RemoteConfigManager::GetInt("AddTurretPopupFirstLevel", 2)) return false;
  engine::Log::Debug("Highest Turret Type: {}", TypeName(type));
  const bool accepted = oneMorePromptsManager && oneMorePromptsManager->OnOneMoreGun(h - 1, type);
  return accepted && IsMergeAreaFree();
}

void TurretManager::OnMerge(int) {
  TutorialManager::OnTurretMerged();
  // Only levels without cells refresh the list here, and with the lighter update.
  if (NoCells()) OnIngameTurretChange();
}

void TurretManager::OnMoneyChange() {
  // The rewarded face offers a turret into a free slot: with the bar full it would promise what
  // its own path then refuses, so the button is told the truth about the slots.
  if (upgradeButton) upgradeButton->UpdateClickability(CanCreateTurret(), IsMergeAreaFree());
}

void TurretManager::OnMapChanged(int) { OnMoneyChange(); }

// ---- Map and stage changes -------------------------------------------------------------------

void TurretManager::ResetForNewMap() {
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Turret")) engine::Destroy(go);
  // Must come before the clear, or incomes not yet written would be lost. They still go to the old
  // map's folder, noted when they arrived.
  StoreIncomes();
  recentBallIncomes.incomes.clear();
  // Reads from the current map's folder, so the starting turrets below are decided by the new
  // map's created count.
  LoadTurretGoWrapped();
  CreateInitialTurrets();
  SetLevelOfAddGunTurret(0);
  RefreshButton();
}

void TurretManager::ResetForNewState(bool firstTimeGoingToDestructOnMap) {
  // Only the first move to the destruct stage on a map starts the income measurement afresh; later
  // stage changes carry the recent incomes on.
  if (firstTimeGoingToDestructOnMap) {
    StoreIncomes();
    recentBallIncomes.incomes.clear();
  }
  LoadTurretGoWrapped();
  SetLevelOfAddGunTurret(0);
  RefreshButton();
}

}  // namespace game
