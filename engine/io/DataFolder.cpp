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

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  std::ostringstream tmpName;
  tmpName << path.string() << ".tmp-" << ::getpid() << "-" << std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000
          << "-" << counter++;
  const std::string tmp = tmpName.str();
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
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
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
