#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Where the game keeps its files, and the safe ways to write them.
struct DataFolder {
  /// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, else ./<app>-data.
  static std::filesystem::path Default(const std::string& app);
  /// Creates the folder (and parents) when missing; logs when it cannot.
  static bool Ensure(const std::filesystem::path& dir);
  /// The current engine's data folder.
  static const std::filesystem::path& Path();
};

/// True when `name` may become one component of a path inside the data folder: not empty, no
/// '/' or '\\', not "." or "..", no NUL. Callers log and refuse anything else.
bool IsSafeName(std::string_view name);
/// True when every '/'-separated component of `relative` is a safe name.
bool IsSafeRelativePath(std::string_view relative);

/// Writes `bytes` to `path` so that a reader sees either the old file or the new one: a
/// temporary file beside it is written, flushed to disk and renamed over it. False (and the
/// old file untouched) when any step fails. Any thread.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
/// Writes several files with the guarantee of WriteFileAtomic for each, but with one flush to
/// disk for all of them: every temporary file is written, flushed together, and only then
/// renamed over its target. Returns the targets that could not be written (their old files
/// untouched). Any thread.
std::vector<std::filesystem::path> WriteFilesAtomic(
    const std::vector<std::pair<std::filesystem::path, std::string_view>>& files);
/// The whole file, or false when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& out);
/// Moves a file that cannot be decoded aside as `<name>.corrupt-<unix time>`; returns the new path.
std::filesystem::path MoveAside(const std::filesystem::path& path, long long unixTime);

}  // namespace engine
