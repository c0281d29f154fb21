#pragma once
#include <string>

namespace engine {

/// The data folder of WebAssembly builds: a folder of the in-memory file system backed by the
/// browser's persistent storage (IndexedDB). Mount loads what an earlier visit stored; every
/// atomic write (WriteFileAtomic, WriteFilesAtomic) asks for a flush, and the page flushes again
/// when it is hidden or closed, so a closed tab loses nothing. Flushes run in the background
/// (the browser's storage answers asynchronously) and never overlap: a flush asked for while one
/// runs follows it. Only one tab owns the storage: a second tab of the game plays on without
/// saving, and says so. When the storage is unavailable or full (private browsing, quota) the
/// game goes on and the page shows why play is not saved; what was stored stays as it was.
/// Main thread only.
class BrowserStorage {
 public:
  using ReadyFn = void (*)();
  /// Mounts the storage at `folder` and loads it; calls `ready` once it is usable (or known to
  /// be unavailable). Call once, before the engine starts.
  static void Mount(const std::string& folder, ReadyFn ready);
  /// Asks for a flush of every change to the browser's storage.
  static void Flush();
  /// Asks the browser once to keep the storage even when it runs short of space (call when the
  /// player has made progress worth keeping); a refusal is logged and said on the page through
  /// Module.onStorageNote. Does nothing in a tab that does not own the storage, or when the
  /// browser already keeps it.
  static void KeepSaves();
  /// Whether the storage lasts: "" (not asked), "asking", "granted", "refused" or
  /// "unsupported" (the browser has no way to ask).
  static std::string lasting();
  /// True when saves reach the browser's storage (mounted, owned by this tab, no error so far).
  static bool saving();
  /// Flushes finished without an error since the start.
  static int flushes();
  /// The reason saves do not reach the storage, or empty.
  static std::string problem();
};

}  // namespace engine
