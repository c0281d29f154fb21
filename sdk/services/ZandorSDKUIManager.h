#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "sdk/core/ZandorSingleton.h"
#include "sdk/services/ZandorSDKUIPanel.h"

namespace engine {
class Canvas;
}

namespace Zandor {

/// The SDK's overlay: a canvas above the game's interface holding the SDK's panels, shown and
/// hidden in answer to the SDK's events. Showing a panel lifts the overlay to the top sorting
/// order. Created by the SDK once the test group is known (from ZandorSDKUIManagerPrefab); the
/// panel list and the canvas must be set before its OnCreate (a template does that). Survives
/// scene loads. Main thread only.
class ZandorSDKUIManager : public UISingleton<ZandorSDKUIManager> {
 public:
  static constexpr const char* kProvider = "ZandorSDKUIManager";
  static constexpr int CanvasSortingOrder = 32767;

  /// The panels, in order; a null entry is an empty slot (logged and skipped).
  std::vector<engine::Ref<ZandorSDKUIPanel>> zandorSdkUiPanels;
  /// The canvas on the same object, found at OnCreate.
  engine::Ref<engine::Canvas> zandorSDKUiCanvas;

  /// Registers, checks the canvas and the panels, initialises them and subscribes to the
  /// SDK's events; without a canvas or panels it stays inert.
  void OnCreate() override;

  /// The first panel of type T, or null.
  template <class T>
  T* FindPanel() const {
    for (auto& p : zandorSdkUiPanels)
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  /// Shows or hides the first panel of type T (logged when there is none) and lifts the
  /// overlay when showing.
  template <class T>
  void SetPanel(bool active, const char* typeName);
  /// Moves the overlay above every other canvas.
  void LiftOverlay();
  /// Panels shown since start, for the run's stats.
  static int panelsShown;

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace Zandor
