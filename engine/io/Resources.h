#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// One text resource compiled into the binary (see the build's resource embedding step).
struct EmbeddedResource {
  std::string_view name;  // path under content/ without its extension
  std::string_view text;
};

/// Adds a null-terminated table of embedded resources at static initialisation.
struct EmbeddedRegistrar {
  explicit EmbeddedRegistrar(const EmbeddedResource* table);
};

/// Text resources by name ("TurretData", "ZandorSDK/Settings"). A file in the override folder
/// (the name plus ".json", ".txt" or nothing) wins over the embedded copy. Main thread only.
class Resources {
 public:
  explicit Resources(std::filesystem::path overrideFolder = {});
  /// The text of `name`, or nullopt ("none") when there is no such resource or the name is unsafe.
  std::optional<std::string> LoadText(std::string_view name) const;
  bool Exists(std::string_view name) const { return LoadText(name).has_value(); }

  /// The current engine's resources.
  static std::optional<std::string> Load(std::string_view name);

 private:
  std::filesystem::path override_;
};

}  // namespace engine
