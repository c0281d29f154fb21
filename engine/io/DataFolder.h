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
/// One file of a commit: where it goes inside the commit's root, and its bytes.
struct CommitFile {
  std::filesystem::path target;
  std::string_view bytes;
};
/// Replaces every file of `files` and removes every file of `removals` (paths inside `root`) as
/// one unit: after a crash or a kill at any instant, once RecoverCommits has run, `root` holds
/// all of the old files or all of the new ones (and none of the removed ones). Temporary files
/// are written and flushed, a commit journal naming them and the removals is put in place (the
/// commit point), then each is renamed over its target, the removals go and the journal last.
/// False (and every old file untouched) when a file cannot be written. A removal of a file that
/// is not there is no error. Several commits on one root must not overlap (callers serialise
/// them). Any thread.
bool CommitFiles(const std::filesystem::path& root, const std::vector<CommitFile>& files,
                 const std::vector<std::filesystem::path>& removals = {});
/// What a commit journal left in `root` promises: the files it renames into place and the ones
/// it removes (paths relative to `root`). False when there is no journal or it does not parse.
struct PendingCommit {
  std::vector<std::string> writes;
  std::vector<std::string> removals;
};
bool ReadPendingCommit(const std::filesystem::path& root, PendingCommit& out, std::string* error = nullptr);
/// Finishes the commit a killed process left behind in `root` (its journal is rolled forward)
/// and removes the temporary files that unfinished writes of other processes left under it.
/// Call before anything under `root` is read. Returns how many stale temporary files went.
int RecoverCommits(const std::filesystem::path& root);
/// The name of the commit journal inside a commit's root.
inline constexpr const char* kCommitJournal = "commit.journal";

/// The whole file, or false when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& out);
/// Moves a file that cannot be decoded aside as `<name>.corrupt-<unix time>`; returns the new path.
std::filesystem::path MoveAside(const std::filesystem::path& path, long long unixTime);

}  // namespace engine
