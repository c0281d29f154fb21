/*
 * Finds the data folder and replaces files in it so that a crash leaves old or new content, not a
 * mixture. Each write goes to a temporary file beside its target, is synced, and is then renamed
 * over it. WriteFileAtomic and WriteFilesAtomic treat every file on its own, while CommitFiles
 * makes a group of writes and removals take effect together through a journal that RollForward
 * carries out. RecoverCommits finishes a journal left by an interrupted run and then sweeps up
 * leftover temporary files, which it recognises by the process id in their names.
 */
#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/io/BrowserStorage.h"
#endif

namespace engine {

// An empty variable counts as unset. For app "x" and HOME "/home/u" the result is
// "/home/u/.local/share/x"; with neither variable set it is "x-data", relative to the working
// directory.
std::filesystem::path DataFolder::Default(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::path(app + "-data");
}

// A folder that already exists is a success.
bool DataFolder::Ensure(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("data folder {} cannot be created: {}", dir.string(), ec.message());
    return false;
  }
  return true;
}

const std::filesystem::path& DataFolder::Path() { return Engine::Current().dataFolder(); }

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  // Refuses ".." anywhere in the name, so "a..b" fails as well.
  return name.find("..") == std::string_view::npos;
}

// Checks each part between slashes with IsSafeName. A leading, trailing or doubled slash yields an
// empty part and is refused, which also rules out absolute paths.
bool IsSafeRelativePath(std::string_view relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    // For the last part `slash` is npos; npos - start is still at least the remaining length, and
    // substr clamps it.
    if (!IsSafeName(relative.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

namespace {
// The name extends the target's own path, so the later rename stays within one directory. The
// counter separates calls within the process, and the process id must directly follow ".tmp-"
// because TempFileOwner reads it there.
std::string TempNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::ostringstream tmpName;
  tmpName << path.string() << ".tmp-" << ::getpid() << "-"
          << std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000 << "-" << counter++;
  return tmpName.str();
}

// Writes `bytes` to a new file `tmp`, flushed to disk when `sync` (a batch syncs once for all).
bool WriteTemp(const std::string& tmp, std::string_view bytes, bool sync) {
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  // write may accept fewer bytes than asked or be interrupted by a signal, so the loop continues
  // from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && (!sync || ::fsync(fd) == 0);
  // close comes first in the expression so that the descriptor is released even after a failed
  // write; an error from close fails the write too.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Flushes the written temporary files to disk. On Linux one sync of their file system costs
// about what one fsync does, where a flush per file costs one disk round trip each.
bool SyncAll(const std::vector<std::pair<std::string, const std::filesystem::path*>>& written) {
#ifdef __linux__
  // front() needs a non-empty list, which WriteFilesAtomic checks before calling.
  int fd = ::open(written.front().first.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
#else
  for (const auto& entry : written) {
    int fd = ::open(entry.first.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return false;
  }
  return true;
#endif
}
}  // namespace

// The data is synced before the rename swaps it in as one step. On failure the target keeps its
// old content and the temporary file is removed.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  const std::string tmp = TempNameFor(path);
  bool ok = WriteTemp(tmp, bytes, true);
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
#ifdef __EMSCRIPTEN__
  if (ok) BrowserStorage::Flush();
#endif
  return ok;
}

// Not all-or-nothing: one file can fail while the others are replaced. Returns the targets that
// failed, so an empty result means full success.
std::vector<std::filesystem::path> WriteFilesAtomic(
    const std::vector<std::pair<std::filesystem::path, std::string_view>>& files) {
  std::vector<std::filesystem::path> failed;
  std::vector<std::pair<std::string, const std::filesystem::path*>> written;
  written.reserve(files.size());
  for (const auto& [path, bytes] : files) {
    std::string tmp = TempNameFor(path);
    if (WriteTemp(tmp, bytes, false)) {
      // Keeps a pointer into `files`, which is valid for the length of this call.
      written.emplace_back(std::move(tmp), &path);
    } else {
      ::unlink(tmp.c_str());
      failed.push_back(path);
    }
  }
  // No rename before the data is on disk: a crash then leaves each target old or new.
  if (!written.empty() && !SyncAll(written)) {
    for (auto& [tmp, path] : written) {
      ::unlink(tmp.c_str());
      failed.push_back(*path);
    }
    return failed;
  }
  for (auto& [tmp, path] : written) {
    if (::rename(tmp.c_str(), path->c_str()) != 0) {
      ::unlink(tmp.c_str());
      failed.push_back(*path);
    }
  }
#ifdef __EMSCRIPTEN__
  // Flushes if at least one file was replaced: 1 failure out of 3 flushes, 3 out of 3 does not,
  // nor does an empty batch.
  if (failed.size() < files.size()) BrowserStorage::Flush();
#endif
  return failed;
}

namespace {
namespace fs = std::filesystem;
// Version 1 journals (writes only) may still lie in a folder a killed older build left behind.
constexpr const char* kJournalHeaderV1 = "zandor-commit 1 ";
constexpr const char* kJournalHeader = "zandor-commit 2 ";
constexpr const char* kRemovalPrefix = "remove ";

// Syncing a directory makes renames inside it durable; syncing a file covers its content.
bool SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// On Linux one syncfs covers the whole file system holding `root`, so the list is not needed;
// elsewhere each file is synced, then the root directory.
bool SyncTree(const fs::path& root, const std::vector<std::string>& files) {
#ifdef __linux__
  (void)files;
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
#else
  for (const auto& f : files) {
    int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return false;
  }
  return SyncDirectory(root);
#endif
}

struct Journal {
  std::string suffix;                 // what each temporary file adds to its target's name
  std::vector<std::string> targets;   // relative to the root
  std::vector<std::string> removals;  // relative to the root
};

// Suffix ".tmp-42-c0", target "a" and removal "b" give the lines "zandor-commit 2 .tmp-42-c0",
// "a", "remove b" and "end". ParseJournal must be kept in step with this.
std::string JournalText(const Journal& j) {
  std::string text = kJournalHeader + j.suffix + "\n";
  for (const auto& t : j.targets) text += t + "\n";
  for (const auto& r : j.removals) text += kRemovalPrefix + r + "\n";
  return text + "end\n";
}

// A journal is only ever renamed into place whole, so one that does not parse was not
// written by us; it is refused rather than followed.
bool ParseJournal(const std::string& text, Journal& out) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  const bool v2 = line.rfind(kJournalHeader, 0) == 0;
  if (!v2 && line.rfind(kJournalHeaderV1, 0) != 0) return false;
  // Both headers have the same length, so one cut serves either version.
  out.suffix = line.substr(std::string_view(kJournalHeader).size());
  // RollForward appends the suffix to target paths, so it must not contain a slash that would lead
  // elsewhere.
  if (out.suffix.rfind(".tmp-", 0) != 0 || !IsSafeName(out.suffix)) return false;
  const std::string_view removal(kRemovalPrefix);
  while (std::getline(in, line)) {
    if (line == "end") return true;
    // In a version 1 journal a line starting with "remove " is an ordinary target.
    if (v2 && line.rfind(removal, 0) == 0) {
      if (!IsSafeRelativePath(std::string_view(line).substr(removal.size()))) return false;
      out.removals.push_back(line.substr(removal.size()));
      continue;
    }
    if (!IsSafeRelativePath(line)) return false;
    out.targets.push_back(line);
  }
  // Without the closing "end" line the list may be cut short, so it is refused.
  return false;
}

// Renames every temporary file the journal names over its target; those already renamed are
// gone and skipped. The journal goes last, once the renames are on disk.
bool RollForward(const fs::path& root) {
  const fs::path journalPath = root / kCommitJournal;
  std::error_code ec;
  // No journal means nothing is pending, which counts as success.
  if (!fs::exists(journalPath, ec)) return true;
  std::string text;
  Journal j;
  if (!ReadFile(journalPath, text) || !ParseJournal(text, j)) {
    Log::Error("data folder: the commit journal {} is unreadable; it is removed and the last whole save kept",
               journalPath.string());
    fs::remove(journalPath, ec);
    return false;
  }
  bool ok = true;
  for (const auto& t : j.targets) {
    const fs::path target = root / t;
    fs::path tmp = target;
    tmp += j.suffix;
    if (!fs::exists(tmp, ec)) continue;
    if (::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
  }
  for (const auto& r : j.removals) {
    const fs::path target = root / r;
    // A file that is already gone is fine: an earlier, interrupted pass may have removed it.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) ok = false;
  }
  if (!ok) {
    Log::Error("data folder: the save in {} could not be finished; it is tried again at the next start", root.string());
    // The journal stays in place so that a later call can carry on with what is left.
    return false;
  }
  SyncTree(root, {});
  fs::remove(journalPath, ec);
  return true;
}

// "<name>.tmp-<pid>-..." -> pid, or -1 when the name is not one of our temporary files.
long TempFileOwner(const std::string& name) {
  // "save.tmp-42-c0" gives 42; "save.tmp-x" has no digits and "save.tmp-42" no dash after them, so
  // both give -1.
  const size_t at = name.rfind(".tmp-");
  if (at == std::string::npos) return -1;
  const char* p = name.c_str() + at + 5;
  char* end = nullptr;
  const long pid = std::strtol(p, &end, 10);
  return end != p && *end == '-' ? pid : -1;
}
}  // namespace

// Until the journal is renamed into place, a failure removes the temporary files and leaves every
// target as it was. After that point false means the save is still pending in the journal, not
// undone. The targets' directories must already exist, since nothing here creates them.
bool CommitFiles(const std::filesystem::path& root, const std::vector<CommitFile>& files,
                 const std::vector<std::filesystem::path>& removals) {
  static std::atomic<unsigned> commits{0};
  // An earlier commit must be finished first, because the new journal would replace the old one
  // and its remaining steps would be lost.
  if (!RollForward(root)) return false;
  Journal j;
  j.suffix = ".tmp-" + std::to_string(::getpid()) + "-c" + std::to_string(commits++);
  std::vector<std::string> written;
  written.reserve(files.size() + 1);
  auto abandon = [&] {
    for (const auto& tmp : written) ::unlink(tmp.c_str());
    return false;
  };
  for (const auto& f : files) {
    // The comparison is purely textual. A path outside the root comes out as "../x" and is
    // refused; a newline is refused because the journal holds one path per line.
    const std::string rel = f.target.lexically_relative(root).generic_string();
    if (!IsSafeRelativePath(rel) || rel.find('\n') != std::string::npos) {
      Log::Error("data folder: {} is not inside {}; the save is abandoned", f.target.string(), root.string());
      return abandon();
    }
    std::string tmp = f.target.string() + j.suffix;
    // Listed before the write so that abandon also removes a partly written file.
    written.push_back(tmp);
    if (!WriteTemp(tmp, f.bytes, false)) return abandon();
    j.targets.push_back(rel);
  }
  for (const auto& r : removals) {
    const std::string rel = r.lexically_relative(root).generic_string();
    if (!IsSafeRelativePath(rel) || rel.find('\n') != std::string::npos) {
      Log::Error("data folder: {} is not inside {}; the save is abandoned", r.string(), root.string());
      return abandon();
    }
    j.removals.push_back(rel);
  }
  const fs::path journal = root / kCommitJournal;
  const std::string journalTmp = journal.string() + j.suffix;
  written.push_back(journalTmp);
  if (!WriteTemp(journalTmp, JournalText(j), false) || !SyncTree(root, written)) return abandon();
  // The commit point: from here on a restart finishes this save instead of keeping the last.
  if (::rename(journalTmp.c_str(), journal.c_str()) != 0) return abandon();
  // Makes the journal's name durable before any target changes; otherwise a crash could leave some
  // files replaced and no journal to finish the rest.
  SyncDirectory(root);
  const bool ok = RollForward(root);
#ifdef __EMSCRIPTEN__
  if (ok) BrowserStorage::Flush();
#endif
  return ok;
}

// Only reads the journal and carries out nothing. The paths are relative to `root`, and `out` is
// left untouched on failure.
bool ReadPendingCommit(const std::filesystem::path& root, PendingCommit& out, std::string* error) {
  std::string text;
  Journal j;
  if (!ReadFile(root / kCommitJournal, text)) {
    if (error) *error = "no journal";
    return false;
  }
  if (!ParseJournal(text, j)) {
    if (error) *error = "the journal does not parse";
    return false;
  }
  out.writes = std::move(j.targets);
  out.removals = std::move(j.removals);
  return true;
}

int RecoverCommits(const std::filesystem::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return 0;
  // Runs before the sweep, which would otherwise delete temporary files that the journal still has
  // to rename.
  RollForward(root);
  int removed = 0;
  const long self = ::getpid();
  // Collected first and deleted afterwards, so the tree does not change under the iterator.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const long owner = TempFileOwner(it->path().filename().string());
    // Our own process may be writing one right now (the preferences, a device file).
    if (owner >= 0 && owner != self) stale.push_back(it->path());
  }
  for (const auto& p : stale)
    if (fs::remove(p, ec)) ++removed;
  if (removed > 0) Log::Info("data folder: removed {} unfinished temporary files in {}", removed, root.string());
  return removed;
}

// An empty file is a success with empty `out`. After a read error `out` may hold part of the
// content.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = std::move(ss).str();
  return !in.bad();
}

// Keeps the file under a new name in the same directory: "a" at time 1000 becomes
// "a.corrupt-1000".
std::filesystem::path MoveAside(const std::filesystem::path& path, long long unixTime) {
  auto aside = path;
  aside += ".corrupt-" + std::to_string(unixTime);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) Log::Error("could not move {} aside: {}", path.string(), ec.message());
  return aside;
}

}  // namespace engine
