// Bytes that are not one of our records are refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/io/NrbfToJson.h"
#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSampleCases.h"
#include "tests/engine/io/NrbfTestFiles.h"

using namespace samples;

namespace {

// Overwrites as many bytes as the patch holds, so the length and later offsets stay the same as
// long as the patch fits. An offset past the end throws.
std::string Patch(std::string bytes, std::size_t offset, std::string_view with) {
  bytes.replace(offset, with.size(), with);
  return bytes;
}
// Copies the integer as it lies in memory, so the byte order is that of the host and little-endian
// is assumed.
std::string Le32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// A record with the same class name as Vec2D but other member types.
struct IntVec2D {
  int32_t x = 0, y = 0;
};
// Shares its record name with Vec2D, so the class check passes and the refusal has to come from
// the member type.
NRBF_RECORD(IntVec2D, "Vec2D", x, y);

// A class whose only member is itself, inline: `depth` levels of ClassWithId, then a null.
std::string Nested(int depth) {
  std::string head = ReadTestFile("Vec2D.bin").substr(0, 0x5d);  // header and library
  std::string s = head + "\x05" + Le32(1) + "\x01N" + Le32(1) + "\x01n" + "\x04" + "\x01N" + Le32(2) + Le32(2);
  // Ids run -2, -3 and so on, while each record refers back to object 1 for its class. Distinct
  // ids matter: a repeated one would be refused as a duplicate before the depth was reached.
  for (int i = 0; i < depth; ++i) s += "\x01" + Le32(-2 - i) + Le32(1);
  return s + "\x0a\x0b";
}

TEST(NrbfBadInput, EveryTruncationIsRefusedAndLeavesTheRecordAlone) {
  for (const char* name : {"PlayerData", "TurretGoWrapped", "BallsData"}) {
    std::string bytes = ReadTestFile(std::string(name) + ".bin");
    // Tries every proper prefix, from no bytes up to all but the last; the complete file is left
    // out because it is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::string error;
      PlayerData player;
      // 7 is a marker: if a failed read had stored anything in this field before giving up, the
      // value would be lost.
      player.coins = 7;
      TurretGoWrapped turrets;
      turrets.maxTurretLevel = 7;
      BallsData balls;
      bool ok = std::string(name) == "PlayerData"        ? engine::NrbfRead(bytes.substr(0, n), player, &error)
                : std::string(name) == "TurretGoWrapped" ? engine::NrbfRead(bytes.substr(0, n), turrets, &error)
                                                         : engine::NrbfRead(bytes.substr(0, n), balls, &error);
      // Asserts, so the first cut that is wrongly accepted ends the test and names its file and
      // length.
      ASSERT_FALSE(ok) << name << " cut at " << n;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(player.coins, 7);
      EXPECT_EQ(turrets.maxTurretLevel, 7);
      EXPECT_TRUE(balls.balls.empty());
      // The converter has no record type to compare against, so this refusal comes from the stream
      // alone.
      EXPECT_EQ(engine::NrbfToJson(bytes.substr(0, n)), "");
    }
  }
}

TEST(NrbfBadInput, MalformedStreamsNameTheirFault) {
  std::string player = ReadTestFile("PlayerData.bin"), turrets = ReadTestFile("TurretGoWrapped.bin");
  std::string powerUp = ReadTestFile("PowerUp.bin"), vec = ReadTestFile("Vec2D.bin");
  // Most cases change one field of a reference file, so that a single fault is met. The giant null
  // run is built by hand: 17 bytes of header, 9 for the array, 5 for the run and 1 for the end
  // make 32 bytes that claim 4,194,000 elements.
  struct Case {
    const char* what;
    // A std::string because streams contain zero bytes. A literal that holds one needs its length
    // given, or it would end at the zero.
    std::string bytes;
    // Searched for inside the message, so the reader may add details such as the offset.
    const char* error;
  } cases[] = {
      {"empty", "", "empty input at offset 0"},
      {"text", "hello, world", "not a binary record stream"},
      {"header only", player.substr(0, 17), "truncated at offset 17"},
      {"bytes after the end", player + std::string("\0", 1), "1 bytes after the end of the message"},
      {"other version", Patch(player, 9, Le32(2)), "unsupported format version 2.0"},
      {"member count past the end", Patch(vec, 0x68, Le32(0x7fffffff)), "member count past the end"},
      {"negative member count", Patch(vec, 0x68, Le32(-1)), "negative member count"},
      {"primitive array past the end", Patch(powerUp, 0x10b, Le32(0x7fffffff)), "array past the end"},
      {"huge array of nulls", Patch(turrets, 0x218, Le32(0x7fffffff)), "too many values"},
      // 32 bytes: a header, an object array of 4,194,000 and one null run filling it.
      {"tiny stream, giant null run",
       std::string("\x00", 1) + Le32(1) + Le32(-1) + Le32(1) + Le32(0) + "\x10" + Le32(1) + Le32(4194000) + "\x0e" +
           Le32(4194000) + "\x0b",
       "array longer than its bytes can hold"},
      {"null run past the end", Patch(turrets, 0x244, "\x04"), "null run past the end of the array"},
      {"string length of six bytes", Patch(vec, 0x62, "\xff\xff\xff\xff\xff"), "bad string length"},
      {"reference to nothing", Patch(ReadTestFile("BallsData.bin"), 0x8b, Le32(99)), "reference to missing object 99"},
      {"two objects with one id", Patch(turrets, 0x299, Le32(5)), "two objects with id 5"},
      {"unknown library", Patch(vec, 0x74, Le32(5)), "unknown library 5"},
      {"unknown record type", Patch(vec, 0x5d, "\x15"), "unsupported record type 21"},
      {"endless nesting", Nested(10000), "records nested too deeply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2D v{1, 2};
    std::string error;
    // Every case is read as a Vec2D, even when its bytes come from another record's file. The
    // expected messages name the stream's fault and not the wrong class, so the stream has to be
    // checked before the class is compared.
    EXPECT_FALSE(engine::NrbfRead(c.bytes, v, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(v.x, 1);
    std::string inspectorError;
    EXPECT_EQ(engine::NrbfToJson(c.bytes, &inspectorError), "");
    // Both entry points must describe a fault in the same words.
    EXPECT_EQ(inspectorError, error);
  }
}

// Each record kind reads no array longer than its owner could have written.
struct Pile {
  engine::List<Vec2D> pos;
};
NRBF_RECORD(Pile, "Pile", pos);
// The limit is inclusive: an array of 128 is read back, a longer one is refused.
NRBF_LIMIT(Pile, 128);

TEST(NrbfBadInput, ArraysPastTheLimitOfTheirRecordKindAreRefused) {
  Pile pile;
  for (int i = 0; i < 128; ++i) pile.pos.Add(Vec2D{1, 2});
  Pile back;
  ASSERT_TRUE(engine::NrbfRead(engine::NrbfWrite(pile), back));
  EXPECT_EQ(back.pos.Count(), 128);
  pile.pos.Add(Vec2D{1, 2});  // the list's array grows to 256 slots
  std::string error;
  EXPECT_FALSE(engine::NrbfRead(engine::NrbfWrite(pile), back, &error));
  EXPECT_NE(error.find("array longer than this record allows"), std::string::npos) << error;
}

TEST(NrbfBadInput, AnotherRecordOrOtherMemberTypesAreRefused) {
  // Takes the record by value, so each call starts with a fresh one of the wanted type, and
  // returns the message so that it can be compared in full.
  auto refusal = [](auto record, const std::string& file) {
    std::string error;
    EXPECT_FALSE(engine::NrbfRead(ReadTestFile(file), record, &error)) << file;
    return error;
  };
  EXPECT_EQ(refusal(Vec2D{}, "PlayerData.bin"), "root: expected class Vec2D, found class PelkoGames.PlayerData");
  // The class name matches here, so the message names the member x instead of the root.
  EXPECT_EQ(refusal(IntVec2D{}, "Vec2D.bin"), "x: expected int32, found primitive type 11");
  EXPECT_EQ(refusal(TurretGoWrapped{}, "DollarPositions.bin"),
            "root: expected class TurretGoWrapped, found class DollarPositions");
  EXPECT_EQ(refusal(PlayerData{}, "BallSave.bin"), "root: expected class PelkoGames.PlayerData, found class BallSave");
  EXPECT_EQ(refusal(DollarPositions{}, "TurretGoWrapped.bin"),
            "root: expected class DollarPositions, found class TurretGoWrapped");
}

TEST(NrbfBadInput, RandomAndMutatedBytesNeverCrash) {
  // A fixed seed, with a generator whose sequence the standard defines, makes a failing input come
  // back on the next run.
  std::mt19937 rng(12345);
  auto cases = AllCases();
  std::string header = ReadTestFile("Vec2D.bin").substr(0, 0x5d);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes;
    if (i % 3 == 0) {  // random bytes, after a valid header half the time
      // i is a multiple of 3 here, so its parity alternates: 0 and 6 start empty, 3 and 9 start
      // with the header. The header lets random bytes get past the first checks and reach the
      // record parsing.
      bytes = i % 2 ? header : std::string();
      for (int n = static_cast<int>(rng() % 200); n > 0; --n) bytes += static_cast<char>(rng());
    } else {  // a reference file with a few bytes changed
      bytes = ReadTestFile(cases[rng() % cases.size()].name + ".bin");
      // Changes one to four bytes; the same position may be hit twice.
      for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    }
    for (const auto& c : cases) {
      std::string json, rewritten, error;
      // A changed file may still be valid, so success is no failure here. Only a refusal is
      // checked, and it must give a reason. Each input goes through the reader of every case, so
      // files also meet record types they were not written for.
      if (!c.read(bytes, json, rewritten, error)) {
        EXPECT_FALSE(error.empty());
      }
    }
    std::string error;
    // An empty result is how the converter signals refusal, so it must come with a message as
    // well.
    if (engine::NrbfToJson(bytes, &error).empty()) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
