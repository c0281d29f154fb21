#pragma once
// Names the codecs derive from the record schema (internal to engine/io).
#include <string>

#include "engine/io/Record.h"

namespace engine::schema {

/// The .NET type name without assembly: "System.Int32", "Vec2D", "Vec2D[]", "System.Collections.Generic.List`1[[...]]".
std::string NetTypeName(const TypeInfo& type);
/// True for types that live in the system library (primitives, string, List and arrays of them).
bool IsSystemType(const TypeInfo& type);

}  // namespace engine::schema
