/*
 * Exercises the ball dropper: which ball of a run is special, how often it drops, and how the
 * balls in play are saved and rebuilt. MakeDropper builds one with or without a special template,
 * and each test then drives it directly and reads the results from counters, the log or the save
 * system. The last test needs no dropper: it reads sample record files from the source tree and,
 * for all but the balls record, checks that writing them again gives the same bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallKiller.h"
#include "game/core/SaveSystem.h"
#include "tests/game/FieldFixture.h"

namespace game::testing {
namespace {

class BallDropperNewTest : public FieldTest {
 protected:
  BallDropperNew* MakeDropper(bool withSpecial) {
    auto* d = engine::GameObject::Create("Dropper")->AddComponent<BallDropperNew>();
    if (withSpecial)
      d->specialBallPrefab = [this] {
        ++specialsMade;
        return engine::GameObject::Create("SpecialBall");
      };
    // The template is set before this frame runs, so whatever the dropper does in its first frame
    // already sees it.
    Step();
    return d;
  }
  int specialsMade = 0;
};

TEST_F(BallDropperNewTest, EveryFifteenthBallIsSpecialNeverTheFirst) {
  auto* d = MakeDropper(true);
  EXPECT_EQ(d->specialBallDropFrequency, 15);
  d->CreateBall({0, 0, 0}, 1);
  EXPECT_EQ(specialsMade, 0);
  // Thirteen calls on top of the first make fourteen balls, so the next call is exactly the
  // fifteenth.
  for (int i = 2; i <= 14; ++i) d->CreateBall({0, 0, 0}, 1);
  EXPECT_EQ(specialsMade, 0);
  d->CreateBall({0, 0, 0}, 1);
  EXPECT_EQ(specialsMade, 1);
}

TEST_F(BallDropperNewTest, WithoutSpecialTemplateTheFifteenthIsANormalBallLoggedOnce) {
  auto* d = MakeDropper(false);
  // Thirty balls pass the special turn twice, at 15 and at 30, so a count of 1 below shows that
  // the message is not repeated.
  for (int i = 1; i <= 30; ++i) {
    engine::Transform* t = d->CreateBall({0, 0, 0}, 3);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->gameObject().GetComponent<BallNew>(), nullptr);
  }
  EXPECT_EQ(engine::Log::Count("no special ball in this scene"), 1);
}

TEST_F(BallDropperNewTest, FrequencyComesFromDropSpeedWithAFallback) {
  auto* d = MakeDropper(false);
  EXPECT_DOUBLE_EQ(d->frequency(), progress->GetIncrementValue(IncrementType::DropSpeed));
  EXPECT_NEAR(d->frequency(), 1.5, 0.01);
  // With its source destroyed, and a frame stepped for that to take effect, the frequency falls
  // back to 5. Each read logs, unlike the missing template above: two reads give two lines.
  engine::Destroy(&progress->gameObject());
  Step();
  EXPECT_DOUBLE_EQ(d->frequency(), 5);
  EXPECT_DOUBLE_EQ(d->frequency(), 5);
  EXPECT_EQ(engine::Log::Count("BallDropperNew get frequency"), 2);
}

TEST_F(BallDropperNewTest, SnapshotHoldsOnlyBallsInPlayAndRebuildsThemAsTheMapsKind) {
  auto* d = MakeDropper(false);
  d->CreateBall({0, 5, 0}, 1);  // riding the pipe: not saved
  EXPECT_TRUE(SaveSystem::LoadData<BallsData>("BallData")->balls.empty());
  MakeBall(42, {1.5f, -2, 0});
  d->SaveBallData();
  auto saved = SaveSystem::LoadData<BallsData>("BallData");
  ASSERT_EQ(saved->balls.size(), 1u);
  EXPECT_EQ(saved->balls[0].value, 42);
  EXPECT_EQ(saved->balls[0].layerMaskName, "Ball");

  // A bad layer name is refused: logged, and the ball goes back to its pool.
  BallSave bad = saved->balls[0];
  bad.layerMaskName = "NoSuchLayer";
  saved->balls.push_back(bad);
  SaveSystem::SaveData(*saved, "BallData");
  gm->map = 1;  // a digit map
  // Two records go in, the good one and the one with the bad layer, so exactly one DigiBall may
  // come out, at the saved x of 1.5.
  d->LoadBalls();
  int digiBalls = 0;
  for (auto* go : engine::GameObject::FindGameObjectsWithTag("Ball"))
    if (go->GetComponent<BallNew>()->pooleableType == PooleableObject::DigiBall) {
      ++digiBalls;
      EXPECT_FLOAT_EQ(go->transform().position().x, 1.5f);
    }
  EXPECT_EQ(digiBalls, 1);
  EXPECT_TRUE(engine::Log::Contains("cannot rebuild a saved ball"));
}

// The records keep the exact bytes of the files the game has always written.
std::string Sample(const std::string& name) {
  // Binary mode matters because the tests compare exact bytes, and newline translation would
  // change them on some platforms. A file that cannot be opened gives an empty string here, not an
  // error.
  std::ifstream in(std::string(ZANDOR_SOURCE_DIR) + "/tests/data/nrbf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FieldRecords, ReadTheReferenceFiles) {
  BallsData balls;
  ASSERT_TRUE(engine::NrbfRead(Sample("BallsData.bin"), balls));
  ASSERT_EQ(balls.balls.size(), 3u);
  EXPECT_EQ(balls.balls[0].value, 10.5);
  EXPECT_EQ(balls.balls[1].velocity->x, 1);  // the shared instance
  // The third ball has neither a position nor a layer name; both must read as absent, not as zero
  // or empty text.
  EXPECT_FALSE(balls.balls[2].position.has_value());
  EXPECT_TRUE(balls.balls[2].layerMaskName.IsNull());

  BallDropperNewData counters;
  const std::string countersBin = Sample("BallDropperNewData.bin");
  ASSERT_TRUE(engine::NrbfRead(countersBin, counters));
  EXPECT_EQ(engine::NrbfWrite(counters), countersBin);

  BallKillerData killer;
  const std::string killerBin = Sample("BallKillerData.bin");
  ASSERT_TRUE(engine::NrbfRead(killerBin, killer));
  EXPECT_EQ(engine::NrbfWrite(killer), killerBin);

  DollarPositions bills;
  const std::string billsBin = Sample("DollarPositions.bin");
  ASSERT_TRUE(engine::NrbfRead(billsBin, bills));
  ASSERT_EQ(bills.pos.Count(), 3);
  EXPECT_EQ(bills.pos[1].y, -20);
  EXPECT_EQ(engine::NrbfWrite(bills), billsBin);

  Increment inc;
  const std::string incBin = Sample("Increment.bin");
  ASSERT_TRUE(engine::NrbfRead(incBin, inc));
  EXPECT_EQ(inc.level, 12);
  EXPECT_EQ(engine::NrbfWrite(inc), incBin);
}

}  // namespace
}  // namespace game::testing
