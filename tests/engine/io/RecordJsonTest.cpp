// The JSON envelope: field names in declaration order, tolerant of missing and unknown keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSampleCases.h"

using namespace samples;

namespace {

// The enum appears as its number: GameMode::gear is written as 1. Fields left at their defaults
// are written too.
TEST(RecordJson, WritesCompactFieldsInDeclarationOrder) {
  EXPECT_EQ(engine::JsonWrite(MakePlayerData()),
            R"({"coins":123456789012.345,"totalFullscreenAdsWatched":17,"totalRewardedAdsWatched":0,)"
            R"("totalCoinsEarned":1.7976931348623157e+308,"totalCoinsSpent":-42.125,"totalSecondsPlayed":259207,)"
            R"("currentLevel":42,"lastStartEventSentLevel":41,"lastUpdateCall":-1,"map":2,"maxUnlockedMap":3,)"
            R"("versionPlayed":"1.4.2","gameMode":1})");
  TurretGoWrapped w;
  // The float 0.1f must appear as 0.1, not as the longer digits it has once widened to double, and
  // -2 keeps a decimal part as -2.0. The second turret shows a null string and an empty optional
  // both as null.
  w.turretGOs.Add(std::make_shared<TurretGO>(TurretGO{1, "t\xc3\xa9", Vec2D{0.1f, -2}, 0}));
  w.turretGOs.Add(std::make_shared<TurretGO>(TurretGO{2, nullptr, std::nullopt, 3}));
  EXPECT_EQ(engine::JsonWrite(w),
            "{\"turretGOs\":[{\"level\":1,\"id\":\"t\xc3\xa9\",\"pos\":{\"x\":0.1,\"y\":-2.0},\"turretType\":0},"
            R"({"level":2,"id":null,"pos":null,"turretType":3}],)"
            R"("createdTurretCount":0,"createdTurretCountFromLastMaxChange":0,"maxTurretLevel":0})");
  // JSON has no number form for NaN or infinity, so they are written as quoted words.
  EXPECT_EQ(engine::JsonWrite(Progress{std::nan(""), -std::numeric_limits<double>::infinity(), 1}),
            R"({"amount":"NaN","targetAmount":"-Infinity","level":1})");
}

TEST(RecordJson, EscapesStringsAndWritesOverTheBufferItIsGiven) {
  struct Case {
    const char* id;
    const char* json;
  };
  const Case cases[] = {
      {"plain ~!", R"("plain ~!")"},
      {"q\"b\\s", R"("q\"b\\s")"},
      {"tab\tnl\n\x01", R"("tab\tnl\n\u0001")"},
      {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
      // A byte that is not UTF-8 becomes the replacement character.
      {"a\xff", "\"a\xef\xbf\xbd\""},
  };
  // The buffer is reused across all cases and starts with unrelated text, so an append instead of
  // an overwrite would show up in the first comparison.
  std::string out = "left over from an earlier, longer record";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TurretGoWrapped w;
    w.turretGOs.Add(std::make_shared<TurretGO>(TurretGO{1, c.id, std::nullopt, 0}));
    engine::JsonWrite(w, out);
    EXPECT_EQ(
        out,
        std::string(R"({"turretGOs":[{"level":1,"id":)") + c.json +
            R"(,"pos":null,"turretType":0}],"createdTurretCount":0,"createdTurretCountFromLastMaxChange":0,"maxTurretLevel":0})");
    // The overload that returns a string has to agree with the one that fills a buffer.
    EXPECT_EQ(out, engine::JsonWrite(w));
  }
}

// Compares JSON text instead of the records, so no record needs an equality operator and a NaN
// field can match. It does not show whether shared instances stay shared.
TEST(RecordJson, EveryRecordReadsBackWhatWasWritten) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(c.name);
    std::string json, error;
    EXPECT_TRUE(c.readJson(c.expectedJson(), json, error)) << error;
    EXPECT_EQ(json, c.expectedJson());
  }
}

TEST(RecordJson, MissingKeysKeepTheFieldAndUnknownKeysAreIgnored) {
  PlayerData p;
  p.coins = 5;
  p.versionPlayed = "1.0";
  std::string error;
  // The unknown value is nested, so the reader has to skip all of it to reach gameMode behind it.
  // An explicit null is not the same as a missing key: versionPlayed is cleared, while the absent
  // coins keeps 5.
  EXPECT_TRUE(
      engine::JsonRead(R"({"map":4,"unknown":{"a":[1,{"b":null}]},"gameMode":1,"versionPlayed":null})", p, &error))
      << error;
  EXPECT_EQ(p.coins, 5);
  EXPECT_EQ(p.map, 4);
  EXPECT_EQ(p.gameMode, GameMode::gear);
  EXPECT_TRUE(p.versionPlayed.IsNull());

  Progress progress;
  // A number with a zero fraction is accepted for an integer field, so 2.0 reads as 2. The quoted
  // "Infinity" reads back as the value it is written for. The error argument may be left out.
  EXPECT_TRUE(engine::JsonRead(R"({"amount":3,"targetAmount":"Infinity","level":2.0})", progress));
  EXPECT_EQ(progress.amount, 3);
  EXPECT_TRUE(std::isinf(progress.targetAmount));
  EXPECT_EQ(progress.level, 2);
}

// Each text pairs one bad field with one good one. The call returns false, yet the good field is
// still stored and the bad one keeps its old value.
TEST(RecordJson, AWrongTypeKeepsThatFieldAndIsReported) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"coins":"lots","map":4})", "coins: expected a number"},
      {R"({"map":1.5,"coins":2})", "map: expected an integer"},
      {R"({"map":3000000000,"coins":2})", "map: integer out of range"},
      {R"({"versionPlayed":7,"coins":2})", "versionPlayed: expected a string"},
      {R"({"gameMode":"gear","coins":2})", "gameMode: expected an integer"},
      {R"({"totalRewardedAdsWatched":true,"coins":2})", "totalRewardedAdsWatched: expected an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerData p = MakePlayerData();
    std::string error;
    EXPECT_FALSE(engine::JsonRead(c.text, p, &error));
    EXPECT_EQ(error, c.error);
    PlayerData untouched = MakePlayerData();
    // The sample starts with map 2 and a very different coins value, so either match proves that
    // the field came from the text.
    EXPECT_TRUE(p.coins == 2 || p.map == 4) << "the other field is still read";
    EXPECT_EQ(p.versionPlayed, untouched.versionPlayed);
    EXPECT_EQ(p.gameMode, untouched.gameMode);
    EXPECT_EQ(p.totalRewardedAdsWatched, untouched.totalRewardedAdsWatched);
  }

  TurretGoWrapped w;
  std::string error;
  EXPECT_FALSE(
      engine::JsonRead(R"({"turretGOs":[{"level":2,"pos":{"x":"a","y":1}}],"maxTurretLevel":"x"})", w, &error));
  // Every problem is reported, joined by "; ", and each with its full path, including the list
  // index.
  EXPECT_EQ(error, "turretGOs[0].pos.x: expected a number; maxTurretLevel: expected an integer");
  ASSERT_EQ(w.turretGOs.Count(), 1);
  // The list element survives its bad inner field: level, and the y that follows the bad x, are
  // both read.
  EXPECT_EQ(w.turretGOs[0]->level, 2);
  EXPECT_EQ(w.turretGOs[0]->pos->y, 1);
}

TEST(RecordJson, TextThatIsNotAnObjectLeavesTheRecordAlone) {
  // The last text holds a complete coins field before its trailing comma breaks the syntax. The
  // record must still be unchanged, so a syntax error may not leave fields half applied.
  for (const char* text : {"", "{", "[1,2]", "42", "{\"coins\":1,}"}) {
    PlayerData p = MakePlayerData();
    std::string error;
    EXPECT_FALSE(engine::JsonRead(text, p, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::JsonWrite(p), engine::JsonWrite(MakePlayerData()));
  }
}

}  // namespace
