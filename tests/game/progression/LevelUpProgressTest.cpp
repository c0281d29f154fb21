/*
 * Follows a gain from UpdateProgress into the bar, past its target and on to the upgrade screen,
 * then from a taken card to a higher level and a fresh target. The target is income per second
 * times a number of seconds that depends on the progress level, so the tests set income and level
 * directly and compute the result. Other tests cover which upgrades a level offers, how upgrade
 * levels turn into values and text, and colour parsing. Two more fixtures read the tuning
 * documents, one with broken content and one with the game's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "engine/core/ColorUtility.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/RunFigures.h"
#include "game/offers/OfflineData.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/progression/IncrementPopup.h"
#include "game/progression/ProgressTargetSecond.h"
#include "game/turrets/PelkoBullet.h"
#include "tests/game/FieldFixture.h"

namespace game {
namespace {

class LevelUpProgress : public testing::FieldTest {
 protected:
  UIManager* ui = nullptr;
  void SetUp() override {
    FieldTest::SetUp();
    ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    // A fixed income makes targets predictable: ten times the level's seconds.
    turrets->hardIncomePerSecond = 10;
    Step();
  }
  // Returns the ids in the order the manager offers them. Each call asks again, so past the plan's
  // end two calls may differ.
  std::vector<std::string> Offered() {
    std::vector<std::string> ids;
    for (Increment* inc : progress->GetIncrements()) ids.push_back(inc->id.str());
    return ids;
  }
};

TEST_F(LevelUpProgress, TheTargetIsIncomeTimesTheLevelsSecondsAndTheScreenOpensOnlyPastIt) {
  const ProgressTargetSecond& t = ProgressTargetSecond::Get();
  // The seconds start at the minimum, reach the maximum at progressToReachMax and stay there, even
  // at three times that level.
  EXPECT_FLOAT_EQ(ProgressTargetSecond::GetProgressTargetSecond(0), t.minSeconds);
  EXPECT_FLOAT_EQ(ProgressTargetSecond::GetProgressTargetSecond(t.progressToReachMax), t.maxSeconds);
  EXPECT_FLOAT_EQ(ProgressTargetSecond::GetProgressTargetSecond(t.progressToReachMax * 3), t.maxSeconds);

  // A new Progress has no measured target yet, so TargetAmount works it out from the income of 10.
  progress->progress = Progress{};
  const double target = progress->progress.TargetAmount();
  EXPECT_DOUBLE_EQ(target, 10.0 * t.minSeconds);
  progress->UpdateProgress(target);
  Step(2);
  EXPECT_FALSE(ui->isSkillOpen) << "equal to the target is not past it";
  EXPECT_TRUE(sent.empty() ||
              std::none_of(sent.begin(), sent.end(), [](auto& e) { return e.name == "progress_level_up"; }));
  // One unit more is enough, since the comparison is strict.
  progress->UpdateProgress(1);
  Step(2);
  EXPECT_TRUE(ui->isSkillOpen);
  EXPECT_EQ(ui->popUpIncrements.size(), 3u) << "the plan's first entry";
  EXPECT_EQ(engine::RunFigures::Get(LevelUpProgressManager::screensOpened), 1);
  EXPECT_NE(std::find_if(sent.begin(), sent.end(), [](auto& e) { return e.name == "progress_level_up"; }), sent.end());
  // The bar is saved: a new run starts where this one stopped.
  Step(2);
  auto saved = SaveSystem::LoadData<Progress>(Progress::fileName);
  ASSERT_TRUE(saved);
  // The bar keeps its full amount when the screen opens; it returns to zero when a card is taken.
  EXPECT_DOUBLE_EQ(saved->amount, target + 1);
}

TEST_F(LevelUpProgress, AfterResetTargetTheNextGainOpensAndTakingACardMeasuresAFreshTarget) {
  progress->progress.amount = 5;
  // The target drops to 1 and must be exceeded, so the gain of 1 below opens the screen only
  // because the 5 already gained are kept.
  progress->ResetTarget();
  EXPECT_EQ(progress->progress.targetAmount, 1);
  progress->UpdateProgress(1);
  Step(2);
  ASSERT_TRUE(ui->isSkillOpen);
  // Clearing the fixed income makes the next measurement use the 40 recorded on the following
  // line. IncreaseLevel stores its result in the same field, which the last check reads.
  turrets->hardIncomePerSecond = 0;  // measured afresh from the recorded incomes
  turrets->AddBallIncome(40);
  // With true the card also raises the progress level and empties the bar; a later test passes
  // false and the progress level stays put.
  progress->IncreaseLevel(IncrementType::Clone, true);
  EXPECT_EQ(progress->progress.amount, 0);
  EXPECT_EQ(progress->GetProgressLevel(), 1);
  EXPECT_GT(progress->progress.targetAmount, 1);
  EXPECT_DOUBLE_EQ(progress->progress.targetAmount,
                   turrets->hardIncomePerSecond * ProgressTargetSecond::GetProgressTargetSecond(1));
}

TEST_F(LevelUpProgress, WithoutIncomeThereIsNoTargetAndNoScreen) {
  // Zero, not-a-number and negative income all have to end in a target of 0, and the ratio must
  // then be 0 too instead of a division by it.
  for (double ips : {0.0, std::nan(""), -3.0}) {
    turrets->hardIncomePerSecond = ips;
    // Without this, recorded ball incomes could supply a rate in place of the unusable one.
    turrets->recentBallIncomes.incomes.clear();
    progress->progress = Progress{};
    EXPECT_EQ(progress->progress.TargetAmount(), 0) << ips;
    EXPECT_EQ(progress->progress.progressRatio(), 0) << ips;
    progress->UpdateProgress(1000);
    Step(2);
    EXPECT_FALSE(ui->isSkillOpen) << ips;
  }
  // A gain that is not a number never reaches the bar.
  progress->UpdateProgress(std::nan(""));
  progress->UpdateProgress(-5);
  // The 1000 comes from the loop's last pass: gains still collect without a target, while the two
  // bad ones change nothing.
  EXPECT_EQ(progress->progress.amount, 1000);
}

TEST_F(LevelUpProgress, ThePlanGivesEachLevelsOffersAndPastItsEndThreeOfSevenAtRandom) {
  // Three entries for levels 0 to 2. The first shows that the plan's order is kept: 4, 0, 3 give
  // IncreaseDmg, DropSpeed, Ricochet.
  progress->incrementTypes.incrementsArray = {{{4, 0, 3}}, {{1, 9, 1}}, {{-1}}};
  progress->progress.level = 0;
  EXPECT_EQ(Offered(), (std::vector<std::string>{"IncreaseDmg", "DropSpeed", "Ricochet"}));
  // An unknown type and a repeat are left out, and random others fill the entry up.
  progress->progress.level = 1;
  auto mended = Offered();
  // From 1, 9, 1 only the first survives, as 9 is unknown and the second 1 repeats it. At least
  // two others must be drawn, none of them a duplicate.
  ASSERT_GE(mended.size(), 3u);
  EXPECT_EQ(mended[0], "OfflineIncome");
  EXPECT_EQ(std::set<std::string>(mended.begin(), mended.end()).size(), mended.size());
  progress->progress.level = 2;
  // An entry of -1 stands for all seven upgrades.
  EXPECT_EQ(Offered().size(), 7u);
  progress->progress.level = 3;  // past the end
  std::set<std::string> firsts;
  for (int i = 0; i < 30; ++i) {
    auto all = Offered();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 7u);
    firsts.insert(all[0]);
  }
  // Over thirty draws a real shuffle practically never starts with just one or two different
  // upgrades.
  EXPECT_GT(firsts.size(), 2u) << "the order is drawn afresh";
}

TEST_F(LevelUpProgress, ValuesClampToTheirTableAndEveryReaderSeesARaiseAtOnce) {
  Increment& dmg = progress->increaseDmg;
  ASSERT_FALSE(dmg.levelValues.empty());
  // Far beyond the table, so the value is that of the last row and no read goes past the end.
  dmg.level = 1000;
  EXPECT_EQ(progress->GetIncrementValue(IncrementType::IncreaseDmg), dmg.levelValues.back());
  dmg.level = 0;
  const double before = progress->GetIncrementValue(IncrementType::Clone);
  // Builds the weights with the old Clone value first, so the check below fails if the raise does
  // not rebuild them.
  PelkoBullet::ShuffleWeights();
  progress->IncreaseLevel(IncrementType::Clone, false);
  EXPECT_GT(progress->GetIncrementValue(IncrementType::Clone), before);
  double weight = 0;
  for (auto& [type, w] : *PelkoBullet::weights)
    if (type == BulletType::Clone) weight = w;
  EXPECT_EQ(weight, progress->GetIncrementValue(IncrementType::Clone)) << "the shot weights are rebuilt the same frame";
  // The false passed above raises the upgrade but leaves the progress level alone.
  EXPECT_EQ(progress->GetProgressLevel(), 0);
  auto saved = SaveSystem::LoadData<Increment>("Clone");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 1);
}

TEST_F(LevelUpProgress, TheCardShowsItsLevelFromOne) {
  // A copy, so changing its level does not touch the manager's own upgrade.
  Increment inc = progress->dropSpeed;
  inc.level = 0;
  EXPECT_EQ(IncrementPopup::LevelText(inc), "LVL 1");
  // Shows this level's value, an arrow and the next level's value, each with two decimals.
  EXPECT_EQ(IncrementPopup::ValueText(inc), "1.50s \u2192 1.35s");
}

TEST(ColorUtility, ReadsHexAndNamesAndRefusesTheRest) {
  EXPECT_EQ(engine::ColorUtility::TryParseHtmlString("#FF8000"), engine::Color::Hex(0xFF8000));
  // The short form doubles each digit, so f80 reads as FF8800. In the eight-digit form the last
  // pair is alpha, and names ignore case.
  EXPECT_EQ(engine::ColorUtility::TryParseHtmlString("#f80"), engine::Color::Hex(0xFF8800));
  EXPECT_EQ(engine::ColorUtility::TryParseHtmlString("#FF000080"), engine::Color::Hex(0xFF000080, true));
  EXPECT_EQ(engine::ColorUtility::TryParseHtmlString("Red"), engine::Color::Hex(0xFF0000));
  // Refused here are wrong lengths, letters outside hex, a name with extra letters and hex without
  // its leading mark.
  for (const char* bad : {"", "#", "#12345", "#GG0000", "reddish", "FF0000"})
    EXPECT_FALSE(engine::ColorUtility::TryParseHtmlString(bad)) << bad;
}

// Tuning documents written by a careless hand.
class BadPlan : public ::testing::Test {
 protected:
  // Runs while the `world` member is being initialised, so both documents exist before the engine
  // starts. Each temporary stream closes at the end of its statement, which puts the text on disk.
  static engine::EngineDef Def() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "levelup-bad-content";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ProgressSeconds.json") << R"({"minSeconds": 0, "maxSeconds": -4, "progressToReachMax": 0})";
    std::ofstream(dir / "IncrementsPopup.json") << R"({"incrementsArray": [{"incrementTypes": [0, 42]}]})";
    engine::EngineDef def = testing::GameDef();
    def.contentOverride = dir;
    return def;
  }
  engine::testing::World world{Def()};
};

TEST_F(BadPlan, UnusableTuningIsLoggedAndSafeDefaultsStand) {
  // The messages checked below must therefore come from the reads that follow, not from starting
  // the world.
  engine::Log::Clear();
  const ProgressTargetSecond& t = ProgressTargetSecond::Get();
  // The document asks for a minimum of 0 and a maximum of -4; neither may survive, and the maximum
  // must not end up below the minimum.
  EXPECT_GT(t.minSeconds, 0);
  EXPECT_GE(t.maxSeconds, t.minSeconds);
  EXPECT_TRUE(engine::Log::Contains("ProgressSeconds"));
  auto* m = engine::GameObject::Create("LevelUp")->AddComponent<LevelUpProgressManager>();
  // Dropping 42 leaves a single upgrade, which is why the second message about too few cards
  // follows.
  EXPECT_TRUE(engine::Log::Contains("unknown upgrade 42"));
  EXPECT_TRUE(engine::Log::Contains("fewer than the 3 cards"));
  auto offers = m->GetIncrements();
  ASSERT_GE(offers.size(), 3u);
  // The valid entry, 0, keeps its place at the front and the others fill in behind it.
  EXPECT_EQ(offers[0]->id.str(), "DropSpeed");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class ProgressionContent : public engine::testing::TestWorld {
 protected:
  // Uses EXPECT because ASSERT needs a function that returns void. After a failure the caller goes
  // on with whatever `out` holds, and the `text &&` guards against reading an absent document.
  template <class T>
  T Parse(const std::string& key) {
    auto text = engine::Resources::Load(key);
    EXPECT_TRUE(text.has_value()) << key;
    T out{};
    std::string error;
    EXPECT_TRUE(text && engine::JsonRead(*text, out, &error)) << key << ": " << error;
    return out;
  }
};

TEST_F(ProgressionContent, ThePlanTheSecondsAndTheOfflineTuningAreUsable) {
  auto plan = Parse<PopupIncrementsArray>("IncrementsPopup").incrementsArray;
  ASSERT_GE(plan.size(), 5u);
  for (size_t n = 0; n < plan.size(); ++n) {
    const auto& types = plan[n].incrementTypes;
    EXPECT_GE(types.size(), size_t{LevelUpProgressManager::kCardCount}) << "entry " << n;
    // A set drops repeats, so equal sizes mean no upgrade is listed twice in an entry.
    EXPECT_EQ(std::set<int32_t>(types.begin(), types.end()).size(), types.size()) << "entry " << n;
    // Stricter than the manager, which accepts -1 for all upgrades: the game's own plan has to
    // name each one.
    for (int32_t t : types) EXPECT_TRUE(t >= 0 && t < kIncrementTypeCount) << "entry " << n;
  }
  const auto seconds = Parse<ProgressTargetSecond>("ProgressSeconds");
  EXPECT_GT(seconds.minSeconds, 0);
  EXPECT_GE(seconds.maxSeconds, seconds.minSeconds);
  EXPECT_GT(seconds.progressToReachMax, 0);
  const auto offline = Parse<OfflineData>("OfflineData");
  EXPECT_GT(offline.minuteIncomePerMinutesSpentOff, 0);
  // Strictly less, so there is a real span between the shortest and the longest time away.
  EXPECT_LT(offline.minimumMinutesSpent, offline.maximumMinutesSpent);
}

}  // namespace
}  // namespace game
