#pragma once
#include <string>

#include "platform/Mediation.h"

namespace platform {

/// An ad network's revenue-reporting bridge: reports paid impressions for an attribution platform.
class IRevenueBridge {
 public:
  virtual ~IRevenueBridge() = default;
  virtual void ReportAdRevenue(const std::string& attributionPlatform, const std::string& userId,
                               const ImpressionData& impression) = 0;
};

}  // namespace platform
