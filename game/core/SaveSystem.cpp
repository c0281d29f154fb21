#include "game/core/SaveSystem.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/io/RunStats.h"
#include "game/core/Base64.h"

namespace game {
namespace fs = std::filesystem;

namespace {

struct SaveThread {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

struct State {
  std::optional<std::string> persistentDataPath;
  // The cache is shared with the save threads: the main thread's writes and a save thread's
  // copy both take cacheMutex, so a copy never sees an entry half replaced.
  std::mutex cacheMutex;
  std::unordered_map<std::string, std::string> cache;
  // What each file last reached the disk with (its cache content and its size there), and the
  // player record's bytes: a commit writes only what differs from these. Under cacheMutex.
  struct Committed {
    std::string content;
    uintmax_t size = 0;
  };
  std::unordered_map<std::string, Committed> committed;
  std::optional<Committed> committedPlayer;
  // Files deleted since the last commit: they leave the disk with the next one, together with
  // the records that replace them (a migrated layout, say). Under cacheMutex.
  std::unordered_set<std::string> removals;
  SaveLockType saveMutex;
  std::vector<SaveThread> threads;  // main thread only
  std::atomic<int64_t> commits{0};
  std::atomic<int64_t> failedCommits{0};
  // Saves are numbered as they are asked for; the save threads may take the lock in any order,
  // and one that finds a later save already on disk has nothing newer to write.
  uint64_t issuedSaves = 0;      // main thread only
  uint64_t newestCommitted = 0;  // under saveMutex
  // A preferences save asks for a whole save within a frame; several asks make one save.
  std::function<void()> saver;     // main thread only
  bool saveRequested = false;      // main thread only
  bool savingPreferences = false;  // main thread only
  int64_t staleRemoved = 0;        // main thread only

  ~State() { JoinAll(); }
  void JoinAll() {
    for (auto& t : threads)
      if (t.thread.joinable()) t.thread.join();
    threads.clear();
  }
  void JoinFinished() {
    std::erase_if(threads, [](SaveThread& t) {
      if (!t.done->load()) return false;
      t.thread.join();
      return true;
    });
  }
};

State& S() {
  static State state;
  return state;
}

// A new world starts with an empty cache on its own data folder, after the previous world's
// saves have reached the disk.
engine::StaticReset resetSaveSystem([] {
  auto& s = S();
  s.JoinAll();
  std::lock_guard lock(s.cacheMutex);
  s.cache.clear();
  s.committed.clear();
  s.committedPlayer.reset();
  s.removals.clear();
  s.saver = nullptr;
  s.saveRequested = false;
  s.savingPreferences = false;
  s.persistentDataPath.reset();
  s.commits = 0;
  s.failedCommits = 0;
  s.issuedSaves = 0;
  s.newestCommitted = 0;
  s.staleRemoved = 0;
});

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Turns one cached entry into the bytes of its file, creating its folder. Any thread; reports
// nothing itself.
bool PrepareFile(const std::string& path, const std::string& data, std::string& bytes, std::string& error,
                 std::unordered_set<std::string>& folders) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path() && folders.insert(target.parent_path().string()).second &&
      !fs::is_directory(target.parent_path())) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot create the folder of " + path + ": " + ec.message();
      return false;
    }
  }
  if (EndsWith(path, ".json")) {
    bytes = data;
    return true;
  }
  auto decoded = Base64Decode(data);
  if (!decoded) {
    error = "the cached content of " + path + " is not Base64";
    return false;
  }
  bytes = std::move(*decoded);
  return true;
}

// Whether the file still holds what the last commit wrote there (nothing else writes these
// files, but one that was removed or replaced behind our back is written again).
bool OnDiskAsCommitted(const std::string& path, uintmax_t size) {
  std::error_code ec;
  return fs::file_size(path, ec) == size && !ec;
}

// Writes every cached entry (SaveCache), and the player record when one is given, as one
// commit: a consistent copy of the cache, then one atomic unit across all the files, so a
// kill at any instant leaves the whole previous save or the whole new one. Files whose bytes
// did not change since they were last committed are already on disk and are left out; a save
// that changed nothing writes nothing. The caller holds the save lock.
bool CommitSave(const std::string& root, const std::string* playerBytes, std::vector<std::string>& errors) {
  std::vector<std::pair<std::string, std::string>> copy;
  std::vector<std::pair<std::string, uintmax_t>> unchanged;
  std::optional<State::Committed> lastPlayer;
  std::vector<fs::path> removals;
  {
    std::lock_guard lock(S().cacheMutex);
    removals.assign(S().removals.begin(), S().removals.end());
    for (auto& [path, data] : S().cache) {
      auto it = S().committed.find(path);
      if (it != S().committed.end() && it->second.content == data) {
        unchanged.emplace_back(path, it->second.size);
      } else {
        copy.emplace_back(path, data);
      }
    }
    lastPlayer = S().committedPlayer;
  }
  // Checked outside the cache lock: the main thread stores into the cache meanwhile.
  for (auto& [path, size] : unchanged)
    if (!OnDiskAsCommitted(path, size)) {
      std::lock_guard lock(S().cacheMutex);
      auto it = S().cache.find(path);
      if (it != S().cache.end()) copy.emplace_back(path, it->second);
    }
  std::vector<std::string> contents;
  contents.reserve(copy.size());
  std::vector<engine::CommitFile> batch;
  batch.reserve(copy.size() + 1);
  std::vector<std::pair<std::string, State::Committed>> written;
  written.reserve(copy.size());
  const std::string playerPath = root + SaveSystem::playerFileName;
  const bool writePlayer = playerBytes && !(lastPlayer && lastPlayer->content == *playerBytes &&
                                            OnDiskAsCommitted(playerPath, lastPlayer->size));
  if (writePlayer) batch.push_back({playerPath, *playerBytes});
  std::unordered_set<std::string> folders;  // looked at once per flush
  for (auto& [path, data] : copy) {
    std::string bytes, error;
    // An entry that can never be written (its folder is blocked) must not hold back the rest.
    if (!PrepareFile(path, data, bytes, error, folders)) {
      errors.push_back(std::move(error));
      continue;
    }
    written.push_back({path, {std::move(data), bytes.size()}});
    contents.push_back(std::move(bytes));
    batch.push_back({path, contents.back()});
  }
  if ((!batch.empty() || !removals.empty()) && !engine::CommitFiles(root, batch, removals)) {
    // Old or new bytes may be on disk now: whatever was in this batch is written again next time
    // (the removals stay pending).
    std::lock_guard lock(S().cacheMutex);
    for (auto& [path, entry] : written) S().committed.erase(path);
    if (writePlayer) S().committedPlayer.reset();
    ++S().failedCommits;
    errors.push_back("cannot write the save in " + root + "; it is tried again with the next save");
    return false;
  }
  {
    std::lock_guard lock(S().cacheMutex);
    for (const auto& r : removals) S().removals.erase(r.string());
    for (auto& [path, entry] : written) S().committed[path] = std::move(entry);
    if (writePlayer) S().committedPlayer = State::Committed{*playerBytes, playerBytes->size()};
  }
  ++S().commits;
  return errors.empty();
}

void SavePlayerThreadSafe(uint64_t number, const std::string* playerBytes, const std::string& root,
                          const std::shared_ptr<engine::Dispatcher>& mainThread) {
  std::unique_lock lock(S().saveMutex, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(1000))) return;  // the next save writes everything again
  // An older player record must never land over a newer one.
  if (number <= S().newestCommitted) return;
  std::vector<std::string> errors;
  const int64_t before = S().commits.load();
  CommitSave(root, playerBytes, errors);
  if (S().commits.load() != before) S().newestCommitted = number;
  lock.unlock();
  if (!errors.empty() && mainThread) {
    mainThread->Post([errors] {
      for (auto& e : errors) engine::Log::Error("SaveSystem: " + e + "; the old file is kept");
    });
  }
}

bool UnderRoot(const fs::path& file, const std::string& root) {
  const std::string rel = file.lexically_relative(root).generic_string();
  return !rel.empty() && engine::IsSafeRelativePath(rel);
}

// Folder moves change files behind the cache's back: the next commit writes every entry again.
void ForgetCommitted() {
  std::lock_guard lock(S().cacheMutex);
  S().committed.clear();
}

}  // namespace

void SaveSystem::AttachPreferences() {
  auto& store = engine::PreferenceStore::Current();
  const std::string& root = *S().persistentDataPath;
  // A store kept elsewhere cannot join the data folder's commits; it keeps writing its own file.
  if (!UnderRoot(store.file(), root)) return;
  store.SetSink([](const fs::path& file, std::string_view text) {
    {
      std::lock_guard lock(S().cacheMutex);
      const std::string path = file.string();
      if (auto it = S().cache.find(path); it != S().cache.end()) it->second.assign(text);
      else S().cache.emplace(path, text);
    }
    if (!S().savingPreferences) RequestSave();
  });
}

void SaveSystem::SetSaver(std::function<void()> saver) { S().saver = std::move(saver); }

void SaveSystem::RequestSave() {
  auto& s = S();
  if (s.saveRequested) return;
  s.saveRequested = true;
  auto run = [] {
    auto& s = S();
    if (!s.saveRequested) return;  // a save since the ask carried everything
    s.saveRequested = false;
    if (s.saver) {
      s.saver();
    } else {
      BeforeSave().Raise();
      StartCommit(std::nullopt);
    }
  };
  // No frame comes after a quit: the save starts now.
  if (engine::Engine::Current().quitRequested()) run();
  else engine::MainThread::Post(run);
}

const std::string& SaveSystem::persistentDataPath() {
  auto& s = S();
  if (!s.persistentDataPath) {
    std::string p = engine::Application::persistentDataPath();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    s.persistentDataPath = p;
    // Before anything is read: a save a killed run left half done is finished, and the
    // temporary files of writes that never completed go.
    s.staleRemoved += engine::RecoverCommits(p);
    AttachPreferences();
  }
  return *s.persistentDataPath;
}

std::string SaveSystem::Path(const std::string& folderName, const std::string& fileName, bool createFolderIfNotExists) {
  std::string p = persistentDataPath() + "/";
  if (!folderName.empty()) {
    if (createFolderIfNotExists) engine::DataFolder::Ensure(p + folderName);
    p += folderName + "/";
  }
  return p + fileName;
}

bool SaveSystem::CheckNames(const std::string& folderName, const std::string& fileName) {
  if ((folderName.empty() || engine::IsSafeName(folderName)) && engine::IsSafeName(fileName)) return true;
  engine::Log::Error("SaveSystem: refused the file '{}' in folder '{}': names must stay inside the data folder",
                     fileName, folderName);
  return false;
}

void SaveSystem::StoreEncoded(const std::string& folderName, const std::string& fileName, std::string_view bytes) {
  thread_local std::string text;
  Base64Encode(bytes, text);
  StoreText(folderName, fileName, "", text);
}

void SaveSystem::StoreText(const std::string& folderName, const std::string& fileName, std::string_view suffix,
                           std::string_view text) {
  // The path is made in a buffer kept per thread and the text is copied into the cached one's
  // storage, so that saving a record again allocates nothing.
  thread_local std::string path;
  path.assign(persistentDataPath()).append("/");
  if (!folderName.empty()) path.append(folderName).append("/");
  path.append(fileName).append(suffix);
  std::lock_guard lock(S().cacheMutex);
  if (auto it = S().cache.find(path); it != S().cache.end()) it->second.assign(text);
  else S().cache.emplace(path, text);
  if (!S().removals.empty()) S().removals.erase(path);
}

std::optional<std::string> SaveSystem::CachedContent(const std::string& path) {
  std::lock_guard lock(S().cacheMutex);
  auto it = S().cache.find(path);
  if (it == S().cache.end()) return std::nullopt;
  return it->second;
}

size_t SaveSystem::CacheSize() {
  std::lock_guard lock(S().cacheMutex);
  return S().cache.size();
}

bool SaveSystem::FileExists(const std::string& path) {
  {
    std::lock_guard lock(S().cacheMutex);
    if (S().removals.count(path)) return false;  // deleted; the disk follows at the next commit
  }
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool SaveSystem::ReadWholeFile(const std::string& path, std::string& out) { return engine::ReadFile(path, out); }

void SaveSystem::SetAside(const std::string& path, const std::string& why) {
  auto aside = engine::MoveAside(path, engine::Clock::UnixSeconds());
  engine::Log::Error("SaveSystem: {} cannot be decoded ({}); moved aside as {} and loaded as missing", path, why,
                     aside.filename().string());
}

bool SaveSystem::IsJsonObject(std::string_view text) { return nlohmann::json::parse(text, nullptr, false).is_object(); }

std::optional<std::string> SaveSystem::DecodeBase64(std::string_view text) { return Base64Decode(text); }
std::string SaveSystem::EncodeBase64(std::string_view bytes) { return Base64Encode(bytes); }
void SaveSystem::Warn(const std::string& text) { engine::Log::Warning(text); }

void SaveSystem::Delete(const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return;
  const std::string p = Path(folderName, fileName + ".json", false);
  RemoveAtNextCommit(p);
}

void SaveSystem::DeleteData(const std::string& fileName, const std::string& folderName) {
  if (!CheckNames(folderName, fileName)) return;
  const std::string p = Path(folderName, fileName, false);
  RemoveAtNextCommit(p);
}

void SaveSystem::RemoveAtNextCommit(const std::string& path) {
  std::lock_guard lock(S().cacheMutex);
  S().cache.erase(path);
  S().committed.erase(path);
  S().removals.insert(path);
}

void SaveSystem::DeleteFolder(const std::string& folderName) {
  if (!CheckNames("", folderName)) return;
  const fs::path p = persistentDataPath() + "/" + folderName;
  ForgetCommitted();
  std::error_code ec;
  if (fs::is_directory(p, ec)) fs::remove_all(p, ec);
  if (ec) engine::Log::Error("SaveSystem: cannot delete the folder {}: {}", p.string(), ec.message());
}

void SaveSystem::RenameFolder(const std::string& folderName, const std::string& newFolderName) {
  if (!CheckNames("", folderName) || !CheckNames("", newFolderName)) return;
  const fs::path from = persistentDataPath() + "/" + folderName;
  const fs::path to = persistentDataPath() + "/" + newFolderName;
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  ForgetCommitted();
  if (fs::exists(to, ec)) DeleteFolder(newFolderName);
  fs::rename(from, to, ec);
  if (ec) engine::Log::Error("SaveSystem: cannot rename {} to {}: {}", from.string(), to.string(), ec.message());
}

bool SaveSystem::FolderExistsWithName(const std::string& folderName, bool createFolderIfNotExists) {
  if (!CheckNames("", folderName)) return false;
  const fs::path p = persistentDataPath() + "/" + folderName;
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  if (createFolderIfNotExists) engine::DataFolder::Ensure(p);
  return false;
}

engine::Signal<>& SaveSystem::BeforeSave() {
  static engine::Signal<> signal;
  return signal;
}

void SaveSystem::SavePlayer(const PlayerData& player) {
  BeforeSave().Raise();
  auto& s = S();
  (void)persistentDataPath();
  // The preferences of this very moment go into the same commit as the records.
  s.savingPreferences = true;
  engine::PreferenceStore::Current().Save();
  s.savingPreferences = false;
  s.saveRequested = false;
  StartCommit(engine::NrbfWrite(player));
}

void SaveSystem::StartCommit(std::optional<std::string> playerBytes) {
  auto& s = S();
  s.JoinFinished();
#ifdef __EMSCRIPTEN__
  // The browser build has no threads. The files live in memory there, so writing them now costs
  // little, and the slow part (the browser's storage) runs in the background (BrowserStorage);
  // written at once, a save made while the page is being hidden or closed is not lost.
  SavePlayerThreadSafe(++s.issuedSaves, playerBytes ? &*playerBytes : nullptr, persistentDataPath(),
                       engine::MainThread::Get());
  return;
#endif
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Encoded by the caller: the save thread then touches nothing but its own strings and the
  // files, so a save started while the process ends (the game is destroyed on quit) still
  // completes after the encoder's tables are gone.
  std::thread t([number = ++s.issuedSaves, bytes = std::move(playerBytes), root = persistentDataPath(),
                 main = engine::MainThread::Get(), done] {
    SavePlayerThreadSafe(number, bytes ? &*bytes : nullptr, root, main);
    done->store(true);
  });
  s.threads.push_back({std::move(t), std::move(done)});
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
  const std::string p = persistentDataPath() + playerFileName;
  if (!FileExists(p)) return std::nullopt;
  std::string bytes;
  if (!ReadWholeFile(p, bytes)) {
    engine::Log::Error("SaveSystem: could not read {}", p);
    return std::nullopt;
  }
  PlayerData player;
  std::string error;
  if (!engine::NrbfRead(bytes, player, &error)) {
    // Kept aside rather than overwritten by the first-run record the next save writes.
    SetAside(p, error);
    return std::nullopt;
  }
  engine::ReplaceNonFinite(player, "SaveSystem: " + p);
  return player;
}

bool SaveSystem::FlushCache() {
  std::vector<std::string> errors;
  const std::string root = persistentDataPath();
  std::lock_guard lock(S().saveMutex);  // commits on one folder never overlap
  return CommitSave(root, nullptr, errors);
}

int64_t SaveSystem::CommittedSaves() { return S().commits.load(); }
int64_t SaveSystem::FailedSaves() { return S().failedCommits.load(); }
int64_t SaveSystem::StaleFilesRemoved() { return S().staleRemoved; }

void SaveSystem::WaitForSaves() { S().JoinAll(); }

SaveLockType& SaveSystem::SaveLock() { return S().saveMutex; }

void SaveLockType::lock() {
  std::unique_lock lock(m_);
  freed_.wait(lock, [this] { return !held_; });
  held_ = true;
}

bool SaveLockType::try_lock() {
  std::lock_guard lock(m_);
  if (held_) return false;
  held_ = true;
  return true;
}

bool SaveLockType::try_lock_for(std::chrono::milliseconds wait) {
  std::unique_lock lock(m_);
  if (!freed_.wait_for(lock, wait, [this] { return !held_; })) return false;
  held_ = true;
  return true;
}

void SaveLockType::unlock() {
  {
    std::lock_guard lock(m_);
    held_ = false;
  }
  freed_.notify_one();
}

}  // namespace game
