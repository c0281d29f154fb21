#pragma once
#include "engine/core/Behaviour.h"

namespace Zandor {

/// The base of the overlay's panels. A panel is the component on the panel's own object; the
/// overlay initialises it once and then shows and hides that object. Main thread only.
class ZandorSDKUIPanel : public engine::Behaviour {
 public:
  static constexpr const char* kProvider = "ZandorSDKUIPanel";

  /// Prepares the panel and hides it; the overlay calls it once when it starts.
  virtual void Initialize();
  /// Shows or hides the panel's object (logged).
  virtual void SetPanelActive(bool active);
  /// The panel's class name ("FeedbackReportPanel"), for the log.
  virtual const char* PanelTypeName() const = 0;
};

}  // namespace Zandor
