#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// One bid request of the secondary bidding network for a slot. Answers on the main thread.
class IBidRequest {
 public:
  virtual ~IBidRequest() = default;
  /// `onSuccess` receives the bid response, `onFailure` the error message; exactly one runs per load.
  virtual void SetListeners(std::function<void(const std::string& response)> onSuccess,
                            std::function<void(const std::string& message)> onFailure) = 0;
  virtual void Load() = 0;
  /// Releases a banner request's fetch manager; no answer arrives afterwards.
  virtual void Release() = 0;
};

/// The secondary (header-bidding) ad network, bidding through the mediation platform.
class IBiddingNetwork {
 public:
  virtual ~IBiddingNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetTestingEnabled(bool on) = 0;
  virtual void SetLoggingEnabled(bool on) = 0;
  /// A banner request (e.g. 320 x 50) for `slot`, with the mediation platform as bidding partner.
  virtual std::shared_ptr<IBidRequest> CreateBannerRequest(int width, int height, const std::string& slot) = 0;
  /// A video request (e.g. 320 x 480) for `slot`.
  virtual std::shared_ptr<IBidRequest> CreateVideoRequest(int width, int height, const std::string& slot) = 0;
};

}  // namespace platform
