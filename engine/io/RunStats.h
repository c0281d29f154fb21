#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace engine {

class RunFigure;

/// Named figures of a run, gathered when the run's summary is written (the executable's
/// `--stats` file). Any layer adds its own figures by registering a provider; providers are
/// asked in registration order. Every new Engine starts with none. Main thread only.
struct RunStats {
  using Value = std::variant<int64_t, double, bool, std::string>;
  /// Adds (or replaces, keeping its place) the provider of figure `name`.
  static void Register(const std::string& name, std::function<Value()> provider);
  /// Adds the provider of a figure of RunFigures, under the figure's own name.
  static void Register(const RunFigure& figure);
  static void Unregister(const std::string& name);
  /// One compact JSON object of every figure.
  static std::string ToJson();
  /// Writes ToJson atomically to `path`; false (logged) when that fails.
  static bool Write(const std::filesystem::path& path);
};

}  // namespace engine
