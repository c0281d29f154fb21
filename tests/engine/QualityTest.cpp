/*
 * Pins down how device memory picks a quality tier and which effects a tier switches on, reading
 * the effects back through a World built with that much memory.
 */
#include <gtest/gtest.h>

#include "engine/core/Quality.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(Quality, TierFollowsTheDevicesMemory) {
  struct Case {
    int mb;
    QualityTier tier;
  };
  // Each border is tested from both sides: 6499 is still Low and 6500 already Medium, 8499 still
  // Medium and 8500 already High.
  const Case cases[] = {{2048, QualityTier::Low},    {6499, QualityTier::Low},  {6500, QualityTier::Medium},
                        {8499, QualityTier::Medium}, {8500, QualityTier::High}, {32768, QualityTier::High},
                        {0, QualityTier::High}};  // a device that tells nothing is not held back
  for (const Case& c : cases) EXPECT_EQ(Quality::ForMemory(c.mb), c.tier) << c.mb;
}

TEST(Quality, EachTierGivesUpItsEffects) {
  struct Case {
    int mb;
    bool shadows, smooth;
  };
  for (const Case& c : {Case{4000, false, false}, Case{7000, false, true}, Case{16000, true, true}}) {
    EngineDef def;
    def.deviceMemoryMB = c.mb;
    engine::testing::World world(def);
    EXPECT_EQ(Quality::memoryMB(), c.mb);
    EXPECT_EQ(Quality::shadows(), c.shadows) << c.mb;
    EXPECT_EQ(Quality::antiAliasing(), c.smooth) << c.mb;
  }
}

}  // namespace
