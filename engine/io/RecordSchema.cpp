/*
 * Spells a schema type as the .NET name that the codecs need, alone or with its library.
 * QualifiedName joins the two halves: NetTypeName gives the type, and IsSystemType picks which
 * library name follows the comma.
 */
#include "engine/io/RecordSchema.h"

namespace engine::schema {

std::string NetTypeName(const TypeInfo& type) {
  switch (type.kind) {
    case Kind::Bool: return "System.Boolean";
    case Kind::Int32: return "System.Int32";
    case Kind::Int64: return "System.Int64";
    case Kind::Float: return "System.Single";
    case Kind::Double: return "System.Double";
    case Kind::String: return "System.String";
    // Recurses on the element, so an array of Int32 arrays becomes "System.Int32[][]".
    case Kind::Array: return NetTypeName(type.element()) + "[]";
    case Kind::Enum:
    case Kind::Record:
    case Kind::List: return type.netName();
  }
  return {};
}

bool IsSystemType(const TypeInfo& type) {
  switch (type.kind) {
    case Kind::Enum:
    case Kind::Record: return false;
    case Kind::Array: return IsSystemType(type.element());
    default: return true;
  }
}

std::string QualifiedName(const TypeInfo& type) {
  return NetTypeName(type) + ", " + std::string(IsSystemType(type) ? kNrbfSystemLibraryName : kNrbfLibraryName);
}

}  // namespace engine::schema
