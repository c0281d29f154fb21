/*
 * Exercises the manager that holds the state of a run: purse and totals, map and level progress,
 * preferences, and the record that is saved and loaded. The tests call it directly or let frames
 * pass, then compare its fields, the events raised through EventManager or the captured analytics.
 * Tests of persistence go in phases: save, wait for the save, restart the world, start the game
 * again. That order matters because saving finishes separately from the call and the values are
 * taken over during StartGame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "game/board/TurretManager.h"
#include "game/core/HapticManager.h"
#include "game/core/PlayerData.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using testing::GameTest;

class GameManagerTest : public GameTest {
 protected:
  std::vector<std::string> order;
  // Declared after order and so destroyed before it, which matters because the handlers behind
  // these subscriptions append to order.
  std::vector<engine::Subscription> subs;

  // Writes three kinds of event into one list, so that a single comparison checks their relative
  // order as well as their values. Amounts are cut to whole numbers to keep the strings short, so
  // fractions would not show up here.
  void Record(EventManager& ev) {
    subs.push_back(ev.OnMoneySpent.Connect([this](double from, double spent) {
      order.push_back("spent " + std::to_string(static_cast<int>(from)) + " " +
                      std::to_string(static_cast<int>(spent)));
    }));
    subs.push_back(ev.OnMoneyChange.Connect([this] { order.push_back("change"); }));
    subs.push_back(ev.OnMapChanged.Connect([this](int m) { order.push_back("map " + std::to_string(m)); }));
  }
};

TEST_F(GameManagerTest, FirstRunStartsWithDefaults) {
  GameManager& gm = StartGame();
  EXPECT_EQ(GameManager::Instance, &gm);
  EXPECT_EQ(gm.Coins(), 30);
  EXPECT_EQ(gm.map, 0);
  EXPECT_EQ(gm.maxUnlockedMap, 0);
  EXPECT_EQ(gm.level, 1);
  EXPECT_EQ(gm.gameMode, GameMode::normal);
  EXPECT_EQ(gm.lastStartEventSentLevel, -1);
  EXPECT_EQ(gm.versionPlayed, engine::Application::version());
  EXPECT_EQ(gm.mapString(), "map_0");
}

TEST_F(GameManagerTest, MoneyRule) {
  GameManager& gm = StartGame();
  Record(*EventManager::Instance);
  const double earned = gm.totalCoinsEarned;
  gm.SetCoins(30);  // unchanged: nothing happens
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(gm.totalCoinsEarned, earned);

  // The rise of 100 counts as earned and raises only the change event, not a spending one.
  gm.SetCoins(130);
  EXPECT_EQ(gm.totalCoinsEarned, earned + 100);
  EXPECT_EQ(order, (std::vector<std::string>{"change"}));

  order.clear();
  gm.SetCoins(-70);  // the full difference is spent, the purse stops at 0
  // The spent event carries the balance before the change and the uncapped difference, 130 - (-70)
  // = 200, although only 130 were in the purse. It is raised before the change event.
  EXPECT_EQ(order, (std::vector<std::string>{"spent 130 200", "change"}));
  EXPECT_EQ(gm.totalCoinsSpent, 200);
  EXPECT_EQ(gm.Coins(), 0);

  gm.IncreaseCoin(5);
  EXPECT_EQ(gm.Coins(), 5);
  // Accumulated coins stay outside the purse but count in the current amount: 5 + 2 = 7.
  gm.SetAccumulatedCoin(2);
  EXPECT_EQ(gm.GetCurrentCoinAmount(), 7);
}

TEST_F(GameManagerTest, GoToNextMapKeepsMoneyWithinAPairAndOrdersEvents) {
  GameManager& gm = StartGame();
  engine::GameObject::Create("tm")->AddComponent<TurretManager>();
  auto* lp = engine::GameObject::Create("lp")->AddComponent<LevelUpProgressManager>();
  Record(*EventManager::Instance);
  std::vector<bool> isNew;
  // Notes both the flag and the moment of the call, which has to fall after the money events and
  // before the map event.
  auto before = [&](bool n) {
    isNew.push_back(n);
    order.push_back("before");
  };

  gm.GoToNextMap(before);  // 0 -> 1: same currency
  EXPECT_EQ(gm.Coins(), 30);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "map 1"}));
  // Within a pair the progress bar is kept; a target of 1 is the mark of a bar that was started
  // over, as the second change shows.
  EXPECT_NE(lp->progress.targetAmount, 1);

  order.clear();
  gm.GoToNextMap(before);  // 1 -> 2: a new currency
  EXPECT_EQ(gm.Coins(), 0);
  // The old purse is emptied as ordinary spending, so listeners see 30 spent from 30 before the
  // callback runs and the new map is announced.
  EXPECT_EQ(order, (std::vector<std::string>{"spent 30 30", "change", "before", "map 2"}));
  EXPECT_EQ(gm.maxUnlockedMap, 2);
  // Each map change measures the income of the map arrived at.
  EXPECT_EQ(TurretManager::mapIncomePerSeconds.data.size(), 2u);
  EXPECT_EQ(lp->progress.targetAmount, 1) << "a new currency starts the bar over";

  // Going from 0 to 1 with map 2 already unlocked passes false to the callback, and the highest
  // unlocked map must not fall back.
  gm.map = 0;  // replaying an old map
  gm.GoToNextMap(before);
  EXPECT_EQ(isNew, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(gm.maxUnlockedMap, 2);
  gm.GoToNextMap(nullptr);  // no callback is fine
  EXPECT_EQ(gm.map, 2);
}

TEST_F(GameManagerTest, SetLevelByTurretLevelOnlyRaisesTheMilestone) {
  GameManager& gm = StartGame();
  // These three levels fall outside the accepted range and change nothing. The upper edge lies
  // between 29, which still counts at the end of the test, and 30.
  gm.SetLevelByTurretLevel(30);
  gm.SetLevelByTurretLevel(0);
  gm.SetLevelByTurretLevel(-3);
  EXPECT_EQ(gm.level, 1);
  EXPECT_TRUE(sent.empty());

  gm.SetLevelByTurretLevel(12);
  EXPECT_EQ(gm.level, 100);
  // One jump sends a pair of events: the completed one names the old milestone, 1, and the start
  // one names the new milestone, 100.
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"turret_level_completed", "turret_level_start"}));
  EXPECT_EQ(sent[0].parameters[0], (AnalyticsParameter{"turret_level", int64_t{1}}));
  EXPECT_EQ(sent[1].parameters[0], (AnalyticsParameter{"turret_level", int64_t{100}}));

  // A lower turret level and a repeat of the highest one both leave the milestone alone and send
  // no second pair.
  gm.SetLevelByTurretLevel(3);
  gm.SetLevelByTurretLevel(12);
  EXPECT_EQ(gm.level, 100);
  EXPECT_EQ(sent.size(), 2u);
  gm.SetLevelByTurretLevel(29);
  EXPECT_EQ(gm.level, 600);
}

TEST_F(GameManagerTest, InflationFollowsMapAndStage) {
  GameManager& gm = StartGame();
  EXPECT_EQ(gm.inflation(), 1);  // no level loader: growth
  auto* loader = engine::GameObject::Create("loader")->AddComponent<LevelLoader>();
  gm.map = 3;
  loader->mapState = MapState::Destruct;
  // The factors are powers of 100: here the third, for ballInflation the second, and for
  // oldInflation the seventh.
  EXPECT_EQ(gm.inflation(), 1e6);
  EXPECT_EQ(gm.ballInflation(), 1e4);
  EXPECT_EQ(gm.oldInflation(), std::pow(100.0, 7));
  EXPECT_EQ(gm.inflationOnMaxMap(), 1e4);
  // Unlocking the second part of the highest map adds one more factor of 100, from 1e4 to 1e6.
  loader->maxMapUnlockedSecondPart = true;
  EXPECT_EQ(gm.inflationOnMaxMap(), 1e6);
  // An even map in its growth stage opens a new pair, so the factor is back at 1 and the currency
  // is to be reset.
  gm.map = 2;
  loader->mapState = MapState::Growth;
  EXPECT_EQ(gm.inflation(), 1);
  EXPECT_TRUE(gm.ShouldResetCurrency());
  EXPECT_FALSE(gm.IsDigitMap());
}

TEST_F(GameManagerTest, CurrencyOfAMapPair) {
  GameManager& gm = StartGame();
  EXPECT_EQ(gm.GetCurrency(), CurrencyTypes::Note);  // none set in the scene
  EXPECT_EQ(gm.GetCurrencyIcon(), "");
  gm.currencies = {CurrencyTypes::Note, CurrencyTypes::Diamond};
  gm.icons[CurrencyTypes::Diamond] = "diamond";
  // Two neighbouring maps share one entry: 3 / 2 = 1 picks the second currency. Map 4 lies past
  // the two listed pairs and gives Note.
  gm.map = 3;
  EXPECT_EQ(gm.GetCurrency(), CurrencyTypes::Diamond);
  EXPECT_EQ(gm.GetCurrencyIcon(), "diamond");
  gm.map = 4;
  EXPECT_EQ(gm.GetCurrency(), CurrencyTypes::Note);
}

TEST_F(GameManagerTest, SavesOnQuitAndLoadsAfterRestart) {
  GameManager& gm = StartGame();
  gm.SetCoins(1234.5);
  gm.map = 3;
  gm.maxUnlockedMap = 3;
  gm.level = 40;
  gm.gameMode = GameMode::gear;
  // Ending the run is what writes the record, as the test never calls SavePlayer. The wait that
  // follows is needed because the save may still be under way when the record is read.
  world.Restart();
  SaveSystem::WaitForSaves();
  auto record = SaveSystem::LoadPlayer();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->coins, 1234.5);
  EXPECT_EQ(record->versionPlayed, engine::Application::version());

  GameManager& again = StartGame();
  EXPECT_EQ(again.Coins(), 1234.5);
  EXPECT_EQ(again.map, 3);
  EXPECT_EQ(again.level, 40);
  EXPECT_EQ(again.gameMode, GameMode::gear);
}

// A run that is killed loses at most a minute of play; the exit writes one save, not two.
TEST_F(GameManagerTest, SavesEveryMinuteOfPlayAndOnceAtExit) {
  GameManager& gm = StartGame();
  Step();
  SaveSystem::WaitForSaves();
  // The first start writes the sound and vibration defaults: one save carries them.
  const int64_t first = SaveSystem::CommittedSaves();
  EXPECT_EQ(first, 1);
  // Half a minute is too short for a periodic save. The 32 seconds that follow bring the total to
  // 62 and cross the first minute, so exactly one more is written.
  StepSeconds(30);
  SaveSystem::WaitForSaves();
  EXPECT_EQ(SaveSystem::CommittedSaves(), first);
  StepSeconds(32);
  SaveSystem::WaitForSaves();
  EXPECT_EQ(SaveSystem::CommittedSaves(), first + 1);
  auto record = SaveSystem::LoadPlayer();
  ASSERT_TRUE(record);
  EXPECT_GE(record->totalSecondsPlayed, 59);
  StepSeconds(62);
  SaveSystem::WaitForSaves();
  EXPECT_EQ(SaveSystem::CommittedSaves(), first + 2);
  // Quitting and destroying the manager are two occasions to save at the end of a run; together
  // they may add only one.
  world.engine().Quit();
  engine::Destroy(&gm.gameObject());
  Step();
  SaveSystem::WaitForSaves();
  EXPECT_EQ(SaveSystem::CommittedSaves(), first + 3);
}

// What a damaged or hand-edited record can bring in is brought into reach, field by field.
TEST_F(GameManagerTest, LoadedValuesOutsideTheirRangeAreReplacedWithOneWarningEach) {
  // One way to damage a good record: spoil changes a single field, safe judges the manager that
  // loaded it, and field is the name the logged warning has to contain. Both functions are plain
  // pointers, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* field;
    void (*spoil)(PlayerData&);
    bool (*safe)(const GameManager&);
  };
  // Coins are tried with infinity and with NaN because the two pass through range checks
  // differently: NaN compares false with every bound, so a check for too small or too large alone
  // would let it through.
  const Case cases[] = {
      {"coins", [](PlayerData& p) { p.coins = std::numeric_limits<double>::infinity(); },
       [](const GameManager& g) { return g.Coins() == 0; }},
      {"coins", [](PlayerData& p) { p.coins = std::nan(""); }, [](const GameManager& g) { return g.Coins() == 0; }},
      {"totalCoinsSpent", [](PlayerData& p) { p.totalCoinsSpent = -5; },
       [](const GameManager& g) { return g.totalCoinsSpent == 0; }},
      {"totalSecondsPlayed", [](PlayerData& p) { p.totalSecondsPlayed = std::numeric_limits<int32_t>::min(); },
       [](const GameManager& g) { return g.totalSecondsPlayed == 0; }},
      {"map", [](PlayerData& p) { p.map = 999; }, [](const GameManager& g) { return g.map >= 0 && g.map < 20; }},
      {"maxUnlockedMap", [](PlayerData& p) { p.maxUnlockedMap = 999; },
       [](const GameManager& g) { return g.maxUnlockedMap < 20; }},
      {"map", [](PlayerData& p) { p.map = -3; }, [](const GameManager& g) { return g.map == 0; }},
      {"gameMode", [](PlayerData& p) { p.gameMode = static_cast<GameMode>(7); },
       [](const GameManager& g) { return g.gameMode == GameMode::normal; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    PlayerData p;
    p.coins = 10;
    p.versionPlayed = "9.0";
    c.spoil(p);
    SaveSystem::SavePlayer(p);
    SaveSystem::WaitForSaves();
    world.Restart();
    // Cleared just before the start, so that a warning found below comes from loading this record
    // and not from an earlier case.
    engine::Log::Clear();
    GameManager& gm = StartGame();
    EXPECT_TRUE(c.safe(gm));
    EXPECT_TRUE(engine::Log::Contains(c.field)) << "no warning names the field";
    EXPECT_TRUE(std::isfinite(gm.Coins()));
    // Ends this run and waits for its saves, so that none still pending can land on top of the
    // record the next case writes.
    engine::Destroy(&gm.gameObject());
    Step();
    SaveSystem::WaitForSaves();
    world.Restart();
  }
}

TEST_F(GameManagerTest, RecordBelowItsMapIsLiftedAndTotalsComeFromTheRecord) {
  PlayerData p;
  p.coins = 50;
  p.totalCoinsEarned = 7;
  p.totalCoinsSpent = 3;
  p.map = 4;
  // Lower than the current map, which cannot be right; loading raises it to 4 rather than moving
  // the player back.
  p.maxUnlockedMap = 2;
  p.currentLevel = 20;
  p.versionPlayed = "9.0";
  SaveSystem::SavePlayer(p);
  SaveSystem::WaitForSaves();
  GameManager& gm = StartGame();
  EXPECT_EQ(gm.maxUnlockedMap, 4);
  // The totals are taken as stored and not rebuilt from the purse: 7 earned stays 7 although 50
  // coins are held.
  EXPECT_EQ(gm.totalCoinsEarned, 7);
  EXPECT_EQ(gm.totalCoinsSpent, 3);
  EXPECT_EQ(gm.level, 20);
}

TEST_F(GameManagerTest, MinutesOfflineCountFromThePreviousRunDespiteTheFirstAliveStamp) {
  StartGame();
  StepSeconds(2);
  world.Restart();
  // 630 seconds away count as 10 minutes, since the remaining 30 seconds are dropped.
  world.clock().Advance(10 * 60 + 30);
  GameManager& gm = StartGame();  // the alive stamp of this run has already run
  // The stamp already holds the present time, so the offline span must come from the value of the
  // previous run, kept apart from it.
  EXPECT_EQ(gm.lastUpdateCall, engine::Clock::UnixSeconds());
  EXPECT_EQ(gm.GetMinutesOffline(), 10);
  // An explicit save moves the starting point to now and brings the span to zero.
  gm.SaveLastUpdateCall();
  EXPECT_EQ(gm.GetMinutesOffline(), 0);
  world.clock().Advance(-600);  // a clock set back
  // The span is not cut off at zero, so callers have to expect negative minutes.
  EXPECT_EQ(gm.GetMinutesOffline(), -10);
}

TEST_F(GameManagerTest, AliveStampAndPlayTimeRunOnRealTime) {
  GameManager& gm = StartGame();
  const int start = gm.lastUpdateCall;
  // Whole seconds and frames need not line up, so the bounds here and below leave a second or so
  // of slack.
  StepSeconds(61);
  EXPECT_GE(gm.lastUpdateCall, start + 60);
  EXPECT_GE(gm.totalSecondsPlayed, 59);
  EXPECT_LE(gm.totalSecondsPlayed, 61);
  const int played = gm.totalSecondsPlayed;
  // A single frame lasting an hour stands for the suspension; adding frame time blindly would
  // count 3600 seconds.
  Step(1, 3600);  // a suspension is not play time
  EXPECT_EQ(gm.totalSecondsPlayed, played);
  StepSeconds(600);  // every second of play counts: none lost to the frames that call
  EXPECT_GE(gm.totalSecondsPlayed, played + 599);
  EXPECT_LE(gm.totalSecondsPlayed, played + 601);
}

TEST_F(GameManagerTest, PreferencesDefaultOnAndSwitchAudioAndHaptics) {
  GameManager& gm = StartGame();
  EXPECT_TRUE(gm.SoundOn());
  EXPECT_TRUE(engine::Preferences::HasKey("SoundOn"));  // written by the first read
  // Both switches act at once on the static flags, without waiting for a restart.
  gm.SetSoundOn(false);
  gm.SetVibrationOn(false);
  EXPECT_TRUE(GameManager::audioPaused);
  EXPECT_FALSE(HapticManager::hapticsEnabled);
  world.Restart();
  StartGame();  // stored preferences are re-applied at start
  EXPECT_TRUE(GameManager::audioPaused);
  EXPECT_FALSE(HapticManager::hapticsEnabled);
  EXPECT_FALSE(GameManager::Instance->VibrationOn());
}

TEST_F(GameManagerTest, FirstOpenLoadsTheGameSceneThenTheFirstTouchStartsTheLevel) {
  GameManager& gm = StartGame();
  std::vector<int> starts;
  auto sub = EventManager::Instance->OnLevelStart.Connect([&](int l) { starts.push_back(l); });
  EXPECT_TRUE(gm.loadingScene);
  Step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  EXPECT_FALSE(gm.isFirstOpen);
  EXPECT_FALSE(gm.loadingScene);
  EXPECT_EQ(GameManager::Instance, &gm);  // survives the load
  EXPECT_TRUE(starts.empty());

  // Press, release and press again are queued ahead and handled over the next frames. The single
  // entry in starts shows that only the first press opens the level.
  engine::Input::QueuePointer({100, 100}, true);
  engine::Input::QueuePointer({100, 100}, false);
  engine::Input::QueuePointer({100, 100}, true);  // a second touch starts nothing more
  Step(4);
  EXPECT_EQ(starts, std::vector<int>{0});
  EXPECT_TRUE(gm.gameActive);
}

TEST_F(GameManagerTest, LevelFlow) {
  GameManager& gm = StartGame();
  std::vector<std::string> seen;
  auto a = EventManager::Instance->OnLevelWon.Connect([&](int m) { seen.push_back("won " + std::to_string(m)); });
  auto b = EventManager::Instance->OnLevelLose.Connect([&](int m) { seen.push_back("lose " + std::to_string(m)); });
  auto c = EventManager::Instance->OnLevelStart.Connect([&](int l) { seen.push_back("start " + std::to_string(l)); });
  // Winning ends the level, so the loss after it is ignored. ForceStartGame opens a new one, and
  // only then does a loss count and leave its reason.
  gm.GameWon("");
  gm.GameLose("late");  // already over
  gm.ForceStartGame();
  gm.GameLose("hit");
  EXPECT_EQ(seen, (std::vector<std::string>{"won 0", "start 1", "lose 0"}));
  EXPECT_EQ(gm.gameLoseReason, "hit");
  EXPECT_TRUE(gm.GameOver());
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItselfWithoutSaving) {
  GameManager& gm = StartGame();
  gm.SetCoins(999);
  // Puts a known value in the record first, so that anything written by the duplicate on its way
  // out could be noticed.
  gm.SavePlayer();
  SaveSystem::WaitForSaves();
  engine::GameObject::Create("GameManager2")->AddComponent<GameManager>();
  Step(2);
  SaveSystem::WaitForSaves();
  EXPECT_EQ(GameManager::Instance, &gm);
  EXPECT_EQ(SaveSystem::LoadPlayer()->coins, 999);
}

}  // namespace
}  // namespace game
