#include "engine/io/Record.h"

namespace engine::schema {

std::string WriteJson(const void*, const TypeInfo&) { return {}; }
bool ReadJson(std::string_view, void*, const TypeInfo&, std::string* error) {
  if (error) *error = "JSON records are not readable yet";
  return false;
}

}  // namespace engine::schema
