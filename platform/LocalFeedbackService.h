#pragma once
#include <memory>
#include <string>

namespace platform {

/// The local stand-in of the publisher's feedback service: an HTTPS server on 127.0.0.1 that
/// takes POSTs to "/feedback/api/create-feedback" carrying the configured "Api-Key" and a JSON
/// body, answers as the service does, and logs each report it accepts to events.jsonl (service
/// "feedback", never the key). Its certificate comes from a throwaway test authority made at
/// start; the authority's certificate is written to the data folder and becomes the web
/// request's extra trust anchor, so requests still verify the certificate and the host name.
/// Serves on its own thread; one per process. Main thread only for Start and Stop.
class LocalFeedbackService {
 public:
  /// Starts the stand-in when the services configuration enables it; false (logged) when it is
  /// enabled but cannot start. Does nothing when it already runs.
  static bool StartIfConfigured();
  /// Stops it (the engine's end does too).
  static void Stop();
  static bool running();
  /// Reports accepted so far.
  static int reportsReceived();
  /// The service's address ("https://127.0.0.1:PORT") while it runs, else empty.
  static std::string address();
};

}  // namespace platform
