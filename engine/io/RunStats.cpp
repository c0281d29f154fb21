/*
 * Keeps an ordered list of names paired with callbacks and turns it into one JSON object on
 * request. Registering stores only a callback, so each value is read when ToJson runs, not when it
 * was registered. Write passes the text from ToJson to an atomic file write. The functions share
 * one function-local static list, without a lock.
 */
#include "engine/io/RunStats.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/DataFolder.h"
#include "engine/io/RunFigures.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<RunStats::Value()>>>& Providers() {
  static std::vector<std::pair<std::string, std::function<RunStats::Value()>>> p;
  return p;
}
StaticReset reset([] { Providers().clear(); });
}  // namespace

void RunStats::Register(const std::string& name, std::function<Value()> provider) {
  for (auto& [n, p] : Providers()) {
    if (n == name) {
      p = std::move(provider);
      return;
    }
  }
  Providers().emplace_back(name, std::move(provider));
}

void RunStats::Register(const RunFigure& figure) {
  // The callback holds this pointer, so the figure must outlive its registration. A count loses
  // its fraction: 2.9 is written as 2.
  const RunFigure* f = &figure;
  Register(figure.name(), [f] {
    const double v = RunFigures::Get(*f);
    return f->kind() == RunFigure::Kind::Count ? Value(static_cast<int64_t>(v)) : Value(v);
  });
}

void RunStats::Unregister(const std::string& name) {
  std::erase_if(Providers(), [&](const auto& e) { return e.first == name; });
}

std::string RunStats::ToJson() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (auto& entry : Providers()) {
    // A named variable, not a structured binding: lambdas may not capture bindings before C++20's
    // later fixes, and clang 14 refuses them.
    const std::string& name = entry.first;
    const Value v = entry.second();
    std::visit(
        [&, name = name](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, double>) {
            // JSON has no NaN or infinity; such a value becomes null and the figure keeps its key.
            j[name] = std::isfinite(x) ? nlohmann::ordered_json(x) : nlohmann::ordered_json(nullptr);
          } else {
            j[name] = x;
          }
        },
        v);
  }
  return j.dump();
}

bool RunStats::Write(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error code overload a failed creation does not throw; the result rests on the write
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!WriteFileAtomic(path, ToJson() + "\n")) {
    Log::Error("Stats file '{}' could not be written", path.string());
    return false;
  }
  return true;
}

}  // namespace engine
