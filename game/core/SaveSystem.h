#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/io/Record.h"
#include "game/core/PlayerData.h"

namespace game {

/// A lock whose waiters can give up after a while (a timed mutex built on a condition
/// variable, which every thread checker understands). Any thread.
class SaveLockType {
 public:
  void lock();
  bool try_lock();
  bool try_lock_for(std::chrono::milliseconds wait);
  void unlock();

 private:
  std::mutex m_;
  std::condition_variable freed_;
  bool held_ = false;
};

/// The game's only way to files under the persistent data folder. Data files go into an
/// in-memory write-behind cache (Base64 of the binary record, or the JSON text), loads are
/// served from it, and the whole cache reaches the disk on a background thread with each save
/// of the player record, all of them in one commit (a journal that the first use of the folder
/// in the next run rolls forward). A file that cannot be decoded is
/// moved aside as "<name>.corrupt-<unix time>" and loads as missing; names that would leave the
/// data folder are refused and logged. Main thread, except where a member says otherwise.
struct SaveSystem {
  static constexpr const char* playerFileName = "/save2.dat";

  /// The persistent data folder without a trailing "/", read once per world.
  static const std::string& persistentDataPath();
  /// persistentDataPath + "/" + (folderName + "/" when not empty) + fileName; with
  /// `createFolderIfNotExists` a named folder is created first.
  static std::string Path(const std::string& folderName, const std::string& fileName, bool createFolderIfNotExists);

  /// Caches the binary record under its path; nothing touches the disk.
  template <class T>
  static void SaveData(const T& data, const std::string& fileName, const std::string& folderName = "");
  /// The record from the cache, else from its file (which is then cached), else none.
  template <class T>
  static std::optional<T> LoadData(const std::string& fileName, const std::string& folderName = "");
  /// Caches the JSON text of the record under fileName + ".json".
  template <class T>
  static void SaveDataJson(const T& data, const std::string& fileName, const std::string& folderName = "");
  template <class T>
  static std::optional<T> LoadDataJson(const std::string& fileName, const std::string& folderName = "");

  /// Removes the JSON data file fileName + ".json" from the cache at once and from the disk with
  /// the next commit (so a kill before it keeps the file and whatever it was replaced by in the
  /// cache together); loads meanwhile find no file. Errors are ignored.
  static void Delete(const std::string& fileName, const std::string& folderName = "");
  /// The same for the binary data file fileName.
  static void DeleteData(const std::string& fileName, const std::string& folderName = "");
  static void DeleteFolder(const std::string& folderName);
  /// Moves a folder to a new name, replacing one that exists; nothing when the old one is missing.
  static void RenameFolder(const std::string& folderName, const std::string& newFolderName);
  /// Whether the folder exists; when not and asked to, creates it (and still answers false).
  static bool FolderExistsWithName(const std::string& folderName, bool createFolderIfNotExists);

  /// Writes the player record, every cached file and the preferences as one unit on a new
  /// background thread, returns at once: after a crash the folder holds the whole previous save or the whole new
  /// one. Files whose bytes did not change since their last commit are on disk already and
  /// are not written again. A save that cannot take the save lock within 1000 ms writes nothing.
  static void SavePlayer(const PlayerData& player);
  /// What a save asked for between frames runs: the game's whole save (set by the game state),
  /// or without one a commit of the cache alone. Empty to clear.
  static void SetSaver(std::function<void()> saver);
  /// Asks for a save at the start of the next frame (at once after a quit); asks made before it
  /// runs, and saves made meanwhile, make it one. The preferences ask this on every Save:
  /// their file is part of the data folder's commit. Main thread.
  static void RequestSave();
  /// Raised on the main thread at the start of SavePlayer: owners of records that change too
  /// often to encode on every change cache them here, so the save carries their last state.
  static engine::Signal<>& BeforeSave();
  /// The player record of "save2.dat", or none (no file, or a file that is not a PlayerData,
  /// which is moved aside). Does not look at the cache.
  static std::optional<PlayerData> LoadPlayer();

  /// Writes every cached entry that changed since its last commit now, on the calling thread
  /// (what a save thread does after the player record). False when some file could not be
  /// written. Any thread.
  static bool FlushCache();
  /// Saves committed to disk in this world (each one the player record and the cache together).
  static int64_t CommittedSaves();
  /// Commits that could not be written (logged; what they held goes with the next one).
  static int64_t FailedSaves();
  /// Temporary files of unfinished writes removed when the data folder was first opened.
  static int64_t StaleFilesRemoved();
  /// Waits until every save thread started so far has ended. Main thread.
  static void WaitForSaves();
  /// The lock the save threads take (exposed so that tools and tests can hold it).
  static SaveLockType& SaveLock();
  /// The cached content under a full path, or none. Any thread.
  static std::optional<std::string> CachedContent(const std::string& path);
  static size_t CacheSize();

 private:
  static bool CheckNames(const std::string& folderName, const std::string& fileName);
  /// Caches `bytes` in Base64 under the record's path, into the storage of the text it replaces.
  static void StoreEncoded(const std::string& folderName, const std::string& fileName, std::string_view bytes);
  /// Caches `text` under folder/fileName + suffix, into the storage of the text it replaces.
  static void StoreText(const std::string& folderName, const std::string& fileName, std::string_view suffix,
                        std::string_view text);
  static bool FileExists(const std::string& path);
  static void RemoveAtNextCommit(const std::string& path);
  static void AttachPreferences();
  static void StartCommit(std::optional<std::string> playerBytes);
  static bool ReadWholeFile(const std::string& path, std::string& out);
  static void SetAside(const std::string& path, const std::string& why);
  static bool IsJsonObject(std::string_view text);
  static std::optional<std::string> DecodeBase64(std::string_view text);
  static std::string EncodeBase64(std::string_view bytes);
  static void Warn(const std::string& text);
};

template <class T>
void SaveSystem::SaveData(const T& data, const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return;
  // Some records are saved on every step: their bytes are made in a buffer kept per thread.
  thread_local std::string bytes;
  engine::NrbfWrite(data, bytes);
  StoreEncoded(folderName, fileName, bytes);
}

template <class T>
std::optional<T> SaveSystem::LoadData(const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return std::nullopt;
  const std::string p = Path(folderName, fileName, false);
  std::string error;
  if (auto cached = CachedContent(p)) {
    T out{};
    auto bytes = DecodeBase64(*cached);
    if (bytes && engine::NrbfRead(*bytes, out, &error)) return out;
    Warn("SaveSystem: the cached " + p + " does not decode as the record asked for: " + error);
    return std::nullopt;
  }
  std::string bytes;
  if (!FileExists(p)) return std::nullopt;
  T out{};
  if (!ReadWholeFile(p, bytes)) {
    Warn("SaveSystem: could not read " + p);
    return std::nullopt;
  }
  if (!engine::NrbfRead(bytes, out, &error)) {
    SetAside(p, error);
    return std::nullopt;
  }
  engine::ReplaceNonFinite(out, "SaveSystem: " + p);
  SaveData(out, fileName, folderName);
  return out;
}

template <class T>
void SaveSystem::SaveDataJson(const T& data, const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return;
  // Some records (the recent incomes, a cell) are saved again and again: their text is made in a
  // buffer kept per thread.
  thread_local std::string text;
  engine::JsonWrite(data, text);
  StoreText(folderName, fileName, ".json", text);
}

template <class T>
std::optional<T> SaveSystem::LoadDataJson(const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return std::nullopt;
  const std::string p = Path(folderName, fileName + ".json", false);
  std::string text;
  const auto cached = CachedContent(p);
  if (cached) {
    text = *cached;
  } else {
    if (!FileExists(p)) return std::nullopt;
    if (!ReadWholeFile(p, text)) {
      Warn("SaveSystem: could not read " + p);
      return std::nullopt;
    }
  }
  if (!IsJsonObject(text)) {
    if (!cached) SetAside(p, "not a JSON object");
    return std::nullopt;
  }
  T out{};
  std::string error;
  // A value of the wrong type keeps its default; the rest of the record is still good.
  if (!engine::JsonRead(text, out, &error)) Warn("SaveSystem: " + p + ": " + error);
  if (!cached) {
    engine::ReplaceNonFinite(out, "SaveSystem: " + p);
    SaveDataJson(out, fileName, folderName);
  }
  return out;
}

}  // namespace game
