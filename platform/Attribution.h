#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

/// The test-group answer: a value, no value, or a failure text.
struct TestGroupAnswer {
  bool failed = false;
  std::optional<int> value;
  std::string failure;
};

/// The install attribution as the attribution SDK reports it.
struct AttributionAnswer {
  bool failed = false;
  std::string failure;
  std::string userId;
  std::optional<std::string> partnerName, channelName, campaignName;
  std::string sourceBundleId;
  int64_t createdAtUnixSeconds = 0;
};

/// An app event or a progression event of the attribution SDK.
struct AttributionEvent {
  enum class Kind { App, Progression } kind = Kind::App;
  std::string name;    // app events
  std::string action;  // progression events, with up to three levels
  std::string progression1, progression2, progression3;
  std::map<std::string, std::string> dimensions;
  std::optional<double> value;
  std::string unit;  // of value, e.g. "milliseconds"

  /// Adds a dimension; false when the key or value is empty (the SDK refuses it).
  bool AddDimension(const std::string& key, const std::string& v) {
    if (key.empty() || v.empty()) return false;
    dimensions[key] = v;
    return true;
  }
};

/// The attribution SDK. Answers arrive asynchronously on the main thread. Main thread only.
class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  /// Creates the SDK's behaviour object, which starts the SDK with `token`. The token is a secret:
  /// it is never logged or written.
  virtual void CreateBehaviour(const std::string& token) = 0;
  virtual bool Started() const = 0;
  virtual void GetUserId(std::function<void(const std::string&)> onAnswer) = 0;
  virtual void GetTestGroupId(std::function<void(const TestGroupAnswer&)> onAnswer) = 0;
  virtual void GetAttribution(std::function<void(const AttributionAnswer&)> onAnswer) = 0;
  virtual void Publish(const AttributionEvent& event) = 0;
  /// Lets the attribution SDK report the mediation platform's revenue, keyed by its own user id.
  virtual void IntegrateWithMediation() = 0;
};

}  // namespace platform
