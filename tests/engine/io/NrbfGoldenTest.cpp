// The codec against files the .NET formatter wrote: every file reads to the values it holds,
// and writing those values gives the very same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/NrbfToJson.h"
#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSampleCases.h"
#include "tests/engine/io/NrbfTestFiles.h"

using namespace samples;

namespace {

// Gives a short message instead of letting the test print two binary strings. The scan stops at
// the first unequal byte or at the end of the shorter string, so "abc" against "abcd" reports
// offset 0x3 with sizes 3 and 4.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() && i == want.size()) return "same";
  std::ostringstream s;
  // The hex setting sticks to the stream, so it is switched back to decimal before the sizes.
  s << "first difference at offset 0x" << std::hex << i << " (sizes " << std::dec << got.size() << " and "
    << want.size() << ")";
  return s.str();
}

// Checks both directions separately: the expected values must write to the file's bytes, and the
// file must read to those values and write back unchanged. A reader and writer that shared the
// same mistake would still fail the first check.
TEST(NrbfGolden, EveryFileReadsToItsValuesAndIsWrittenByteForByte) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(c.name);
    std::string bin = ReadTestFile(c.name + ".bin");
    // A missing file reads as "", so this stops the test before an empty input is compared.
    ASSERT_FALSE(bin.empty());
    EXPECT_EQ(FirstDifference(c.write(), bin), "same") << "writing the expected values";
    std::string json, rewritten, error;
    ASSERT_TRUE(c.read(bin, json, rewritten, error)) << error;
    EXPECT_EQ(json, c.expectedJson());
    EXPECT_EQ(FirstDifference(rewritten, bin), "same") << "writing what was read";
  }
}

using Json = nlohmann::ordered_json;

// Equal trees, in order; numbers match when equal as doubles or as floats (the reference text
// prints floats with up to nine digits, we print the shortest that reads back).
std::string Compare(const Json& got, const Json& want, const std::string& path) {
  // Numbers are compared before the type check because 1 and 1.0 have different JSON types but
  // should match.
  if (got.is_number() && want.is_number()) {
    double a = got.get<double>(), b = want.get<double>();
    return a == b || static_cast<float>(a) == static_cast<float>(b) ? ""
                                                                    : path + ": " + got.dump() + " vs " + want.dump();
  }
  // Equal sizes let the loops below walk both trees with one bound.
  if (got.type() != want.type() || got.size() != want.size()) return path + ": " + got.dump() + " vs " + want.dump();
  if (got.is_object()) {
    auto a = got.begin();
    // The ordered JSON type keeps keys as they stood in the text, so walking in pairs also checks
    // field order. The path grows on the way down, for example "$.balls[0].value", and the first
    // difference ends the search.
    for (auto b = want.begin(); b != want.end(); ++a, ++b) {
      if (a.key() != b.key()) return path + ": key " + a.key() + " vs " + b.key();
      if (auto d = Compare(a.value(), b.value(), path + "." + a.key()); !d.empty()) return d;
    }
    return "";
  }
  if (got.is_array()) {
    for (std::size_t i = 0; i < got.size(); ++i)
      if (auto d = Compare(got[i], want[i], path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
    return "";
  }
  return got == want ? "" : path + ": " + got.dump() + " vs " + want.dump();
}

TEST(NrbfToJson, ShowsEveryFileAsTheReferenceProgramDoes) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(c.name);
    std::string error, want = ReadTestFile(c.name + ".json");
    std::string text = engine::NrbfToJson(ReadTestFile(c.name + ".bin"), &error);
    ASSERT_FALSE(text.empty()) << error;
    // Where no reference JSON exists, the case only requires that the conversion succeeds.
    if (!want.empty()) {
      EXPECT_EQ(Compare(Json::parse(text), Json::parse(want), "$"), "");
    }
  }
}

TEST(NrbfToJson, RefusesBytesThatDoNotDecode) {
  std::string error;
  // The length is passed explicitly because the first byte is zero, which would otherwise end the
  // string at once.
  EXPECT_EQ(engine::NrbfToJson(std::string("\x00\x01", 2), &error), "");
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

// NaN is unequal even to itself, so the test compares the raw 64 bits.
uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

TEST(NrbfGolden, ReadingKeepsSharedInstancesAndExactBits) {
  BallsData balls;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(ReadTestFile("BallsData.bin"), balls, &error)) << error;
  ASSERT_EQ(balls.balls.size(), 3u);
  // Comparing shared pointers compares identity, so this proves that both fields refer to one
  // object and not to two equal ones.
  EXPECT_EQ(balls.balls[0].position, balls.balls[1].velocity);
  EXPECT_NE(balls.balls[0].position, balls.balls[1].position);
  EXPECT_TRUE(balls.balls[0].layerMaskName.SameInstance(balls.balls[1].layerMaskName));
  EXPECT_EQ(Bits(balls.balls[1].value), 0xFFF8000000000000ull);
  // -0.0 equals 0.0, so only the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(balls.balls[2].value));
  EXPECT_TRUE(balls.balls[2].layerMaskName.IsNull());
  EXPECT_EQ(balls.balls[2].position, nullptr);

  TurretGoWrapped turrets;
  ASSERT_TRUE(engine::NrbfRead(ReadTestFile("TurretGoWrapped.bin"), turrets, &error)) << error;
  ASSERT_EQ(turrets.turretGOs.Count(), 5);
  // Five additions grow the capacity from 4 to 8 and count five versions; both have to survive
  // reading.
  EXPECT_EQ(turrets.turretGOs.capacity, 8);
  EXPECT_EQ(turrets.turretGOs.version, 5);
  const auto& t = turrets.turretGOs.items;
  EXPECT_TRUE(t[0]->id.SameInstance(t[1]->id));
  EXPECT_FALSE(t[0]->id.SameInstance(t[2]->id));
  EXPECT_EQ(t[2]->id, "t1");
  EXPECT_TRUE(t[3]->id.IsNull());
  EXPECT_FALSE(t[3]->pos.has_value());
  EXPECT_EQ(t[4]->id, "");
  EXPECT_FALSE(t[4]->id.IsNull());
  EXPECT_EQ(t[4]->turretType, -1);
}

}  // namespace
