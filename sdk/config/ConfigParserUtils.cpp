/*
 * Reads single values out of a map whose values are themselves JSON text. ToMap produces such a
 * map, and the readers parse an entry again on each request through Value, then turn anything
 * unusable into their neutral answer.
 */
#include "sdk/config/ConfigParserUtils.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace Zandor {
namespace {
using nlohmann::json;
// A JSON null comes back as a present value holding null, so callers that treat it as missing
// check for it themselves.
std::optional<json> Value(const ConfigMap& map, const std::string& key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  json j = json::parse(it->second, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}
std::string Text(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
}  // namespace

ConfigMap ConfigParserUtils::ToMap(const std::string& objectJson) {
  ConfigMap out;
  json j = json::parse(objectJson, nullptr, false);
  if (!j.is_object()) return out;
  // dump() keeps the quotes of strings, which Value needs to parse the entry again.
  for (auto& [k, v] : j.items()) out[k] = v.dump();
  return out;
}

float ConfigParserUtils::ParseFloat(const ConfigMap& map, const std::string& key) {
  auto v = Value(map, key);
  if (!v || v->is_null()) return 0.0f;
  // Lets the number 1.5 and the string "1.5" read alike.
  std::string s = Text(*v);
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  // The whole text must be used up, trailing spaces aside: "1.5 " gives 1.5, "1.5x" gives 0.
  return end && *end == '\0' && end != s.c_str() ? f : 0.0f;
}

std::optional<std::string> ConfigParserUtils::ParseString(const ConfigMap& map, const std::string& key) {
  auto v = Value(map, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

int ConfigParserUtils::ParseEnum(const ConfigMap& map, const std::string& key, const std::vector<std::string>& names) {
  auto v = Value(map, key);
  if (!v || v->is_null()) return 0;
  const std::string s = Text(*v);
  // Numbers are compared as text, not used as an index: 2 with names {"1", "2"} gives 1. An
  // unknown name is indistinguishable from the first.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == s) return static_cast<int>(i);
  return 0;
}

std::vector<std::string> ConfigParserUtils::ListElements(const ConfigMap& map, const std::string& key) {
  std::vector<std::string> out;
  auto v = Value(map, key);
  if (!v || !v->is_array()) return out;
  // String elements keep their quotes, so a converter receives JSON text.
  for (auto& e : *v) out.push_back(e.dump());
  return out;
}

}  // namespace Zandor
