// The gear board's saved records against bytes the .NET binary formatter wrote, and the gear
// tuning documents as shipped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/Record.h"
#include "engine/io/Resources.h"
#include "game/board/DoubleWrapper.h"
#include "game/board/GunEconomyConfigs.h"
#include "game/board/PriceData.h"
#include "game/gears/GearInfo.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Reads a sample from the source tree's nrbf data folder. Binary mode keeps the bytes untouched by
// newline translation, which the byte comparison depends on. A file that cannot be opened gives an
// empty string instead of an error, so callers have to check for that.
std::string Sample(const std::string& name) {
  std::ifstream in(std::string(ZANDOR_SOURCE_DIR) + "/tests/data/nrbf/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads a sample into a T, writes it again and demands identical bytes, so a wrong field order,
// type or name shows up even where no single field is checked. The checks are EXPECTs, so after a
// failure the caller still gets whatever was read into the default T.
template <class T>
T ReadAndRewrite(const std::string& file) {
  const std::string bytes = Sample(file);
  EXPECT_FALSE(bytes.empty()) << file;
  T out{};
  std::string error;
  EXPECT_TRUE(engine::NrbfRead(bytes, out, &error)) << file << ": " << error;
  EXPECT_TRUE(engine::NrbfWrite(out) == bytes) << file << ": writing what was read gives other bytes";
  return out;
}

TEST(GearRecords, ReadAndWriteTheBytesDotNetWrites) {
  const GearInfo info = ReadAndRewrite<GearInfo>("GearInfo.bin");
  EXPECT_EQ(info.gearState, 2);
  EXPECT_EQ(info.level, 9);
  EXPECT_EQ(info.gridPlacement, Vec2D(-0.5f, 7.125f));

  const GearDataWrapped data = ReadAndRewrite<GearDataWrapped>("GearDataWrapped.bin");
  EXPECT_EQ(data.createdGearCount, 100);
  // Each count holds a different number, so two swapped fields would not pass.
  EXPECT_EQ(data.createdGearCountFromLastMaxChange, 0);
  EXPECT_EQ(data.maxTurretLevel, -3);

  EXPECT_FALSE(ReadAndRewrite<MultiplerData>("MultiplerData.bin").isUnlocked);

  const GearPopUpShown shown = ReadAndRewrite<GearPopUpShown>("PopUpShown.bin");
  EXPECT_FALSE(shown.isShownList.items.empty());
  EXPECT_TRUE(ReadAndRewrite<GearPopUpShown>("PopUpShown_bothEmpty.bin").isAcceptedList.items.empty());
}

TEST(GearRecords, AGearListThatDotNetWroteLoads) {
  // .NET's list shares one Vec2D between two gears and holds a null; our list reads both gears.
  GearList list;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(Sample("DataArray_GearInfo.bin"), list, &error)) << error;
  ASSERT_GE(list.data.size(), 2u);
  EXPECT_EQ(list.data.front().level, 5);
  EXPECT_EQ(list.data.front().gridPlacement, Vec2D(3, 4));
  EXPECT_EQ(list.data.back().gridPlacement, Vec2D(3, 4));
  // What we write reads back the same.
  GearList again;
  // Only a round trip is checked here, by gear count, not equality with the sample's bytes as in
  // ReadAndRewrite.
  ASSERT_TRUE(engine::NrbfRead(engine::NrbfWrite(list), again, &error)) << error;
  EXPECT_EQ(again.data.size(), list.data.size());
}

using GearContent = engine::testing::TestWorld;

TEST_F(GearContent, TheGearDocumentsParseWithEntriesForEveryPurchase) {
  PriceData prices;
  ASSERT_TRUE(engine::JsonRead(engine::Resources::Load("PriceDataAddGear").value_or(""), prices));
  ASSERT_FALSE(prices.prices.empty());
  // Starts at 1 because each price is compared with the one before it; equal neighbours pass, a
  // drop does not.
  for (size_t i = 1; i < prices.prices.size(); ++i) EXPECT_GE(prices.prices[i], prices.prices[i - 1]) << i;
  GunEconomyConfig config;
  ASSERT_TRUE(engine::JsonRead(engine::Resources::Load("GearEconomyConfig").value_or(""), config));
  EXPECT_GT(config.maxSecondsToEarnNextGun, config.minSecondsToEarnNextGun);
  // The table covers every purchase priced from it.
  EXPECT_GE(static_cast<int>(prices.prices.size()), config.useOldEconomyBeforeGunLevel);
  DoubleWrapper weights;
  ASSERT_TRUE(engine::JsonRead(engine::Resources::Load("RandomGearChanceList").value_or(""), weights));
  ASSERT_FALSE(weights.data.empty());
  // A weight of zero fails too, so no entry in the list can be dead.
  for (double w : weights.data) EXPECT_GT(w, 0);
}

}  // namespace
}  // namespace game
