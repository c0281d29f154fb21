// WebRequest for WebAssembly builds: the browser's own fetch() instead of libcurl and threads.
// The browser verifies certificates and host names against its own trust store (so `caFile` has
// no meaning here) and the page's origin rules apply; redirects are refused as on the desktop.
#include <emscripten.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Dispatcher.h"
#include "platform/WebRequest.h"

namespace platform {
namespace {

struct Pending {
  WebRequest::Callback done;
  std::shared_ptr<engine::Dispatcher> dispatcher;
};
std::map<int, Pending>& AllPending() {
  static std::map<int, Pending> pending;
  return pending;
}
int lastId = 0;

bool IsHttps(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

void Deliver(int id, WebResponse response) {
  auto& all = AllPending();
  auto it = all.find(id);
  if (it == all.end()) return;
  Pending p = std::move(it->second);
  all.erase(it);
  p.dispatcher->Post([done = std::move(p.done), response = std::move(response)] {
    if (done) done(response);
  });
}

// clang-format off
EM_JS(void, zp_fetch, (int id, const char* url, const char* headersJson, const char* body, int bodyLength,
                       int timeoutMs), {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  const answer = (status, text, error) => {
    clearTimeout(timer);
    const put = (s) => {
      const bytes = lengthBytesUTF8(s) + 1, ptr = _malloc(bytes);
      stringToUTF8(s, ptr, bytes);
      return ptr;
    };
    const t = put(text), e = put(error);
    Module._zandor_web_response(id, status, t, e);
    _free(t);
    _free(e);
  };
  fetch(UTF8ToString(url), {
    method: "POST", headers: JSON.parse(UTF8ToString(headersJson)), body: HEAPU8.slice(body, body + bodyLength),
    redirect: "error", signal: abort.signal, cache: "no-store", credentials: "omit",
  }).then((r) => r.text().then((text) => answer(r.status, text, "")))
    .catch((err) => answer(0, "", abort.signal.aborted ? "the request timed out" : "the request failed (" + err.message + ")"));
});
// clang-format on

}  // namespace
}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void zandor_web_response(int id, int status, const char* body, const char* error) {
  platform::WebResponse r;
  r.received = status > 0;
  r.status = status;
  r.body = body;
  r.error = error;
  platform::Deliver(id, std::move(r));
}

namespace platform {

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
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : def.headers) headers[name] = value;
  const int id = ++lastId;
  AllPending()[id] = {std::move(done), std::move(dispatcher)};
  const int timeoutMs = static_cast<int>(std::lround(std::max(0.1f, def.timeoutSeconds) * 1000.0f));
  zp_fetch(id, def.url.c_str(), headers.dump().c_str(), def.body.data(), static_cast<int>(def.body.size()), timeoutMs);
}

int WebRequest::InFlight() { return static_cast<int>(AllPending().size()); }

// The browser finishes its requests on its own; nothing can be waited for without a thread.
void WebRequest::JoinAll() {}

}  // namespace platform
