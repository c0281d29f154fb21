#pragma once
#include <string>

namespace Zandor {

/// Number texts as the platform services' own runtime writes them, so reported values read the
/// same whichever SDK sent them. Any thread.
struct NumberText {
  /// Round-trip text of a double with 17 significant digits: an upper-case exponent of at least
  /// two digits ("1.0000000000000001E-05", "1E+100"), "NaN", "Infinity", "-Infinity".
  static std::string G17(double value);
  /// At least four digits with leading zeros after the sign: 7 -> "0007", -7 -> "-0007".
  static std::string D4(int value);
};

}  // namespace Zandor
