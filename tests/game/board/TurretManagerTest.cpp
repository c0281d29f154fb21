/*
 * Pins down how TurretManager prices, hands out and records turrets. The rounding tests call
 * static functions without a scene; the others build one with StartEconomy, then write income
 * samples, counts and the last price straight into the manager to reach an exact state. The
 * created-turret count ties these together: lastTurretPrice stores the count it was computed for,
 * and GetPrice reuses the price while the two agree. Restart tests flush the save cache, restart
 * the world and run StartEconomy again, which also replaces the fixture's pointers to the old
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "game/core/SaveSystem.h"
#include "tests/game/board/EconomyFixture.h"

namespace game::testing {
namespace {

// Each price goes to the nearest multiple of a step that depends on its size: 5 just above 100, 10
// just above 500, 50 from about 1000, 100 around 12000 and 1000 around 150000. The exact halves
// listed here go down: 112.5 / 5 is 22.5 and gives 110, and 1025 / 50 is 20.5 and gives 1000.
TEST(TurretPriceRounding, RoundsToAStepThatGrowsWithThePrice) {
  struct Case {
    double in, out;
  } cases[] = {
      {112, 110},       {113, 115},     {1025, 1000},   {1026, 1050}, {150500, 150000},
      {150501, 151000}, {12349, 12300}, {12351, 12400}, {100, 100},   {7, 7},
      {112.5, 110},     {113.5, 115},   {507, 510},     {505, 500},   {99999.4, 100000},
  };
  for (const auto& c : cases) EXPECT_EQ(TurretManager::RoundPrice(c.in), c.out) << c.in;
}

// The smallest next price after a given one. The added amount is 2 up to and including 100, 5 up
// to and including 500, then 10, but 1000 and 10000 already belong to the higher band: 1000 gains
// 50 where 999 gains 10, and 10000 gains 100 where 9999 gains 50.
TEST(TurretPriceRounding, MinimumIncrementGrowsWithThePrice) {
  struct Case {
    double in, out;
  } cases[] = {{0, 2},       {100, 102},    {101, 106},     {500, 505},      {501, 511},      {999, 1009},
               {1000, 1050}, {9999, 10049}, {10000, 10100}, {99999, 100099}, {200000, 202000}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TurretManager::RoundedPriceMinIncrement(c.in), c.out) << c.in;
}

class TurretManagerTest : public EconomyTest {};

// The window runs from the oldest remaining sample to now, both ends included, so 10 + 20 over 97
// to 100 is 30 / 4 = 7.5.
TEST_F(TurretManagerTest, IncomePerSecondCountsOnlyTheRecentWindow) {
  StartEconomy();
  UseSteps({IncomeStep()});
  gm->totalSecondsPlayed = 100;
  tm->recentBallIncomes.incomes = {{50, 1000}, {69, 500}, {97, 10}, {100, 20}};
  // 50 and 69 are more than 30 s old; 97 and 100 span a window of 4 s.
  EXPECT_DOUBLE_EQ(tm->GetIncomePerSecond(tm->CurrentGunConfig()), 7.5);
  // Measuring also removes the expired samples from the list, so reading the income changes state.
  EXPECT_EQ(tm->recentBallIncomes.incomes.size(), 2u);
  // Nothing left: the whole interval is the window.
  gm->totalSecondsPlayed = 200;
  EXPECT_DOUBLE_EQ(tm->GetIncomePerSecond(tm->CurrentGunConfig()), 0);
  // Each measure is recorded for the map; a second one replaces the first.
  ASSERT_EQ(TurretManager::mapIncomePerSeconds.data.size(), 1u);
  EXPECT_EQ(TurretManager::mapIncomePerSeconds.data[0].incomePerSecond, 0);
}

// A null step is handled by logging, clearing the samples and returning 0, so a missing
// configuration does not stop the game.
TEST_F(TurretManagerTest, IncomeWithoutAnEconomyStepIsZeroAndResetsTheList) {
  StartEconomy();
  tm->gunEconomyConfigs.data.clear();
  tm->recentBallIncomes.incomes = {{0, 5}};
  EXPECT_EQ(tm->GetIncomePerSecond(nullptr), 0);
  EXPECT_TRUE(tm->recentBallIncomes.incomes.empty());
  EXPECT_TRUE(engine::Log::Contains("GetIncomePerSecond exception caught, recentBallIncomes reset, will return 0"));
  EXPECT_TRUE(engine::Log::Contains("Economy config is null"));
}

TEST_F(TurretManagerTest, FirstTurretsComeFromTheTableTimesInflationThenFromIncome) {
  StartEconomy(8);
  auto step = IncomeStep(10.0, 10);
  // Counts 0 to 4 take their price from the table; at count 5 the income formula takes over.
  step.useOldEconomyBeforeGunLevel = 5;
  UseSteps({step});
  tm->prices.prices = {10, 20, 30, 40, 50, 60};
  gm->baseInflation = 3;
  gm->map = 1;  // a digit map: inflation 3^2
  tm->turretGoWrapped.createdTurretCount = 0;
  // The count of -1 matches no real count, which forces the first GetPrice to compute.
  tm->lastTurretPrice = {-1, 0};
  for (int n = 0; n < 5; ++n) {
    // The table entry at the current count times the inflation of 9: 90 for count 0, 450 for count
    // 4.
    EXPECT_DOUBLE_EQ(tm->GetPrice(), 9.0 * 10 * (n + 1)) << n;
    ++tm->turretGoWrapped.createdTurretCount;
  }
  gm->totalSecondsPlayed = 10;
  // The samples span seconds 1 to 10, so 2000 / 10 s is 200 per second, and 10 seconds to earn
  // gives 2000. The last price was 450, so the change ratio of 10 would cap at 4500 and does not
  // interfere.
  tm->recentBallIncomes.incomes = {{1, 2000}};  // 200 per second over 10 s
  EXPECT_DOUBLE_EQ(tm->GetPrice(), 2000);
  // Computed once per count: later income does not move it.
  tm->recentBallIncomes.incomes = {{10, 1e6}};
  EXPECT_DOUBLE_EQ(tm->GetPrice(), 2000);
}

// The income target is income per second times seconds to earn. It is raised to at least the last
// price plus the minimum increment, and limited by the change ratio. In the second case 10 * 500 =
// 5000 is cut to 1000 * 1.5 = 1500; in the third 0.3 * 500 = 150 is cut to 100, not 75, because a
// last price of 50 may double.
TEST_F(TurretManagerTest, IncomePricesRespectTheMinimumIncrementTheCapAndTheFloor) {
  StartEconomy();
  struct Case {
    const char* what;
    double last, incomePerSecond, ratio;
    int seconds;
    double expected;
  } cases[] = {
      {"no income: last plus the minimum increment", 300, 0, 1.02, 500, 305},
      {"capped at the change ratio", 1000, 10, 1.5, 500, 1500},
      {"small prices may double", 50, 0.3, 1.5, 500, 100},
      {"never below 5", 0, 0, 1.5, 10, 5},
      {"income wins over the increment", 1000, 1.2, 3, 1000, 1200},
  };
  for (const auto& c : cases) {
    UseSteps({IncomeStep(c.ratio, c.seconds)});
    // With now at 29 and the sample at 0 the window is exactly 30 s, so the sample of
    // incomePerSecond * 30 measures as the wanted rate.
    gm->totalSecondsPlayed = 29;
    tm->recentBallIncomes.incomes.clear();
    if (c.incomePerSecond > 0) tm->recentBallIncomes.incomes = {{0, c.incomePerSecond * 30}};
    // The last price is filed under the present count and the count is then raised, so GetPrice
    // sees a new count and computes from c.last instead of returning it.
    tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount, c.last};
    ++tm->turretGoWrapped.createdTurretCount;
    EXPECT_DOUBLE_EQ(tm->GetPrice(), c.expected) << c.what;
  }
}

// The time goes linearly from the minimum to the maximum as turrets are created: with 1 of 4 it is
// 10 + 20 * 1 / 4 = 15 s. Beyond 4 it stays at 30, and a limit of 0 gives the minimum rather than
// dividing by zero.
TEST_F(TurretManagerTest, SecondsToEarnGrowWithTurretsAndDropAtANewHighestLevel) {
  StartEconomy();
  GunEconomyConfig c = IncomeStep();
  c.minSecondsToEarnNextGun = 10;
  c.maxSecondsToEarnNextGun = 30;
  c.gunCountUntilMaxSecondsToEarn = 4;
  tm->turretGoWrapped.createdTurretCountFromLastMaxChange = 1;
  EXPECT_FLOAT_EQ(tm->GetSecondsForNextGun(c), 15);
  tm->turretGoWrapped.createdTurretCountFromLastMaxChange = 9;
  EXPECT_FLOAT_EQ(tm->GetSecondsForNextGun(c), 30);
  c.gunCountUntilMaxSecondsToEarn = 0;
  EXPECT_FLOAT_EQ(tm->GetSecondsForNextGun(c), 10);

  // A new highest level (from a token) restarts the count; the first level ever does not.
  tm->turretGoWrapped.maxTurretLevel = 0;
  // Going from 0 to 1 leaves the count at 9; the later step from 1 to 2 sets it to 0, which makes
  // the next turrets quicker to earn again.
  places[0]->data.level = 1;
  tm->SetMaxTurretLevel();
  EXPECT_EQ(tm->GetHighest(), 1);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCountFromLastMaxChange, 9);
  places[1]->data.level = 2;
  tm->SetMaxTurretLevel();
  EXPECT_EQ(tm->GetHighest(), 2);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCountFromLastMaxChange, 0);
}

// The bound is inclusive: level 2 still uses the first step and level 3 the second. A level past
// the last bound falls back to the map's last step, and a map past the end of the table, such as
// 7, to the last map's steps.
TEST_F(TurretManagerTest, StepInForceFollowsTheHighestLevelAndTheMap) {
  StartEconomy();
  GunEconomyConfig a = IncomeStep(), b = IncomeStep(), later = IncomeStep();
  a.useConfigUntilGunLevel = 2;
  b.useConfigUntilGunLevel = 5;
  later.incomeInterval = 99;
  tm->gunEconomyConfigs.data = {GunEconomyConfigPerLevel{{a, b}}, GunEconomyConfigPerLevel{{later}}};
  EXPECT_EQ(tm->gunEconomyConfigs.ConfigFor(0, 2), &tm->gunEconomyConfigs.data[0].data[0]);
  EXPECT_EQ(tm->gunEconomyConfigs.ConfigFor(0, 3), &tm->gunEconomyConfigs.data[0].data[1]);
  EXPECT_EQ(tm->gunEconomyConfigs.ConfigFor(0, 40), &tm->gunEconomyConfigs.data[0].data[1]);
  EXPECT_EQ(tm->gunEconomyConfigs.ConfigFor(7, 0)->incomeInterval, 99);
}

TEST_F(TurretManagerTest, BuyingWithTooLittleMoneyChangesNothing) {
  StartEconomy();
  ASSERT_EQ(Tokens(), 2);  // the starting pair
  // Filed under the current count, so GetPrice returns 31 as it is and 30 coins are exactly one
  // short.
  tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount, 31};
  gm->SetCoins(30);
  const auto before = tm->turretGoWrapped;
  sent.clear();
  tm->OnTurretButtonClicked();
  EXPECT_EQ(gm->Coins(), 30);
  EXPECT_EQ(Tokens(), 2);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, before.createdTurretCount);
  EXPECT_TRUE(sent.empty());

  gm->SetCoins(31);
  tm->OnTurretButtonClicked();
  EXPECT_EQ(gm->Coins(), 0);
  EXPECT_EQ(Tokens(), 3);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, before.createdTurretCount + 1);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCountFromLastMaxChange, before.createdTurretCountFromLastMaxChange + 1);
}

TEST_F(TurretManagerTest, BuyingNeedsAFreeSlot) {
  // Two slots, both taken by the starting pair, so money is not what prevents the purchase.
  StartEconomy(2);
  gm->SetCoins(1e9);
  EXPECT_FALSE(tm->CanCreateTurret());
  tm->OnTurretButtonClicked();
  EXPECT_EQ(gm->Coins(), 1e9);
  // Handing out without a slot creates nothing and counts nothing.
  const int count = tm->turretGoWrapped.createdTurretCount;
  // With false the turret is not a purchase; finding no slot, it goes to pendingTurrets and the
  // created count does not move.
  tm->CreateTurret(3, false, TurretType::Default);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, count);
}

TEST_F(TurretManagerTest, TheButtonTurretLevelIsDrawnAndKeptInThePreferences) {
  StartEconomy(6);
  // The single row puts all its weight on index 2, so each draw from it gives level 2.
  ASSERT_TRUE(AddGunLevelCalculations::Parse(R"({"data":[{"data":[0,0,1]}]})", tm->addGunLevelCalculations));
  gm->SetCoins(1e9);
  tm->OnTurretButtonClicked();
  EXPECT_EQ(engine::Preferences::GetInt(TurretManager::LEVEL_OF_ADD_GUN_TURRET), 2);
  tm->OnTurretButtonClicked();
  // The starting pair fills slots 0 and 1 and the first purchase slot 2, so this is the second
  // purchase, made after the preference held 2.
  EXPECT_EQ(places[3]->data.level, 2);
}

TEST_F(TurretManagerTest, StartingPairOnlyOnAFreshFirstMapWithCells) {
  StartEconomy();
  EXPECT_EQ(Tokens(), 2);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, 2);
  tm->CreateInitialTurrets();  // counts are no longer 0
  EXPECT_EQ(Tokens(), 2);

  // Empty slots and a zero count again satisfy the conditions for a starting pair, so each call
  // below is held back by the one condition it changes: no cells, the destruct stage, or map 2.
  // The table and the stage are put back in between to keep the cases separate.
  for (auto* p : places) p->data.level = -1;
  tm->turretGoWrapped.createdTurretCount = 0;
  const Levels table = loader->levels;
  loader->levels.levels = {Level{}};  // a map without a board
  tm->CreateInitialTurrets();
  loader->levels = table;
  loader->mapState = MapState::Destruct;
  tm->CreateInitialTurrets();
  loader->mapState = MapState::Growth;
  gm->map = 2;
  tm->CreateInitialTurrets();
  EXPECT_EQ(Tokens(), 0);
}

// The offer needs exactly one turret at the highest level and a high enough level: a lone 3 or 5
// qualifies, two 3s do not, and neither does a lone 2.
TEST_F(TurretManagerTest, OneMoreGunOnlyForASingleTurretAtAHighEnoughTopLevel) {
  StartEconomy();
  struct Case {
    std::vector<int> levels;
    bool asks;
  } cases[] = {{{3, 1, 0}, true}, {{3, 3}, false}, {{2, 0}, false}, {{}, false}, {{5, 4, 4}, true}};
  for (const auto& c : cases) {
    // The log is the only sign that the check got as far as asking, so a line from an earlier case
    // must not remain.
    engine::Log::Clear();
    tm->turretGoWrapped.turretGOs->Clear();
    int h = 0;
    for (int l : c.levels) {
      tm->turretGoWrapped.turretGOs->Add({l, "a", std::make_shared<Vec2D>(1, 1), 0});
      h = std::max(h, l);
    }
    tm->turretGoWrapped.maxTurretLevel = h;
    // No prompts manager in the scene: never offered, never a crash.
    EXPECT_FALSE(tm->CheckOneMorePrompt());
    EXPECT_EQ(engine::Log::Contains("Highest Turret Type: Default"), c.asks) << h;
  }
}

TEST_F(TurretManagerTest, StalePriceRecordOfAnotherCountIsRecomputed) {
  StartEconomy();
  UseSteps({IncomeStep(1.5, 10)});
  // A price kept for a count that the stage's record no longer has.
  tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount + 5, 1000};
  // There is no income, so the minimum increment decides: 1000 + 50, well under the cap of 1500.
  // The record is then filed under the current count.
  EXPECT_DOUBLE_EQ(tm->GetPrice(), 1050);  // recomputed from the last price, not reused
  EXPECT_EQ(tm->lastTurretPrice.level, tm->turretGoWrapped.createdTurretCount);
}

// Growth and destruct keep separate records within a map folder; the destruct price file carries a
// d_ prefix. Changing mapState is not enough by itself: ResetForNewState makes the manager switch
// to the other stage's records.
TEST_F(TurretManagerTest, RecordsAreKeptPerMapAndStageAndSurviveARestart) {
  StartEconomy();
  const int growthCount = tm->turretGoWrapped.createdTurretCount;
  const double growthPrice = tm->GetPrice();
  tm->turretGoWrapped.turretGOs->Add({4, "a", std::make_shared<Vec2D>(1, 2), 0});
  tm->turretGoWrapped.maxTurretLevel = 4;
  tm->SaveTurretGoWrapped();

  loader->mapState = MapState::Destruct;
  tm->ResetForNewState(true);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, 0);
  EXPECT_EQ(tm->GetHighest(), 0);
  EXPECT_TRUE(SaveSystem::CachedContent(SaveSystem::Path("map_0", "d_last_turret_price.json", false)));

  loader->mapState = MapState::Growth;
  tm->ResetForNewState(false);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, growthCount);
  EXPECT_EQ(tm->GetHighest(), 4);

  SaveSystem::FlushCache();
  world.Restart();
  StartEconomy();
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, growthCount);
  EXPECT_EQ(tm->GetHighest(), 4);
  ASSERT_EQ(tm->turretGoWrapped.turretGOs->Count(), 1);
  EXPECT_EQ((*tm->turretGoWrapped.turretGOs)[0].pos->y, 2);
  // The kept price still belongs to this count, so it is reused even though the highest level has
  // since risen to 4.
  EXPECT_DOUBLE_EQ(tm->GetPrice(), growthPrice);
}

// The test does not call SaveTurretGoWrapped, so the new count has to reach the saved record
// without a turret being released. If it were lost, the next price would be worked out for a lower
// count.
TEST_F(TurretManagerTest, ATokenHandedOutKeepsItsCountThroughARestartBeforeAnyRelease) {
  StartEconomy();
  gm->SetCoins(1e6);
  tm->OnTurretButtonClicked();
  const int count = tm->turretGoWrapped.createdTurretCount;
  const double price = tm->GetPrice();
  SaveSystem::FlushCache();
  world.Restart();
  StartEconomy();
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, count);
  EXPECT_DOUBLE_EQ(tm->GetPrice(), price);
}

TEST_F(TurretManagerTest, OldLayoutRecordMovesIntoMapOneOnceAndIsDeleted) {
  TurretGoWrapped old;
  old.turretGOs = std::make_shared<engine::List<TurretGO>>();
  old.turretGOs->Add({2, "a", std::make_shared<Vec2D>(1, 1), 0});
  old.turretGOs->Add({3, "a", std::make_shared<Vec2D>(0, 1), 0});  // a token: dropped
  old.createdTurretCount = 7;
  // The old layout lies outside any map folder, and it must be saved before StartEconomy because
  // the manager looks for it as it starts.
  SaveSystem::SaveData(old, TurretManager::oldLayoutFile);
  SaveSystem::FlushCache();
  ASSERT_TRUE(std::filesystem::exists(SaveSystem::Path("", TurretManager::oldLayoutFile, false)));

  // StartEconomy sets the map before it creates the manager, so the old record is moved into
  // map_1. The count of 7 is carried over as stored, not recounted from the one turret that
  // remains.
  StartEconomy(4, 1);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, 7);
  EXPECT_EQ(tm->turretGoWrapped.turretGOs->Count(), 1);
  const std::string oldPath = SaveSystem::Path("", TurretManager::oldLayoutFile, false);
  EXPECT_FALSE(SaveSystem::CachedContent(oldPath));
  EXPECT_FALSE(SaveSystem::LoadData<TurretGoWrapped>(TurretManager::oldLayoutFile));
  // The old file leaves the disk only with the commit that writes the migrated layout (a save
  // the start asked for may have run already): a kill before it keeps the old layout for the
  // next start to migrate again.
  SaveSystem::WaitForSaves();
  // Either order of events is accepted, but not a state with both files gone: if the old one has
  // left the disk, the new one must be there.
  if (!std::filesystem::exists(oldPath)) {
    EXPECT_TRUE(std::filesystem::exists(SaveSystem::Path("map_1", TurretManager::turretDataFile, false)));
  }
  SaveSystem::FlushCache();
  EXPECT_FALSE(std::filesystem::exists(oldPath));
  auto migrated = SaveSystem::LoadData<TurretGoWrapped>(TurretManager::turretDataFile, "map_1");
  ASSERT_TRUE(migrated);
  EXPECT_EQ(migrated->createdTurretCount, 7);
}

TEST_F(TurretManagerTest, EstimatedIncomeStaysFiniteWithoutSecondsToEarn) {
  StartEconomy();
  // With 0 seconds to earn, price divided by seconds has no finite value, so the estimate falls
  // back to 5 times the inflation on the highest map.
  UseSteps({IncomeStep(1.5, 0)});
  const double e = tm->GetEstimatedIncomePerSecond(false);
  EXPECT_TRUE(std::isfinite(e));
  EXPECT_DOUBLE_EQ(e, gm->inflationOnMaxMap() * 5);
  UseSteps({IncomeStep(1.5, 10)});
  tm->lastTurretPrice = {tm->turretGoWrapped.createdTurretCount, 1000};
  // The ordinary case: the kept price of 1000 over 10 seconds to earn is 100 per second.
  EXPECT_DOUBLE_EQ(tm->GetEstimatedIncomePerSecond(false), 100);
}

}  // namespace
}  // namespace game::testing
