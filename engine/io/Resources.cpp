#include "engine/io/Resources.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace engine {
namespace {
std::map<std::string, std::string_view, std::less<>>& Embedded() {
  static std::map<std::string, std::string_view, std::less<>> table;
  return table;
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
      if (std::filesystem::is_regular_file(path) && ReadFile(path, text)) return text;
    }
  }
  auto& table = Embedded();
  if (auto it = table.find(name); it != table.end()) return std::string(it->second);
  return std::nullopt;
}

std::optional<std::string> Resources::Load(std::string_view name) { return Engine::Current().resources().LoadText(name); }

}  // namespace engine
