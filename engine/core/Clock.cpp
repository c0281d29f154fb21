/*
 * Supplies wall-clock time through the current engine's clock and splits an instant into UTC
 * calendar fields.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {

int64_t SystemClock::UnixMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime::Civil DateTime::ToCivil() const {
  int64_t secs = ToUnixSeconds();
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: second -1 becomes day -1,
  // 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t doe = days - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Years here begin on 1 March, which puts the leap day last. For 1970-01-01 the shifted day
  // 719468 gives era 4, yoe 369 and doy 306, hence mp 10, day 1, month 1 and year 369 + 1600 + 1.
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60)};
}

int32_t Clock::UnixSeconds() { return static_cast<int32_t>(UnixMicros() / 1'000'000); }
int64_t Clock::UnixMicros() { return Engine::Current().clock().UnixMicros(); }
DateTime Clock::UtcNow() { return DateTime::FromUnixMicros(UnixMicros()); }

}  // namespace engine
