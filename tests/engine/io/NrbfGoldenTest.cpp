// The codec against files the .NET formatter wrote: every file reads to the values it holds,
// and writing those values gives the very same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSampleCases.h"
#include "tests/engine/io/NrbfTestFiles.h"

using namespace samples;

namespace {

std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() && i == want.size()) return "same";
  std::ostringstream s;
  s << "first difference at offset 0x" << std::hex << i << " (sizes " << std::dec << got.size() << " and "
    << want.size() << ")";
  return s.str();
}

TEST(NrbfGolden, EveryFileReadsToItsValuesAndIsWrittenByteForByte) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(c.name);
    std::string bin = ReadTestFile(c.name + ".bin");
    ASSERT_FALSE(bin.empty());
    EXPECT_EQ(FirstDifference(c.write(), bin), "same") << "writing the expected values";
    std::string json, rewritten, error;
    ASSERT_TRUE(c.read(bin, json, rewritten, error)) << error;
    EXPECT_EQ(json, c.expectedJson());
    EXPECT_EQ(FirstDifference(rewritten, bin), "same") << "writing what was read";
  }
}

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
  EXPECT_EQ(balls.balls[0].position, balls.balls[1].velocity);
  EXPECT_NE(balls.balls[0].position, balls.balls[1].position);
  EXPECT_TRUE(balls.balls[0].layerMaskName.SameInstance(balls.balls[1].layerMaskName));
  EXPECT_EQ(Bits(balls.balls[1].value), 0xFFF8000000000000ull);
  EXPECT_TRUE(std::signbit(balls.balls[2].value));
  EXPECT_TRUE(balls.balls[2].layerMaskName.IsNull());
  EXPECT_EQ(balls.balls[2].position, nullptr);

  TurretGoWrapped turrets;
  ASSERT_TRUE(engine::NrbfRead(ReadTestFile("TurretGoWrapped.bin"), turrets, &error)) << error;
  ASSERT_EQ(turrets.turretGOs.Count(), 5);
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
