#include "platform/WebRequest.h"

#include <curl/curl.h>
#include <pthread.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Dispatcher.h"

namespace platform {
namespace {

struct Worker {
  std::thread thread;
  // Shared between the list entry and the running thread, so the flag stays valid while the Worker
  // is moved into the list.
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

struct Workers {
  std::mutex mutex;
  std::list<Worker> list;
  // A std::thread destroyed while joinable ends the process, so leftover workers are waited for at
  // exit.
  ~Workers() { JoinAllLocked(); }
  // Takes the mutex itself, so the caller must not hold it. The threads are moved out first and
  // joined without the lock, which keeps a slow request from blocking other users of the list.
  void JoinAllLocked() {
    std::list<Worker> all;
    {
      std::lock_guard lock(mutex);
      all.swap(list);
    }
    for (auto& w : all)
      if (w.thread.joinable()) w.thread.join();
  }
  void Prune() {
    std::lock_guard lock(mutex);
    for (auto it = list.begin(); it != list.end();) {
      // Only workers that have set their flag are joined, so this does not wait for a transfer
      // still running.
      if (it->done->load()) {
        it->thread.join();
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  }
};
Workers& AllWorkers() {
  // libcurl's global set-up (OpenSSL's with it) is not safe on a worker thread, and the clean-up
  // it registers for the exit must run after the workers are joined: set up here, first, so that
  // its exit handler comes after ~Workers (exit handlers run in reverse order). A worker that
  // set it up itself, late, could find it already cleaned up and crash.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  static Workers w;
  (void)curlReady;
  return w;
}
std::atomic<int> inFlight{0};

// libcurl may deliver a body in several pieces. Returning any count other than the one received
// would abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool IsHttps(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme without a host is refused, and this length check also keeps the loop below
  // inside the string.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

WebResponse Perform(const WebRequestDef& def) {
  WebResponse out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "the web request could not be created";
    return out;
  }
  curl_slist* headers = nullptr;
  for (auto& [name, value] : def.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  char errorText[CURL_ERROR_SIZE] = {};
  const long timeoutMs = std::max(1L, std::lround(def.timeoutSeconds * 1000.0f));
  curl_easy_setopt(curl, CURLOPT_URL, def.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!def.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, def.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not take signals
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, def.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(def.body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    out.received = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  } else {
    out.error = errorText[0] ? errorText : curl_easy_strerror(code);
    out.body.clear();
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return out;
}

}  // namespace

void WebRequest::Post(WebRequestDef def, Callback done) {
  auto dispatcher = engine::MainThread::Get();
  if (!IsHttps(def.url)) {
    WebResponse refused;
    refused.error = "only https addresses are requested";
    dispatcher->Post([done = std::move(done), refused] {
      if (done) done(refused);
    });
    return;
  }
  // The library (and the TLS library under it) starts on the caller's thread, once, before the
  // first worker and before the workers' list exists: its own clean-up at exit then runs after
  // the list has joined every worker, and no worker is left starting it while the process ends.
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Workers& workers = AllWorkers();
  workers.Prune();
  Worker w;
  auto finished = w.done;
  ++inFlight;
  w.thread = std::thread([def = std::move(def), done = std::move(done), dispatcher, finished]() mutable {
    // A peer that closes early must fail the write, not stop the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    WebResponse response = Perform(def);
    dispatcher->Post([done = std::move(done), response = std::move(response)] {
      if (done) done(response);
    });
    --inFlight;
    finished->store(true);
  });
  std::lock_guard lock(workers.mutex);
  workers.list.push_back(std::move(w));
}

int WebRequest::InFlight() { return inFlight.load(); }

void WebRequest::JoinAll() { AllWorkers().JoinAllLocked(); }

}  // namespace platform
