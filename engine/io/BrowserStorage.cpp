#include "engine/io/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

BrowserStorage::ReadyFn gReady = nullptr;
int gFlushes = 0;

}  // namespace
}  // namespace engine

extern "C" {
// Called by the page once the storage is loaded; `problem` is empty when saves will reach it.
EMSCRIPTEN_KEEPALIVE void zandor_storage_ready(const char* problem) {
  if (*problem) engine::Log::Warning("Storage: {}", problem);
  else engine::Log::Info("Storage: the data folder is kept in the browser");
  if (auto ready = engine::gReady) {
    // Cleared before the call, so the callback runs once and may itself set a new one through
    // Mount.
    engine::gReady = nullptr;
    ready();
  }
}
EMSCRIPTEN_KEEPALIVE void zandor_storage_flushed(const char* problem) {
  if (*problem) engine::Log::Error("Storage: {}; play goes on but is not saved", problem);
  else ++engine::gFlushes;
}
}

namespace engine {
namespace {

// Module.zs: mounted, owner (this tab holds the save lock), running, again (a flush waits),
// problem (why saves do not reach the storage). The page's `onStorageProblem` shows the problem.
// clang-format off
EM_JS(void, zs_mount, (const char* folderPtr), {
  const folder = UTF8ToString(folderPtr);
  const z = Module.zs = {mounted: false, owner: false, running: false, again: false, problem: "", lasting: ""};
  const report = (fn, text) => {
    const bytes = lengthBytesUTF8(text) + 1, ptr = _malloc(bytes);
    stringToUTF8(text, ptr, bytes);
    fn(ptr);
    _free(ptr);
  };
  const setProblem = (text) => {
    z.problem = text;
    if (Module.onStorageProblem) Module.onStorageProblem(text);
  };
  z.report = report;
  z.setProblem = setProblem;
  const start = () => {
    try {
      FS.mkdir(folder);
    } catch (e) {}
    try {
      if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      setProblem("this browser keeps no storage for the game (" + e.message + "): progress is not saved");
      report(Module._zandor_storage_ready, z.problem);
      return;
    }
    FS.syncfs(true, (err) => {
      if (err) {
        setProblem("the browser storage cannot be read (" + (err.message || err) + "): progress is not saved");
      } else {
        z.mounted = true;
        if (!z.owner) setProblem("the game is open in another tab: progress made here is not saved");
        // Granted on an earlier visit: nothing to ask for again.
        const st = navigator.storage;
        if (st && st.persisted) st.persisted().then((yes) => { if (yes && !z.lasting) z.lasting = "granted"; }, () => {});
      }
      report(Module._zandor_storage_ready, z.problem);
    });
  };
  // One tab at a time writes the storage; the lock is held for the tab"s lifetime.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("zandor-idle-save", {ifAvailable: true}, (lock) => {
      z.owner = !!lock;
      start();
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => { z.owner = true; start(); });
  } else {
    z.owner = true;
    start();
  }
  const flushNow = () => { if (Module.zandorFlush) Module.zandorFlush(); };
  document.addEventListener("visibilitychange", () => { if (document.hidden) flushNow(); });
  window.addEventListener("pagehide", flushNow);
  Module.zandorFlush = () => {
    if (!z.mounted || !z.owner) return;
    if (z.running) { z.again = true; return; }
    z.running = true;
    FS.syncfs(false, (err) => {
      z.running = false;
      let problem = "";
      if (err) {
        problem = "the browser storage refused the save (" + (err.message || err.name || err) + ")";
        setProblem(problem + ": progress is not saved");
      } else if (z.problem.startsWith("the browser storage refused")) {
        setProblem("");
      }
      report(Module._zandor_storage_flushed, problem);
      if (Module.onStorageFlushed) Module.onStorageFlushed(problem);
      if (z.again) { z.again = false; Module.zandorFlush(); }
    });
  };
});
// clang-format on

// Asks the browser to keep the storage when it runs short of space; a refusal is said on the
// page, as the player would otherwise learn of it only by losing the game.
// clang-format off
EM_JS(void, zs_keep, (), {
  const z = Module.zs;
  if (!z || z.lasting || !z.mounted || !z.owner) return;
  const st = navigator.storage;
  const refused = (how) => {
    z.lasting = how;
    const text = "this browser may clear the saved game when space runs low";
    console.warn("Storage: " + text);
    if (Module.onStorageNote) Module.onStorageNote(text);
  };
  if (!st || !st.persist) { refused("unsupported"); return; }
  z.lasting = "asking";
  (st.persisted ? st.persisted() : Promise.resolve(false))
      .then((yes) => yes || st.persist())
      .then((granted) => { if (granted) z.lasting = "granted"; else refused("refused"); }, () => refused("refused"));
});
// clang-format on

// clang-format off
EM_JS(char*, zs_lasting, (), {
  const text = (Module.zs && Module.zs.lasting) || "";
  const bytes = lengthBytesUTF8(text) + 1, ptr = _malloc(bytes);
  stringToUTF8(text, ptr, bytes);
  return ptr;
});
// clang-format on

// clang-format off
EM_JS(void, zs_flush, (), {
  if (Module.zandorFlush) Module.zandorFlush();
});
// clang-format on

// clang-format off
EM_JS(int, zs_saving, (), {
  const z = Module.zs;
  return z && z.mounted && z.owner && !z.problem ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(char*, zs_problem, (), {
  const text = (Module.zs && Module.zs.problem) || "";
  const bytes = lengthBytesUTF8(text) + 1, ptr = _malloc(bytes);
  stringToUTF8(text, ptr, bytes);
  return ptr;
});
// clang-format on

}  // namespace

void BrowserStorage::Mount(const std::string& folder, ReadyFn ready) {
  // Stored first, because zs_mount can report at once when there is neither a lock API nor
  // IndexedDB.
  gReady = ready;
  zs_mount(folder.c_str());
}

void BrowserStorage::Flush() { zs_flush(); }
void BrowserStorage::KeepSaves() { zs_keep(); }

std::string BrowserStorage::lasting() {
  char* p = zs_lasting();
  std::string s(p);
  std::free(p);
  return s;
}
bool BrowserStorage::saving() { return zs_saving() != 0; }
int BrowserStorage::flushes() { return gFlushes; }

std::string BrowserStorage::problem() {
  char* p = zs_problem();
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace engine
