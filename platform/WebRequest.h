#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Creation parameters of a web request.
struct WebRequestDef {
  /// An "https://" address; any other scheme is refused before anything is sent.
  std::string url;
  /// Header lines as name and value. Values may be secrets: nothing here is ever logged.
  std::vector<std::pair<std::string, std::string>> headers;
  /// The body sent with POST.
  std::string body;
  /// Real seconds the whole request may take (connecting included).
  float timeoutSeconds = 15.0f;
  /// Extra trust anchors (a PEM file) beside the system's; empty uses the system's only.
  std::string caFile;
};

/// How a request ended.
struct WebResponse {
  /// False on a connection or protocol error (refused, timed out, certificate not trusted or
  /// for another host, closed early); `error` then says why. An HTTP status of any value with
  /// a complete answer counts as received.
  bool received = false;
  long status = 0;
  std::string body;
  std::string error;
};

/// Secure web requests over libcurl. Each request runs on its own worker thread; the answer
/// is delivered on the main thread at the start of a later frame (and dropped if the engine
/// that sent it has gone). Certificates and host names are always verified, redirects are not
/// followed and only HTTPS is spoken.
struct WebRequest {
  using Callback = std::function<void(const WebResponse&)>;
  /// Sends a POST of `def.body`; `done` runs on the main thread. Main thread only.
  static void Post(WebRequestDef def, Callback done);
  /// Requests whose worker has not finished yet (any thread).
  static int InFlight();
  /// Waits for every worker to finish (each is bounded by its time limit).
  static void JoinAll();
};

}  // namespace platform
