#pragma once
#include <filesystem>
#include <functional>
#include <map>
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
/// (the name plus ".json", ".txt" or nothing) wins over the embedded copy, unless the content
/// check refuses it: the embedded copy is then used, and the refusal logged once. Main thread only.
class Resources {
 public:
  /// The first fault of a document (its name and text), or none when it may be used.
  using ContentCheck = std::function<std::optional<std::string>(std::string_view name, std::string_view text)>;
  /// Installs the check every overriding document passes (one per process; the content
  /// checker installs itself when it is linked in).
  static void SetContentCheck(ContentCheck check);

  explicit Resources(std::filesystem::path overrideFolder = {});
  /// The text of `name`, or nullopt ("none") when there is no such resource or the name is unsafe.
  std::optional<std::string> LoadText(std::string_view name) const;
  bool Exists(std::string_view name) const { return LoadText(name).has_value(); }

  /// How many overriding documents the content check has refused so far.
  int refusedCount() const;

  /// The current engine's resources.
  static std::optional<std::string> Load(std::string_view name);

 private:
  std::filesystem::path override_;
  // The verdict on each overriding text, so a document read every frame is checked and
  // reported once.
  struct Verdict {
    std::string text;
    bool refused = false;
  };
  mutable std::map<std::string, Verdict, std::less<>> verdicts_;
};

}  // namespace engine
