#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {
class RectTransform;
}

namespace Zandor {

/// Reserves a white strip at the bottom of the screen while a banner is shown. Its height is
/// half of the adaptive banner height for the full screen width, recomputed at the first frame
/// and whenever the screen's safe area changes. Created by the SDK at start-up (from
/// BannerWhiteSpacePrefab); one shared instance that survives scene loads. Main thread only.
class BannerWhiteSpaceHandler final : public engine::Behaviour {
 public:
  /// The strip (set before OnCreate, as a template does); hidden until a banner shows.
  engine::Ref<engine::RectTransform> whiteSpaceTransform;
  /// The safe area seen last (screen pixels; the whole screen on a desktop).
  engine::Rect lastSafeArea{-1, -1, -1, -1};

  /// The shared instance, or null before the SDK created it.
  static BannerWhiteSpaceHandler* Instance();
  /// Shows or hides the strip when an instance exists.
  static void SetWhiteSpaceActive(bool active);
  /// True while the strip is shown.
  static bool IsWhiteSpaceActive();

  void OnCreate() override;
  void OnStart() override { Refresh(); }
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void Refresh();
};

}  // namespace Zandor
