#include "engine/io/Record.h"

namespace engine::schema {

std::string WriteNrbf(const void*, const TypeInfo&) { return {}; }
bool ReadNrbf(std::string_view, void*, const TypeInfo&, std::string* error) {
  if (error) *error = "binary records are not readable yet";
  return false;
}

}  // namespace engine::schema
