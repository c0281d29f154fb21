#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/EventLog.h"

namespace platform {

/// The social-network SDK. Main thread only; initialisation answers asynchronously.
class ISocialSdk {
 public:
  virtual ~ISocialSdk() = default;
  /// `appId` and `clientToken` come from the settings; the token is a secret and is never logged
  /// or written. `onDone` tells whether the SDK is initialised.
  virtual void Initialize(const std::string& appId, const std::string& clientToken,
                          std::function<void(bool)> onDone) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<double> value, const EventParams& params) = 0;
};

}  // namespace platform
