#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Key-value preferences (int, float and string values) kept in one file in the data folder.
/// Changes stay in memory until Save, which writes the whole store atomically, or, once a sink
/// is set, hands the store's text to the sink, which writes it together with the rest of the
/// application's save (so the two can never be from different moments). A missing file
/// loads empty; a corrupt one loads empty, is moved aside as prefs.corrupt-<time> and logged.
/// Reading a key as another type than it was stored gives the default. Main thread only.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::filesystem::path file);

  // Reads take a view, so a literal key is looked up without building a string.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value) { Set(key, value); }
  void SetFloat(const std::string& key, float value) { Set(key, value); }
  void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  void DeleteKey(const std::string& key) { changed_ |= values_.erase(key) > 0; }
  void DeleteAll() {
    changed_ |= !values_.empty();
    values_.clear();
  }
  /// Writes the store; false (logged) when the file cannot be written. A store unchanged since
  /// its last write, whose file is still there, is not written again. With a sink the text goes
  /// to the sink and Save returns at once; the sink answers for the write.
  bool Save() const;

  /// Receives the whole text of the store's file (`file`) on each Save that changed something.
  /// Main thread; called from inside Save.
  using Sink = std::function<void(const std::filesystem::path& file, std::string_view text)>;
  /// Sends every later Save to `sink` instead of the file (an empty sink writes the file again).
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  const std::filesystem::path& file() const { return file_; }

  // The current engine's store.
  static PreferenceStore& Current();

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(const std::string& key, Value value) {
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = std::move(value);
    changed_ = true;
  }
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  Sink sink_;
  mutable std::string written_;  // the text of the last successful write (or hand-over to the sink)
  mutable bool changed_ = true;  // since the last successful write
};

/// The current engine's preferences, under the names the game code uses.
struct Preferences {
  static int GetInt(std::string_view key, int fallback = 0) { return PreferenceStore::Current().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) {
    return PreferenceStore::Current().GetFloat(key, fallback);
  }
  static std::string GetString(std::string_view key, const std::string& fallback = "") {
    return PreferenceStore::Current().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int v) { PreferenceStore::Current().SetInt(key, v); }
  static void SetFloat(const std::string& key, float v) { PreferenceStore::Current().SetFloat(key, v); }
  static void SetString(const std::string& key, std::string v) {
    PreferenceStore::Current().SetString(key, std::move(v));
  }
  static bool HasKey(std::string_view key) { return PreferenceStore::Current().HasKey(key); }
  static void DeleteKey(const std::string& key) { PreferenceStore::Current().DeleteKey(key); }
  static void DeleteAll() { PreferenceStore::Current().DeleteAll(); }
  static bool Save() { return PreferenceStore::Current().Save(); }
};

}  // namespace engine
