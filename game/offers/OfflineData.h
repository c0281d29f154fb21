#pragma once
#include <cstdint>

#include "engine/io/Record.h"

namespace game {

/// Tuning of the money offered for time away ("OfflineData"). The game reads the first three;
/// the others travel in the document for the tools.
struct OfflineData {
  /// How many minutes away count as one minute of income.
  int32_t minuteIncomePerMinutesSpentOff = 1;
  /// The fewest whole minutes away that earn anything.
  int32_t minimumMinutesSpent = 5;
  /// The cap on the minutes that count; a stay this long or longer pays half per minute.
  int32_t maximumMinutesSpent = 480;
  float rewardedMultiplier = 3;
  float minimumOfflineMoney = 100;
  float maximumOfflineMoney = 0;
  int32_t minimumHoursSpent = 0;
  int32_t maximumHoursSpent = 8;

  /// The document of "OfflineData", or the defaults (logged) when it is missing or unreadable.
  static OfflineData Load();
};
NRBF_RECORD(OfflineData, "OfflineData", minuteIncomePerMinutesSpentOff, minimumMinutesSpent, maximumMinutesSpent,
            rewardedMultiplier, minimumOfflineMoney, maximumOfflineMoney, minimumHoursSpent, maximumHoursSpent);

}  // namespace game
