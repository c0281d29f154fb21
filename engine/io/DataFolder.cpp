#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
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

std::filesystem::path DataFolder::Default(const std::string& app) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::path(app + "-data");
}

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
  return name.find("..") == std::string_view::npos;
}

bool IsSafeRelativePath(std::string_view relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    if (!IsSafeName(relative.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

namespace {
std::string TempNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::ostringstream tmpName;
  tmpName << path.string() << ".tmp-" << ::getpid() << "-" << std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000
          << "-" << counter++;
  return tmpName.str();
}

// Writes `bytes` to a new file `tmp`, flushed to disk when `sync` (a batch syncs once for all).
bool WriteTemp(const std::string& tmp, std::string_view bytes, bool sync) {
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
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
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Flushes the written temporary files to disk. On Linux one sync of their file system costs
// about what one fsync does, where a flush per file costs one disk round trip each.
bool SyncAll(const std::vector<std::pair<std::string, const std::filesystem::path*>>& written) {
#ifdef __linux__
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

std::vector<std::filesystem::path> WriteFilesAtomic(
    const std::vector<std::pair<std::filesystem::path, std::string_view>>& files) {
  std::vector<std::filesystem::path> failed;
  std::vector<std::pair<std::string, const std::filesystem::path*>> written;
  written.reserve(files.size());
  for (const auto& [path, bytes] : files) {
    std::string tmp = TempNameFor(path);
    if (WriteTemp(tmp, bytes, false)) {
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
  if (failed.size() < files.size()) BrowserStorage::Flush();
#endif
  return failed;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = std::move(ss).str();
  return !in.bad();
}

std::filesystem::path MoveAside(const std::filesystem::path& path, long long unixTime) {
  auto aside = path;
  aside += ".corrupt-" + std::to_string(unixTime);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) Log::Error("could not move {} aside: {}", path.string(), ec.message());
  return aside;
}

}  // namespace engine
