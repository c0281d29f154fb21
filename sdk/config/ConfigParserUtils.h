#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zandor {

/// A JSON object read as a map from key to the JSON text of its value.
using ConfigMap = std::map<std::string, std::string>;

/// Readers of the map-based segment constructor. None of them fails: a missing or unusable
/// value gives the documented neutral answer.
struct ConfigParserUtils {
  /// The members of a JSON object text as a ConfigMap; empty when it is not an object.
  static ConfigMap ToMap(const std::string& objectJson);
  /// The value's text as a float (invariant culture, any number style); 0 when missing or unparsable.
  static float ParseFloat(const ConfigMap& map, const std::string& key);
  /// The value when it is a string, else none.
  static std::optional<std::string> ParseString(const ConfigMap& map, const std::string& key);
  /// The index in `names` equal to the value's text, else 0.
  static int ParseEnum(const ConfigMap& map, const std::string& key, const std::vector<std::string>& names);
  /// The value's elements (as JSON texts) converted one by one when it is a list, else empty.
  template <class T>
  static std::vector<T> ParseList(const ConfigMap& map, const std::string& key,
                                  const std::function<T(const std::string&)>& convert) {
    std::vector<T> out;
    for (auto& e : ListElements(map, key)) out.push_back(convert(e));
    return out;
  }
  static std::vector<std::string> ListElements(const ConfigMap& map, const std::string& key);
};

}  // namespace Zandor
