#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Decodes any MS-NRBF stream without knowing its classes and returns it as JSON text, for
/// people to read: class instances as {"$type": name, member: value, ...} in written order,
/// enums as their integer, List<T> as {"$type", "items", "capacity", "version"}, arrays as
/// arrays, an instance met again as {"$ref": "<path of its first occurrence>"}, non-finite
/// numbers as "NaN", "Infinity", "-Infinity" (a NaN other than .NET's as "NaN(0x<bits>)").
/// `indent` < 0 gives compact text. Returns "" and sets `error` when the bytes do not decode.
/// Never throws. Any thread.
std::string NrbfToJson(std::string_view bytes, std::string* error = nullptr, int indent = 2);

}  // namespace engine
