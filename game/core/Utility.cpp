#include "game/core/Utility.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

// Rounds a non-negative value to `decimals` digits half away from zero, deciding on the value's
// 15 significant decimal digits as the money display always has: 1.05 shows as 1.1 although its
// nearest double lies just below.
std::string RoundDecimal(double v, int decimals, bool keepZeroInteger) {
  // The digits "%.14e" prints, in half of printf's time: every hit reformats the coins.
  char buf[40];
  *fmt::format_to_n(buf, sizeof buf - 1, "{:.14e}", v).out = '\0';
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exp = std::atoi(std::strchr(buf, 'e') + 1);
  // digits[0] is the 10^exp digit; keep those down to 10^-decimals. A leading guard digit takes
  // the carry of a rounding such as 9.96 -> 10.0.
  const int keep = exp + 1 + decimals;
  const int have = static_cast<int>(digits.size());
  std::string kept(1, '0');
  if (keep > 0) {
    kept.append(digits, 0, static_cast<size_t>(std::min(keep, have)));
    if (keep > have) kept.append(static_cast<size_t>(keep - have), '0');
  }
  if (keep >= 0 && keep < have && digits[static_cast<size_t>(keep)] >= '5') {
    size_t i = kept.size() - 1;
    for (; kept[i] == '9'; --i) kept[i] = '0';
    ++kept[i];
  }
  // kept holds the rounded value times 10^decimals; give it a digit in front of the point.
  if (static_cast<int>(kept.size()) <= decimals)
    kept = std::string(static_cast<size_t>(decimals) + 1 - kept.size(), '0') + kept;
  const size_t point = kept.size() - static_cast<size_t>(decimals);
  std::string out;
  const size_t first = kept.find_first_not_of('0');
  if (first < point) out.append(kept, first, point - first);
  else if (keepZeroInteger) out.push_back('0');
  const size_t last = kept.find_last_not_of('0');  // trailing zero decimals are not shown
  if (last != std::string::npos && last >= point) {
    out.push_back('.');
    out.append(kept, point, last + 1 - point);
  }
  return out;
}

// A format of one forced integer digit, an optional decimal and a suffix, after dividing by
// 1000 `groups` times.
std::string Scaled(double num, int groups, const char* suffix) {
  double v = std::fabs(num) / std::pow(10.0, 3 * groups);
  std::string text = RoundDecimal(v, 1, true);
  bool negative = num < 0 && text.find_first_not_of("0.") != std::string::npos;
  std::string out = negative ? "-" : "";
  out.append(text).append(suffix);
  return out;
}

}  // namespace

std::string Utility::FormatBigNumbers(double num, bool showUpTo10k) {
  if (std::isnan(num)) return "NaN";
  if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
  struct Tier {
    double above;
    int groups;
    const char* suffix;
  };
  static constexpr Tier kTiers[] = {
      {1e18, 6, "S"}, {999999999999999.0, 5, "Q"}, {999999999999.0, 4, "T"}, {999999999.0, 3, "B"}, {999999.0, 2, "M"},
  };
  for (const Tier& t : kTiers)
    if (num > t.above || num < -t.above) return Scaled(num, t.groups, t.suffix);
  const double limit = showUpTo10k ? 9999.0 : 999.0;
  if (num > limit || num < -limit) return Scaled(num, 1, "K");
  if (num < 0.1) return "0";
  return RoundDecimal(num, 0, false);
}

engine::Routine Utility::InvokeRepeatingUnscaled(std::function<void()> callBack, float startAfter, float repeat) {
  float startTimer = 0.0f;
  float repeatTimer = 0.0f;
  while (startTimer < startAfter) {
    const float dt = engine::Time::unscaledDeltaTime();
    if (dt < 1.0f) startTimer += dt;
    co_await engine::NextFrame{};
  }
  callBack();
  for (;;) {
    if (repeatTimer < repeat) {
      const float dt = engine::Time::unscaledDeltaTime();
      if (dt < 1.0f) repeatTimer += dt;
    } else {
      repeatTimer = 0.0f;
      callBack();
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine Utility::Delay(float time, std::function<void()> callback) {
  float timer = 0.0f;
  while (timer < time) {
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (callback) callback();
}

bool Utility::IsPointerOverUIObject() { return engine::EventSystem::IsPointerOverUI(); }

engine::Vec3 Utility::RandomVector(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
  const float x = engine::Random::Range(minX, maxX);
  const float y = engine::Random::Range(minY, maxY);
  const float z = engine::Random::Range(minZ, maxZ);
  return {x, y, z};
}

}  // namespace game
