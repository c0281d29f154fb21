// Numbers from outside never reach an integer by an undefined conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Numbers.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class Numbers : public testing::TestWorld {};

// Runs each input through both modes: by default a value out of range gives no number, with Clamp
// it gives the nearest bound.
TEST_F(Numbers, OutOfRangeAndNonFiniteAreRefusedOrClampedAndLogged) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double in;
    // nullopt means that no number is returned. NaN has it in both columns, since it has no
    // nearest bound.
    std::optional<int32_t> refused, clamped;
  } cases[] = {
      {42, 42, 42},
      {-7.9, -7, -7},
      {2147483647.0, 2147483647, 2147483647},
      {2147483648.0, std::nullopt, 2147483647},
      {-2147483648.0, -2147483647 - 1, -2147483647 - 1},
      {-2147483649.0, std::nullopt, -2147483647 - 1},
      {1e20, std::nullopt, 2147483647},
      {inf, std::nullopt, 2147483647},
      {-inf, std::nullopt, -2147483647 - 1},
      {nan, std::nullopt, std::nullopt},
  };
  // Fractions are cut towards zero, so -7.9 gives -7. The rows around the limits check the last
  // value that fits and the first that does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ToInt32(c.in, "t"), c.refused);
    EXPECT_EQ(ToInt32(c.in, "t", OutOfRange::Clamp), c.clamped);
  }
  EXPECT_TRUE(Log::Contains("t: 1e+20 is outside the range of a 32-bit integer; the default is kept"));
  // The largest int64_t is about 9.22e18, so 1e19 is refused while -9.2e18 below still fits.
  EXPECT_EQ(ToInt64(1e19, "t"), std::nullopt);
  EXPECT_EQ(ToInt64(-9.2e18, "t"), static_cast<int64_t>(-9.2e18));
  EXPECT_EQ(ToFloat(1e300, "t"), std::nullopt);
  EXPECT_EQ(ToFloat(-1e300, "t", OutOfRange::Clamp), -std::numeric_limits<float>::max());
}

TEST_F(Numbers, JsonAndTextNumbers) {
  using nlohmann::json;
  EXPECT_EQ(JsonToInt32(json::parse("12"), "t"), 12);
  EXPECT_EQ(JsonToInt32(json::parse("3.0"), "t"), 3);
  EXPECT_EQ(JsonToInt32(json::parse("1e20"), "t"), std::nullopt);
  // This is 2 to the power 32; a plain narrowing would turn it into 0.
  EXPECT_EQ(JsonToInt32(json::parse("4294967296"), "t"), std::nullopt);
  // The largest unsigned 64-bit value would become -1 if read as signed, so it must clamp to the
  // upper bound.
  EXPECT_EQ(JsonToInt32(json::parse("18446744073709551615"), "t", OutOfRange::Clamp), 2147483647);
  // A JSON string is not taken as a number, but TextToInt32 below does accept quotes around one.
  EXPECT_EQ(JsonToInt32(json::parse("\"7\""), "t"), std::nullopt);
  EXPECT_EQ(TextToInt32("7", "t"), 7);
  EXPECT_EQ(TextToInt32("\"8\"", "t"), 8);
  EXPECT_EQ(TextToInt32("1e20", "t"), std::nullopt);
  EXPECT_EQ(TextToInt32("seven", "t"), std::nullopt);
}

}  // namespace
}  // namespace engine
