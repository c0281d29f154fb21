#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The ad formats the mediation stand-in knows.
enum class AdFormat { Banner, MREC, Interstitial, Rewarded, AppOpen };
/// The format's name as written in the services file and in impression data.
const char* AdFormatName(AdFormat format);

/// How the stand-in fills one ad format.
struct AdFormatBehaviour {
  /// Chance in [0, 1] that a load fills.
  float fillRate = 1.0f;
  /// Real seconds from a load request to its answer.
  float loadLatency = 0.5f;
  /// Real seconds a shown full-screen advert runs (its close control appears after it).
  float length = 5.0f;
};

/// The attribution answers of the stand-in.
struct AttributionBehaviour {
  std::string userId = "local-attribution-user";
  /// The test group answered; no value means an answer without a value.
  std::optional<int> testGroup = 1;
  std::string network = "Organic";
  std::string channel;
  std::string campaign;
  std::string sourceBundleId;
};

/// From `atSeconds` of real time after start on, the device is online or not.
struct ConnectivityChange {
  float atSeconds = 0.0f;
  bool online = true;
};

/// Everything the local stand-ins do, read from services.json (or a file given at start-up).
/// Unknown keys are ignored and missing keys keep these defaults.
struct ServicesConfig {
  bool online = true;
  /// Later changes of `online`, in any order ("connectivityChanges"); the latest one due holds.
  std::vector<ConnectivityChange> connectivityChanges;
  int versionCode = 1;
  /// Extra trust anchors (a PEM file) for secure web requests, beside the system's
  /// ("webRequest.caFile"); certificate and host checks stay on either way.
  std::string webRequestCaFile;
  /// Real seconds a web request may take in all ("webRequest.timeoutSeconds").
  float webRequestTimeoutSeconds = 15.0f;
  /// The local stand-in of the publisher's feedback service ("feedbackService"): when enabled it
  /// listens on 127.0.0.1 at `port` (0: a free port) and accepts reports that carry `apiKey`.
  bool feedbackServiceEnabled = false;
  int feedbackServicePort = 0;
  /// What Parse set aside as out of range or of the wrong type (each warned about, its default
  /// kept); the content checker refuses a document with any.
  std::vector<std::string> problems;
  std::string feedbackServiceApiKey;
  /// Real seconds before each service answers, by service name ("mediation", "bidding",
  /// "attribution", "analytics", "social", "revenue").
  std::map<std::string, float> delays;
  std::map<AdFormat, AdFormatBehaviour> ads;
  /// eCPM in USD per network; a filled advert comes from one of them.
  std::map<std::string, double> ecpm;
  bool rewardedWatchedToEnd = true;
  /// Without an interactive view, a shown advert closes by itself after its length.
  bool closeAdsAfterLength = true;
  AttributionBehaviour attribution;
  /// Remote-configuration values by key (JSON documents are kept as their text).
  std::map<std::string, std::string> remoteConfig;
  /// Calls (as "service.call", e.g. "analytics.fetch") that answer with a failure.
  std::set<std::string> failures;
  /// Calls that never answer at all.
  std::set<std::string> silent;
  /// Seed of the stand-ins' own draws (fill and network).
  int seed = 1;

  float Delay(const std::string& service) const;
  const AdFormatBehaviour& Ad(AdFormat format) const;
  bool Fails(std::string_view call) const { return failures.count(std::string(call)) != 0; }
  bool Silent(std::string_view call) const { return silent.count(std::string(call)) != 0; }
  /// Every stand-in delay and load latency set to `seconds` (benchmarks, fast tests).
  void SetAllDelays(float seconds);

  /// Parses a services document; false when it is not JSON or not an object, and `out` then
  /// keeps the defaults. The fault goes to `error` when given, else to the log. A section of the
  /// wrong type, or a value of the wrong type or out of its range, is a warning and keeps its
  /// default.
  static bool Parse(std::string_view json, ServicesConfig& out, std::string* error = nullptr);
  /// The built-in resource "services", or defaults (logged) when it is missing or malformed.
  static ServicesConfig FromResources();
  /// Reads a file; false when it cannot be read or parsed, the reason in `error` when given,
  /// else in the log.
  static bool FromFile(const std::filesystem::path& path, ServicesConfig& out, std::string* error = nullptr);
};

}  // namespace platform
