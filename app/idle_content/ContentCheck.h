#pragma once
// The content checker: every document of the game's content folder against the record that
// reads it and the limits the game relies on (prices and times positive and finite, weight lists
// with weight, tables long enough). The running game uses it to refuse an overriding document
// in favour of its built-in one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The first fault of the document `name` (a resource name such as "TurretData" or
/// "ZandorSDK/Settings"), or none when the game may use it. A name without a rule only has to
/// be a JSON object. Any thread.
std::optional<std::string> CheckDocument(std::string_view name, std::string_view text);

/// One finding of a folder check.
struct Finding {
  std::string file;   // relative to the folder
  std::string fault;  // empty when the file passed
};
/// Checks every document in `folder` (recursively, "*.json"); the names follow the files'
/// paths without ".json". Files the game does not read are checked as JSON only.
std::vector<Finding> CheckFolder(const std::string& folder);

/// The resource names the checker has a rule for.
std::vector<std::string> KnownDocuments();

}  // namespace content
