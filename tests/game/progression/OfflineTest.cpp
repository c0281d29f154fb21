#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/offers/OfflineManager.h"

namespace game {
namespace {

OfflineData Data() {
  OfflineData d;
  d.minuteIncomePerMinutesSpentOff = 1;
  d.minimumMinutesSpent = 10;
  d.maximumMinutesSpent = 110;
  return d;
}

// 10 per second is 600 a minute; an upgrade of 1 pays the base itself.
TEST(OfflineOffer, MinutesAwayAreCountedCappedAndTapered) {
  struct Case {
    int minutes;
    double reward;  // 0: no offer
    const char* why;
  };
  // The rate falls from 1 at the minimum to 0.5 at the cap. For 60 minutes, (60 - 10) / (110 - 10)
  // is 0.5 of the way, so the rate is 1 - 0.5 * 0.5 = 0.75 and 36000 becomes 27000.
  const Case cases[] = {
      {9, 0, "one below the minimum"},
      {10, 6000, "exactly the minimum pays in full"},
      {60, 36000 * 0.75, "half way to the cap pays three quarters"},
      {110, 66000 * 0.5, "the cap pays half"},
      {100000, 66000 * 0.5, "far beyond counts as the cap, at half rate"},
      {-30, 0, "a clock set back"},
      {2'000'000'000, 0, "a stamp that is garbage"},
  };
  for (const Case& c : cases) {
    auto offer = OfflineManager::ComputeOffer(c.minutes, Data(), 10, 1);
    if (c.reward == 0) {
      EXPECT_FALSE(offer) << c.why;
      continue;
    }
    ASSERT_TRUE(offer) << c.why;
    EXPECT_NEAR(offer->reward, c.reward, 1e-6) << c.why;
    EXPECT_NEAR(offer->noThanks, offer->reward / 3, 1e-9) << c.why;
  }
}

TEST(OfflineOffer, TheHundredFloorAndTheTwoTexts) {
  OfflineData d = Data();
  d.minimumMinutesSpent = 1;
  d.maximumMinutesSpent = 1000;
  // One minute at the minimum earns a base of 100; the upgrade scales it short of or to 100.
  const double ips = 100.0 / 60.0;
  EXPECT_FALSE(OfflineManager::ComputeOffer(1, d, ips, 0.999)) << "99.9 offers nothing";
  auto at = OfflineManager::ComputeOffer(1, d, ips, 1);
  ASSERT_TRUE(at) << "100 offers";
  EXPECT_NEAR(at->reward, 100, 1e-9);
  EXPECT_EQ(at->extraInfo, "GET $100");
  EXPECT_EQ(at->noThanksText, "Get only $33");
  // The offer shows whole amounts up to 9999; the part paid without an advert is shortened
  // from 1000 on.
  auto big = OfflineManager::ComputeOffer(10, Data(), 10, 1);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->extraInfo, "GET $6000");
  EXPECT_EQ(big->noThanksText, "Get only $2K");
  for (double ips : {0.0, std::nan(""), -5.0}) EXPECT_FALSE(OfflineManager::ComputeOffer(60, d, ips, 1)) << ips;
  d.minuteIncomePerMinutesSpentOff = 0;
  EXPECT_FALSE(OfflineManager::ComputeOffer(60, d, 10, 1)) << "a zero divisor";
  d = Data();
  d.maximumMinutesSpent = d.minimumMinutesSpent;
  EXPECT_FALSE(OfflineManager::ComputeOffer(60, d, 10, 1)) << "an empty range offers nothing";
}

}  // namespace
}  // namespace game
