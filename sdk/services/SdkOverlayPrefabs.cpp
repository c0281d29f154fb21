/*
 * Describes the SDK's two overlay objects in code instead of asset files. Each function only
 * returns a callable; the object tree is built when that callable runs, and every run builds a new
 * one and returns its root. Components are wired together inside the callable, so that the root
 * comes back with its references filled in.
 */
#include "sdk/services/SdkOverlayPrefabs.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/services/BannerWhiteSpaceHandler.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/ForceUpdateUIPanel.h"
#include "sdk/services/InternetConnectionPanel.h"
#include "sdk/services/MRECAdBackgroundPanel.h"
#include "sdk/services/ZandorSDKUIManager.h"

namespace Zandor {

engine::Template SdkOverlayPrefabs::ZandorSDKUIManager() {
  return [] {
    engine::RectTransform* root = engine::CreateUIObject("ZandorSDKUIManager");
    auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    // The type needs its namespace here, because inside this function the bare name means the
    // function itself. The manager's Awake looks for the canvas and reads the panel list, so both
    // have to be in place before it runs; with an empty list it subscribes to nothing.
    auto* manager = root->gameObject().AddComponent<Zandor::ZandorSDKUIManager>();
    engine::Transform& t = root->transform();
    // List order is drawing order: later panels lie on top of earlier ones.
    manager->zandorSdkUiPanels = {MRECAdBackgroundPanel::Build(t), FeedbackReportPanel::Build(t),
                                  ForceUpdateUIPanel::Build(t), InternetConnectionPanel::Build(t)};
    return &root->gameObject();
  };
}

engine::Template SdkOverlayPrefabs::BannerWhiteSpace() {
  return [] {
    engine::RectTransform* root = engine::CreateUIObject("BannerWhiteSpace");
    auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = kWhiteSpaceSortingOrder;
    engine::RectTransform* strip = engine::CreateUIObject("WhiteSpace", &root->transform());
    // Anchors from (0, 0) to (1, 0) tie the strip to the whole bottom edge, and the pivot at its
    // lower side makes added height grow upwards.
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    // Between stretched anchors the x value is added to the parent's width, so 0 means exactly as
    // wide; a height of 0 shows nothing until the strip is given one.
    strip->sizeDelta = {0, 0};
    auto* white = strip->gameObject().AddComponent<engine::Image>();
    white->color = engine::Color::White();
    white->raycastTarget = false;  // room for the banner, not a control
    auto* handler = root->gameObject().AddComponent<BannerWhiteSpaceHandler>();
    handler->whiteSpaceTransform = strip;
    return &root->gameObject();
  };
}

}  // namespace Zandor
