#include "engine/io/PreferenceStore.h"

#include "engine/io/Numbers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace engine {

// On disk: {"int": {...}, "float": {...}, "string": {...}}, so each value keeps its type.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string text;
  if (!std::filesystem::exists(file_) || !ReadFile(file_, text)) return;
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    const nlohmann::json& ints = j.at("int");
    const nlohmann::json& floats = j.at("float");
    const nlohmann::json& strings = j.at("string");
    // A hand-edited number past the range of its type is left out, never converted blindly.
    for (auto it = ints.begin(); it != ints.end(); ++it)
      if (auto v = JsonToInt32(*it, "preferences: " + it.key())) values_[it.key()] = *v;
    for (auto it = floats.begin(); it != floats.end(); ++it)
      if (!it->is_number()) throw std::runtime_error("'" + it.key() + "' is not a number");
      else if (auto v = ToFloat(it->get<double>(), "preferences: " + it.key())) values_[it.key()] = *v;
    for (auto it = strings.begin(); it != strings.end(); ++it) values_[it.key()] = it->get<std::string>();
    // The file holds the store as it is: a save before any change has nothing to write (and
    // must not write this text over a newer file that another save put there meanwhile).
    changed_ = false;
  } catch (const std::exception& e) {
    values_.clear();
    auto aside = MoveAside(file_, Engine::Current().clock().UnixMicros() / 1'000'000);
    Log::Error("preferences file {} is corrupt ({}); starting empty, the old file is kept as {}", file_.string(),
               e.what(), aside.filename().string());
  }
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                : fallback;
}

bool PreferenceStore::Save() const {
  // Many saves during play change nothing (the periodic one, a flag set again): each write waits
  // for the disk, and even building the text to compare is work on the frame.
  std::error_code ec;
  if (!changed_ && (sink_ || std::filesystem::exists(file_, ec))) return true;
  nlohmann::json j = {
      {"int", nlohmann::json::object()}, {"float", nlohmann::json::object()}, {"string", nlohmann::json::object()}};
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) j["int"][k] = *i;
    if (auto* f = std::get_if<float>(&v)) j["float"][k] = *f;
    if (auto* s = std::get_if<std::string>(&v)) j["string"][k] = *s;
  }
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text == written_ && (sink_ || std::filesystem::exists(file_, ec))) {
    changed_ = false;
    return true;
  }
  if (sink_) {
    sink_(file_, text);
    written_ = std::move(text);
    changed_ = false;
    return true;
  }
  if (!WriteFileAtomic(file_, text)) {
    Log::Error("preferences could not be written to {}", file_.string());
    return false;
  }
  written_ = std::move(text);
  changed_ = false;
  return true;
}

PreferenceStore& PreferenceStore::Current() { return Engine::Current().prefs(); }

}  // namespace engine
