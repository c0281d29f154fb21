/*
 * Finds a text by name, first as a file in the override folder, then in a table built into the
 * program. Registrars fill that table; LoadText puts an override through the process-wide check,
 * if one is installed, and keeps the verdict with the text it judged. A refused override gives way
 * to the built-in copy.
 */
#include "engine/io/Resources.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace engine {
namespace {
// Built on first use, so registrars in other source files can add to it during static
// initialisation, whatever order they run in.
std::map<std::string, std::string_view, std::less<>>& Embedded() {
  static std::map<std::string, std::string_view, std::less<>> table;
  return table;
}
Resources::ContentCheck& Check() {
  static Resources::ContentCheck check;
  return check;
}
}  // namespace

EmbeddedRegistrar::EmbeddedRegistrar(const EmbeddedResource* table) {
  for (; !table->name.empty(); ++table) Embedded()[std::string(table->name)] = table->text;
}

Resources::Resources(std::filesystem::path overrideFolder) : override_(std::move(overrideFolder)) {
  if (!override_.empty() && !std::filesystem::is_directory(override_))
    Log::Warning("content override folder {} does not exist; using the built-in content", override_.string());
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
  if (!IsSafeRelativePath(name)) {
    Log::Warning("resource name '{}' is not a safe relative name; none", name);
    return std::nullopt;
  }
  if (!override_.empty()) {
    for (const char* ext : {".json", ".txt", ""}) {
      auto path = override_ / (std::string(name) + ext);
      std::string text;
      if (!std::filesystem::is_regular_file(path) || !ReadFile(path, text)) continue;
      if (!Check()) return text;
      auto it = verdicts_.find(name);
      // The whole text is compared, so an edited file is judged again while an unchanged one is
      // not.
      if (it == verdicts_.end() || it->second.text != text) {
        const auto fault = Check()(name, text);
        if (fault) Log::Error("content: {} is refused ({}); the built-in \"{}\" is used", path.string(), *fault, name);
        it = verdicts_.insert_or_assign(std::string(name), Verdict{text, fault.has_value()}).first;
      }
      if (!it->second.refused) return text;
      // A refused .json ends the search: a .txt of the same name is not tried.
      break;
    }
  }
  auto& table = Embedded();
  if (auto it = table.find(name); it != table.end()) return std::string(it->second);
  return std::nullopt;
}

int Resources::refusedCount() const {
  int n = 0;
  for (const auto& [name, verdict] : verdicts_) n += verdict.refused ? 1 : 0;
  return n;
}

void Resources::SetContentCheck(ContentCheck check) { Check() = std::move(check); }

std::optional<std::string> Resources::Load(std::string_view name) {
  return Engine::Current().resources().LoadText(name);
}

}  // namespace engine
