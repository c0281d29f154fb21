#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextLabel.h"
#include "game/balls/BallKiller.h"
#include "game/balls/FieldStats.h"
#include "game/core/SaveSystem.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

class BallKillerTest : public FieldTest {
 protected:
  BallKiller* MakeCollector() {
    auto* go = engine::GameObject::Create("Collector");
    auto* k = go->AddComponent<BallKiller>();
    k->highScore = engine::GameObject::Create("Best", &go->transform())->AddComponent<engine::TextLabel>();
    Step();
    return k;
  }
  void AddBills(BallKiller& k, int n) {
    for (int i = 0; i < n; ++i) {
      auto* bill =
          ObjectPooler::Instance->SpawnObject(PooleableObject::DollarBill, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
      k.createdDollars.emplace_back(bill);
    }
    k.SaveAllPositionData();
  }
};

TEST_F(BallKillerTest, CollectingPaysValueTimesInflationAndReturnsTheBall) {
  BallKiller* k = MakeCollector();
  BallNew* ball = MakeBall(12);
  const double before = gm->Coins();
  k->Collect(ball->gameObject());
  EXPECT_DOUBLE_EQ(gm->Coins() - before, 12 * gm->inflation());
  EXPECT_FALSE(ball->gameObject().activeSelf());
  EXPECT_EQ(engine::RunFigures::Get(FieldStats::ballsCollected), 1);
  // The best is raised before the bills are counted, so even the first ball counts against
  // itself: round(1 + 9 * 0.9 / 2.9) = 4 bills with the default range of 1 to 10.
  EXPECT_EQ(k->createdDollars.size(), 4u);
  EXPECT_DOUBLE_EQ(k->ballKillerData.highScore, 12);
  EXPECT_EQ(k->highScore->text(), "BEST 12");
  EXPECT_DOUBLE_EQ(SaveSystem::LoadData<BallKillerData>("BallKillerData")->highScore, 12);
  ASSERT_EQ(turrets->recentBallIncomes.incomes.size(), 1u);
}

TEST_F(BallKillerTest, ABallStillInThePipeOrAnUntaggedObjectPaysNothing) {
  BallKiller* k = MakeCollector();
  auto* go = ObjectPooler::Instance->SpawnObject(PooleableObject::Ball, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
  const double before = gm->Coins();
  k->Collect(*go);  // tagged "BallInitial"
  auto* special = engine::GameObject::Create("Special");
  special->SetTag("Ball");
  k->Collect(*special);  // a ball without a value: vanishes, pays nothing
  Step();
  EXPECT_DOUBLE_EQ(gm->Coins(), before);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(engine::GameObject::Find("Special"), nullptr);
}

TEST_F(BallKillerTest, WithTheSecondPartOpenBallsPassAndOnlyTheHighScoreMoves) {
  BallKiller* k = MakeCollector();
  LevelLoader::Instance->secondPartUnlocked = true;
  BallNew* ball = MakeBall(40);
  const double before = gm->Coins();
  k->Collect(ball->gameObject());
  EXPECT_DOUBLE_EQ(gm->Coins(), before);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  EXPECT_TRUE(k->createdDollars.empty());
  EXPECT_DOUBLE_EQ(k->ballKillerData.highScore, 40);
}

TEST_F(BallKillerTest, BillCountFollowsTheHighScore) {
  BallKiller* k = MakeCollector();
  k->ballKillerData.highScore = 1000;
  k->minDollarCreateCount = 1;
  k->maxDollarCreateCount = 10;
  struct Case {
    double amount;
    int bills;
  } cases[] = {{50, 0}, {99, 0}, {100, 1}, {1000, 4}, {3000, 10}};
  for (const auto& c : cases) EXPECT_EQ(k->GetDollarCreateAmount(c.amount), c.bills) << c.amount;
  // An amount above the best first becomes the best, so it makes 4 as well.
  k->HandleDollarCreation({0, 0, 0}, 5000, {0, 0}, 0);
  EXPECT_EQ(k->createdDollars.size(), 4u);
}

TEST_F(BallKillerTest, SpendingPopsTheOldestBillsInProportion) {
  BallKiller* k = MakeCollector();
  AddBills(*k, 20);
  auto oldest = k->createdDollars.front();
  k->OnCoinsUsed(100, 5);
  EXPECT_EQ(k->createdDollars.size(), 19u);
  EXPECT_FALSE(oldest->activeSelf());
  k->OnCoinsUsed(100, 50);
  EXPECT_EQ(k->createdDollars.size(), 9u);  // trunc(0.5 * 18 + 1) = 10
  EXPECT_EQ(SaveSystem::LoadData<DollarPositions>("DollarPositions")->pos.Count(), 9);
  k->OnCoinsUsed(0, 5);
  k->OnCoinsUsed(100, 0);
  EXPECT_EQ(k->createdDollars.size(), 9u);
}

TEST_F(BallKillerTest, MoneySpentThroughTheGameStatePopsBills) {
  BallKiller* k = MakeCollector();
  AddBills(*k, 10);
  gm->SetCoins(1000);
  gm->SetCoins(0);  // spend it all
  EXPECT_TRUE(k->createdDollars.empty());
}

TEST_F(BallKillerTest, SavedBillsComeBackAtStart) {
  DollarPositions saved;
  saved.pos.Add({1, -9});
  saved.pos.Add({-2, -9});
  SaveSystem::SaveData(saved, "DollarPositions");
  BallKiller* k = MakeCollector();
  ASSERT_EQ(k->createdDollars.size(), 2u);
  EXPECT_FLOAT_EQ(k->createdDollars[1]->transform().position().x, -2);
}

// A pile file never restores more bills than the pile holds in play, and a small file that
// claims a huge list is refused before anything is allocated for it.
TEST_F(BallKillerTest, RestoredBillsStopAtThePilesCap) {
  DollarPositions many;
  for (int i = 0; i < 1000; ++i) many.pos.Add({0.001f * static_cast<float>(i), -9});
  SaveSystem::SaveData(many, "DollarPositions");
  BallKiller* k = MakeCollector();
  EXPECT_EQ(k->createdDollars.size(), static_cast<size_t>(BallKiller::maxDollarBillAmount));
  EXPECT_TRUE(engine::Log::Contains("DollarPositions lists 1000 bills; 130 are restored"));

  DollarPositions sparse;
  sparse.pos.Add({1, -9});
  sparse.pos.capacity = 32768;  // written as one bill and a run of 32767 nulls
  const std::string bytes = engine::NrbfWrite(sparse);
  EXPECT_LT(bytes.size(), 600u);
  DollarPositions back;
  EXPECT_FALSE(engine::NrbfRead(bytes, back));
}

TEST_F(BallKillerTest, TooManyBillsFirstPopHalfTheBallsShare) {
  BallKiller* k = MakeCollector();
  AddBills(*k, 131);
  gm->SetCoins(1000);
  k->ballKillerData.highScore = 100;
  k->GetDollarCreateAmount(100);                   // pops for a spend of 50 out of 1000
  EXPECT_EQ(k->createdDollars.size(), 131u - 7u);  // trunc(0.05 * 130 + 1)
}

// Bills that lie still leave the simulation, and taking the oldest from under the pile lets
// fall whatever lay on them: once the pile has come to rest again, letting every bill go moves
// none of them, so no settled bill was left hanging in the air.
TEST_F(BallKillerTest, ThePileSettlesAndNoSettledBillHangsOnceTheBillsUnderItGo) {
  BallKiller* k = MakeCollector();
  auto* floor = engine::GameObject::Create("Floor");
  floor->SetLayer(engine::Layers::NameToLayer("DollarFloor"));
  floor->transform().SetPosition({0, -1, 0});
  floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{2.5f, 0.3f});
  for (float side : {-1.0f, 1.0f}) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::Layers::NameToLayer("DollarFloor"));
    wall->transform().SetPosition({side * 1.3f, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.1f, 3.0f});
  }
  for (int i = 0; i < 40; ++i) {
    auto* bill = ObjectPooler::Instance->SpawnObject(
        PooleableObject::DollarBill, {-1.0f + 0.05f * static_cast<float>(i % 40), 0.3f * static_cast<float>(i / 8), 0},
        engine::Quat(1, 0, 0, 0));
    k->createdDollars.emplace_back(bill);
    Step(5);
  }
  StepSeconds(6);
  auto settled = [&] { return static_cast<int>(k->SettledBills()); };
  EXPECT_GE(settled(), 36);

  k->SaveAllPositionData();
  k->OnCoinsUsed(100, 20);  // the 8 oldest, at the bottom
  ASSERT_EQ(k->createdDollars.size(), 32u);
  EXPECT_LT(settled(), 32);
  StepSeconds(6);
  EXPECT_GE(settled(), 28);

  std::vector<engine::Vec3> before;
  for (auto& bill : k->createdDollars) before.push_back(bill->transform().position());
  k->LoosenPile();
  EXPECT_EQ(settled(), 0);
  StepSeconds(1);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_LT(glm::distance(before[i], k->createdDollars[i]->transform().position()), 0.05f) << "bill " << i;
}

}  // namespace
}  // namespace game::testing
