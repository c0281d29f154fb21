/*
 * Plays the part of an ad network without loading real adverts: once initialised, it offers the
 * enabled types and shows an overlay with a Success and a Failure button. ShowAd stores the
 * callbacks, the placement and the shown type, and a button press uses them to send the matching
 * event and run the matching callback. Init has to come after the types are enabled, because it
 * reports the app-open step as finished right away. The overlay sits behind FakeAdOverlayView, so
 * another view can replace the canvas one.
 */
#include "sdk/core/FakeAdProvider.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/core/ZandorLogger.h"

namespace Zandor::Monetization::Ads {
namespace {
constexpr const char* kProvider = FakeAdProvider::ProviderName;

/// The two-button overlay on the engine's UI.
class CanvasFakeAdOverlay final : public FakeAdOverlayView {
 public:
  // The canvas lives under the provider's object and goes with it.
  explicit CanvasFakeAdOverlay(FakeAdProvider& provider) : provider_(provider) {}

  void Show() override {
    // Removes an earlier canvas first, so that a second Show replaces the overlay instead of
    // stacking another on it.
    Hide();
    engine::RectTransform* canvasRect = engine::CreateUIObject(CanvasName, &provider_.transform());
    auto* canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas_ = &canvasRect->gameObject();

    engine::RectTransform* panel = engine::CreateUIObject("Panel", &canvasRect->transform());
    panel->Stretch();
    panel->gameObject().AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.85f);

    // The buttons sit at fixed screen pixels whatever the canvas scale.
    const float k = canvas->scaleFactor();
    // Dividing by the scale turns pixels into canvas units: at a scale of 2 the centre lies 50 by
    // 100 units from its anchor, which is 100 by 200 pixels. Failure mirrors this from the
    // opposite side with a negative x. The handlers capture this overlay, so it must live as long
    // as its buttons can be pressed.
    AddButton(*panel, "Success", engine::Color::Hex(0x2FA84F), {0.0f, 0.0f}, {100.0f / k, 200.0f / k},
              [this] { provider_.PressSuccess(); });
    AddButton(*panel, "Failure", engine::Color::Hex(0xD64545), {1.0f, 0.0f}, {-100.0f / k, 200.0f / k},
              [this] { provider_.PressFailure(); });
  }

  void Hide() override {
    if (engine::GameObject* go = canvas_.get()) {
      // Gone from touches and drawing now; freed at the end of the frame.
      go->SetActive(false);
      // A press closes the overlay from inside one of its own buttons, so freeing the object at
      // once would destroy the click handler while it is still running.
      engine::Destroy(go);
    }
    // Emptying the reference makes a repeated Hide do nothing.
    canvas_.reset();
  }

 private:
  static void AddButton(engine::RectTransform& parent, const char* label, engine::Color color, engine::Vec2 anchor,
                        engine::Vec2 centre, std::function<void()> onClick) {
    engine::RectTransform* rt = engine::CreateUIObject(label, &parent.transform());
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = centre;
    // The size is in canvas units and is not divided by the scale, unlike the centre.
    rt->sizeDelta = {180.0f, 110.0f};
    auto* face = rt->gameObject().AddComponent<engine::Image>();
    face->shape = engine::Image::Shape::RoundedRect;
    face->cornerRadius = 20.0f;
    face->color = color;
    rt->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever(std::move(onClick));
    engine::RectTransform* text = engine::CreateUIObject("Text", &rt->transform());
    text->Stretch();
    auto* t = text->gameObject().AddComponent<engine::Text>();
    t->fontSize = 36.0f;
    t->SetText(label);
  }

  // The provider owns this view through fakeVideoAdCanvas, so the reference stays usable for the
  // life of the view.
  FakeAdProvider& provider_;
  engine::Ref<engine::GameObject> canvas_;
};
}  // namespace

void FakeAdProvider::SetAdTypeEnabled(AdType type, bool enabled) {
  switch (type) {
    case AdType::Banner: isBannerEnabled = enabled; break;
    case AdType::MREC: isMRECEnabled = enabled; break;
    case AdType::Interstitial: isInterstitialEnabled = enabled; break;
    case AdType::RewardedVideo: isRewardedVideoEnabled = enabled; break;
    case AdType::AppOpen: isAppOpenEnabled = enabled; break;
    // Types without a flag of their own are ignored.
    default: break;
  }
}

// Availability rests on initialisation and the type's flag alone; showing an advert does not use
// it up, so the next request can follow at once.
bool FakeAdProvider::IsAdAvailable(AdType type) const {
  if (!isInitialized) return false;
  switch (type) {
    case AdType::Banner: return isBannerEnabled;
    case AdType::Interstitial: return isInterstitialEnabled;
    case AdType::RewardedVideo: return isRewardedVideoEnabled;
    case AdType::AppOpen: return isAppOpenEnabled;
    default: return false;
  }
}

void FakeAdProvider::Init(bool) {
  LogDebug(kProvider, "Initializing ...");
  LogDebug(kProvider, "Initialized");
  // Set before the event below, so a listener that asks IsAdAvailable during it already gets true.
  isInitialized = true;
  // No app-open advert is shown; the Finished event goes out at once, and AdManager passes it on
  // to OnAppOpenFinished so that the game does not keep waiting.
  if (isAppOpenEnabled && OnAdEvent) {
    AdEventInfo e(AdType::AppOpen, AdEvent::Finished);
    e.ProviderName = ProviderName;
    OnAdEvent(e);
  }
}

void FakeAdProvider::ShowAd(AdType type, const std::string& placementName, SuccessCallback onSuccess,
                            FailureCallback onFailure) {
  // A null callback leaves the stored one in place, in line with AdManager::ShowAd.
  if (onSuccess) onSuccessCallback = std::move(onSuccess);
  if (onFailure) onFailureCallback = std::move(onFailure);
  if (type == AdType::Interstitial && isInterstitialEnabled) {
    LogDebug(kProvider, "Showing interstitial ad for placement ");
    // Remembered for each type, because the event is built only when a button is pressed, long
    // after this call has returned.
    lastRequestedInterstitialPlacementName = placementName;
  } else if (type == AdType::RewardedVideo && isRewardedVideoEnabled) {
    LogDebug(kProvider, "Showing rewarded video ad...");
    lastRequestedRewardedVideoPlacementName = placementName;
  } else {
    // Other types, such as banners, and disabled ones open no overlay.
    return;
  }
  shownType_ = type;
  View().Show();
}

void FakeAdProvider::CloseOverlay() {
  shownType_ = AdType::None;
  View().Hide();
}

// Copies the type first, because CloseOverlay resets it to None. The Closed event goes out before
// the success callback, so AdManager has already cleared its showing flag when the game's code
// runs.
void FakeAdProvider::PressSuccess() {
  if (!overlayShown()) return;
  const AdType type = shownType_;
  AdEventInfo e(type, AdEvent::Closed);
  e.ProviderName = ProviderName;
  e.PlacementName =
      type == AdType::Interstitial ? lastRequestedInterstitialPlacementName : lastRequestedRewardedVideoPlacementName;
  CloseOverlay();
  if (OnAdEvent) OnAdEvent(e);
  // The member is emptied before the call, so a ShowAd made inside the callback keeps the callback
  // it stores.
  if (auto cb = std::exchange(onSuccessCallback, nullptr)) cb();
}

// Builds one error and uses it twice: for the failure callback and then, with its placement, for
// the FailedToShow event. For a rewarded video the message tells of closing without a reward, for
// an interstitial of a failed show.
void FakeAdProvider::PressFailure() {
  if (!overlayShown()) return;
  const AdType type = shownType_;
  const bool inter = type == AdType::Interstitial;
  AdError error(inter ? "Failed to show inter" : "Rewarded Video closed without getting any rewards", ProviderName,
                inter ? lastRequestedInterstitialPlacementName : lastRequestedRewardedVideoPlacementName);
  CloseOverlay();
  if (auto cb = std::exchange(onFailureCallback, nullptr)) cb(error);
  AdEventInfo e(type, AdEvent::FailedToShow);
  e.ProviderName = ProviderName;
  e.PlacementName = error.PlacementName;
  e.adError = error;
  if (OnAdEvent) OnAdEvent(e);
}

void FakeAdProvider::DisableBanners() { LogError(kProvider, "DisableBanners is not implemented"); }
void FakeAdProvider::HideBanners() { LogError(kProvider, "HideBanners is not implemented"); }

// Takes ownership. Passing null drops the current view, and the next use builds the canvas overlay
// again.
void FakeAdProvider::SetView(std::unique_ptr<FakeAdOverlayView> view) { fakeVideoAdCanvas = std::move(view); }

// Builds the canvas overlay on first use, so a view set beforehand keeps it from being created at
// all.
FakeAdOverlayView& FakeAdProvider::View() {
  if (!fakeVideoAdCanvas) fakeVideoAdCanvas = std::make_unique<CanvasFakeAdOverlay>(*this);
  return *fakeVideoAdCanvas;
}

}  // namespace Zandor::Monetization::Ads
