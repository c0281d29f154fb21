#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventLog.h"

namespace platform {

/// A message of the messaging service.
struct MessagingMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchFailureReasonName(FetchFailureReason reason);

/// What the service knows about the last remote-configuration fetch.
struct FetchInfo {
  FetchStatus status = FetchStatus::Pending;
  FetchFailureReason failureReason = FetchFailureReason::Invalid;
};

/// Outcome of one asynchronous service call.
struct ServiceResult {
  bool ok = true;
  std::string error;
};

/// The analytics / remote-configuration / messaging / installations / crash-reporting service.
/// Asynchronous answers arrive on the main thread. Main thread only.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  /// Answers "Available" or the name of what is missing.
  virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> onAnswer) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetSessionTimeoutSeconds(double seconds) = 0;
  virtual void LogEvent(const std::string& name, const EventParams& params) = 0;

  /// Token events carry no value when the service had none; message events likewise.
  virtual void SubscribeMessaging(std::function<void(const std::optional<std::string>& token)> onToken,
                                  std::function<void(const std::optional<MessagingMessage>&)> onMessage) = 0;
  /// The installation token, a secret of this installation: it is never logged or written.
  virtual void RequestInstallationToken(
      std::function<void(const ServiceResult&, const std::string& token)> onAnswer) = 0;
  virtual void SetCrashReporterUserId(const std::string& id) = 0;

  virtual void SetRemoteConfigDefaults(const std::map<std::string, std::string>& defaults,
                                       std::function<void(const ServiceResult&)> onDone) = 0;
  /// Values younger than `cacheExpirationSeconds` come from the service's cache.
  virtual void FetchRemoteConfig(double cacheExpirationSeconds, std::function<void(const ServiceResult&)> onDone) = 0;
  /// None before the first fetch.
  virtual std::optional<FetchInfo> LastFetchInfo() const = 0;
  virtual void ActivateRemoteConfig(std::function<void(const ServiceResult&)> onDone) = 0;
  /// Keys of the active configuration (defaults included).
  virtual std::vector<std::string> RemoteConfigKeys() const = 0;
  /// The active string value of `key`; empty when unknown.
  virtual std::string RemoteConfigString(const std::string& key) const = 0;
};

}  // namespace platform
