/*
 * Holds the turret, upgrade and ball documents to rules on their values, so that an edit to the
 * data that breaks a progression fails here. The documents are loaded by key and read as JSON into
 * the game's own types, then neighbouring levels are compared. The last case instead goes through
 * TurretData's own loader to see what it gives for a document that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Record.h"
#include "engine/io/Resources.h"
#include "game/balls/BallValues.h"
#include "game/core/DataArray.h"
#include "game/look/Palette.h"
#include "game/progression/Increment.h"
#include "game/progression/IncrementType.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/TurretData.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class FieldContent : public engine::testing::TestWorld {
 protected:
  // A missing or malformed document is reported as a non-fatal failure with its key, and whatever
  // was read so far, possibly nothing, is returned. Callers that loop over the result therefore
  // check its size first, since a loop over an empty table would pass. Testing text first keeps an
  // empty optional from being dereferenced.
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

TEST_F(FieldContent, StatTablesGrowWithEveryLevel) {
  for (const std::string& key : TurretData::DocumentKeys()) {
    auto table = Parse<TurretDataInfoWrapper>(key).wrappedTurretDataInfo;
    ASSERT_GE(table.size(), 16u) << key;
    for (size_t i = 1; i < table.size(); ++i) {
      // The shot time must fall strictly, while damage may stay level from one entry to the next.
      EXPECT_LT(table[i].shootTime, table[i - 1].shootTime) << key << " level " << i;
      EXPECT_GE(table[i].dmg, table[i - 1].dmg) << key << " level " << i;
      EXPECT_GT(table[i].range, 0) << key;
    }
    // Digit addition adds whole numbers: each level must add a different one.
    if (key == "TurretDataAddition") {
      // The cast drops the fraction: 2.1 followed by 2.9 passes the damage check above but fails
      // here, as both would add 2.
      for (size_t i = 1; i < table.size(); ++i) EXPECT_GT(int(table[i].dmg), int(table[i - 1].dmg));
    }
  }
}

// Growth and digit turrets on the first map of each pair tell their levels apart by the level
// colour ramp alone past level 8 (teeth and barrels stop there): a level the ramp does not reach
// would look like the one below it.
TEST_F(FieldContent, EveryRampedTurretLevelHasItsOwnColour) {
  for (const char* key : {"TurretData", "TurretDataAddition", "TurretDataMultiplication"}) {
    const size_t levels = Parse<TurretDataInfoWrapper>(key).wrappedTurretDataInfo.size();
    // Each level is compared with the one directly below, so a colour may come back further up the
    // ramp.
    for (size_t i = 1; i < levels; ++i)
      EXPECT_NE(LevelColor(static_cast<int>(i)), LevelColor(static_cast<int>(i) - 1)) << key << " level " << i;
  }
}

TEST_F(FieldContent, IncrementsCoverEveryUpgrade) {
  auto doc = Parse<DataArray<Increment>>("Increments");
  // Goes through the enum rather than the document, so an upgrade type without an entry is caught.
  for (int i = 0; i < kIncrementTypeCount; ++i) {
    const auto id = ToString(static_cast<IncrementType>(i));
    const Increment* found = nullptr;
    for (auto& inc : doc.data)
      if (inc.id == id) found = &inc;
    ASSERT_NE(found, nullptr) << id;
    EXPECT_FALSE(found->displayName.str().empty()) << id;
    EXPECT_FALSE(found->info.str().empty()) << id;
    EXPECT_EQ(found->bgColor.str().size(), 7u) << id;
    EXPECT_GE(found->levelValues.size(), 10u) << id;
  }
  for (auto& inc : doc.data)
    if (inc.id == "DropSpeed") {
      // Allows a first value from 1.3 to 1.7, which leaves room for tuning.
      EXPECT_NEAR(inc.levelValues.front(), 1.5, 0.2);
      for (double v : inc.levelValues) EXPECT_GT(v, 0);
    }
}

TEST_F(FieldContent, BallDocumentsParse) {
  EXPECT_GT(Parse<IceValues>("IceValues").stunTime, 0);
  EXPECT_GT(Parse<LightningValues>("LightningValues").damage, 0);
  for (const char* key : {"BallShapeChangeValues", "BallMaterialChangeValues"}) {
    // The steps must rise strictly, so two equal neighbours fail as well.
    auto steps = Parse<DataArray<double>>(key).data;
    ASSERT_FALSE(steps.empty()) << key;
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]) << key;
  }
}

TEST_F(FieldContent, MissingStatDocumentGivesOneEntryTableLoggedOnce) {
  auto table = TurretData::LoadTable("NoSuchTurretTable");
  auto again = TurretData::LoadTable("NoSuchTurretTable");
  // The fallback holds one entry instead of none, so level 0 can still be looked up. The log count
  // spans both loads: the second gives the same table without logging again.
  ASSERT_EQ(table.wrappedTurretDataInfo.size(), 1u);
  EXPECT_EQ(again.wrappedTurretDataInfo.size(), 1u);
  EXPECT_EQ(engine::Log::Count("NoSuchTurretTable\" missing or malformed"), 1);
}

}  // namespace
}  // namespace game
