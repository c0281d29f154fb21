#include "platform/ScreenAdOverlayView.h"

#include <fmt/format.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/BannerMetrics.h"
#include "platform/LocalMediationSdk.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;

// Sizes in canvas units of the 1080-wide reference screen: a 300 x 250 medium rectangle at the
// density of a typical phone. The banner is measured in points at the screen's own density
// (BannerSize), as the game's strip that makes room for it is.
constexpr Vec2 kMRecSize{900.0f, 750.0f};
constexpr Vec2 kCloseSize{150.0f, 150.0f};

/// Where a medium rectangle of a position code sits on the screen (anchor fractions).
struct PositionCode {
  int code;
  Vec2 anchor;
};
constexpr PositionCode kPositions[] = {
    {0, {0.0f, 1.0f}}, {1, {0.5f, 1.0f}}, {2, {1.0f, 1.0f}},  // top: left, centre, right
    {3, {0.5f, 0.5f}}, {4, {0.0f, 0.5f}}, {5, {1.0f, 0.5f}},  // centred, centre left, centre right
    {6, {0.0f, 0.0f}}, {7, {0.5f, 0.0f}}, {8, {1.0f, 0.0f}},  // bottom: left, centre, right
};

Vec2 AnchorOf(int code) {
  for (const auto& p : kPositions)
    if (p.code == code) return p.anchor;
  engine::Log::Warning("mediation: unknown position code {}; the medium rectangle is centred", code);
  return {0.5f, 0.5f};
}

const char* Title(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "Rewarded advert";
    case AdFormat::AppOpen: return "App-open advert";
    default: return "Advert";
  }
}

/// The standard banner in canvas units of `canvas` for the current screen.
Vec2 BannerSize(const engine::Canvas& canvas) {
  const float k = canvas.scaleFactor();
  return BannerMetrics::StandardBannerSize(engine::EventSystem::screenSize().x, engine::Screen::dpi()) / k;
}

/// A rewarded advert may be left at any time (without its reward); the others only once they
/// have run their length.
bool ClosableEarly(AdFormat format) { return format == AdFormat::Rewarded; }

engine::Text* AddLabel(engine::Transform& parent, const char* name, float size, Color color) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent);
  rt->Stretch();
  auto* text = rt->gameObject().AddComponent<engine::Text>();
  text->fontSize = size;
  text->color = color;
  return text;
}

// The game is paused under a full-screen advert, so the countdown ticks on posted callbacks,
// which run while it is paused, not in a behaviour's frame.
constexpr float kTickSeconds = 0.1f;

}  // namespace

ScreenAdOverlayView::ScreenAdOverlayView(LocalMediationSdk& owner) : owner_(owner) {}

ScreenAdOverlayView::~ScreenAdOverlayView() {
  // The canvas goes at the end of the frame; until then it must neither tick nor take touches.
  if (engine::GameObject* root = root_.get()) {
    root->SetActive(false);
    engine::Destroy(root);
  }
}

void ScreenAdOverlayView::Build() {
  if (root_) return;
  engine::RectTransform* canvasRect = engine::CreateUIObject(kCanvasName);
  engine::GameObject& root = canvasRect->gameObject();
  engine::KeepAcrossScenes(&root);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = engine::EventSystem::kTopSortingOrder;
  root_ = &root;

  // Placeholders first, so that a full-screen advert covers them.
  for (auto [name, label, size, slot] : {std::tuple{kBannerName, "Banner advert", BannerSize(*canvas), &banner_},
                                         std::tuple{kMRecName, "Medium rectangle advert", kMRecSize, &mrec_}}) {
    engine::RectTransform* rt = engine::CreateUIObject(name, &root.transform());
    rt->Pin({0.5f, 0.0f}, {0.0f, 0.0f}, size);
    rt->gameObject().AddComponent<engine::Image>()->color = Color::Hex(0xD9DDE6);
    engine::Text* text = AddLabel(rt->transform(), "Label", 44.0f, Color::Hex(0x5A6170));
    text->SetText(label);
    text->shrinkToFit = true;  // a banner of a low-density screen is only a few dozen units high
    rt->gameObject().SetActive(false);
    *slot = &rt->gameObject();
  }

  engine::RectTransform* screen = engine::CreateUIObject(kFullScreenName, &root.transform());
  screen->Stretch();
  screen->gameObject().AddComponent<engine::Image>()->color = Color::Hex(0x10131A);
  fullScreen_ = &screen->gameObject();

  network_ = AddLabel(screen->transform(), kNetworkName, 64.0f, Color::White());
  network_->rectTransform()->Stretch(60.0f, 960.0f, 60.0f, 600.0f);
  countdown_ = AddLabel(screen->transform(), kCountdownName, 56.0f, Color::Hex(0xFFE15D));
  countdown_->rectTransform()->Stretch(60.0f, 700.0f, 60.0f, 960.0f);

  engine::RectTransform* close = engine::CreateUIObject(kCloseName, &screen->transform());
  close->Pin({1.0f, 1.0f}, {-40.0f, -60.0f}, kCloseSize);
  auto* face = close->gameObject().AddComponent<engine::Image>();
  face->shape = engine::Image::Shape::Circle;
  face->color = Color::Hex(0xF2F4F8);
  AddLabel(close->transform(), "Label", 72.0f, Color::Hex(0x10131A))->SetText("X");
  close->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([this] { owner_.CloseShownAd(); });
  close_ = &close->gameObject();
  screen->gameObject().SetActive(false);
}

void ScreenAdOverlayView::ShowFullScreen(AdFormat format, const std::string& network, float) {
  Build();
  shownFormat_ = format;
  network_->SetText(
      fmt::format("<size=60%>{}</size><br>{}", Title(format), network.empty() ? "Unknown network" : network));
  fullScreen_->SetActive(true);
  Refresh();
  Tick();
}

void ScreenAdOverlayView::Tick() {
  if (ticking_) return;
  ticking_ = true;
  std::weak_ptr<int> alive = alive_;
  engine::MainThread::PostAfter(kTickSeconds, [this, alive] {
    if (alive.expired()) return;
    ticking_ = false;
    if (!fullScreen_ || !fullScreen_->activeSelf()) return;
    Refresh();
    Tick();
  });
}

void ScreenAdOverlayView::HideFullScreen() {
  if (fullScreen_) fullScreen_->SetActive(false);
}

void ScreenAdOverlayView::Refresh() {
  if (!fullScreen_ || !fullScreen_->activeSelf()) return;
  const float left = owner_.ShownAdSecondsLeft();
  const int seconds = static_cast<int>(std::ceil(left));
  const bool rewarded = shownFormat_ == AdFormat::Rewarded;
  std::string line;
  if (left > 0.0f) line = rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Close in {} s", seconds);
  else line = rewarded ? "Reward earned" : "";
  countdown_->SetText(std::move(line));
  close_->SetActive(left <= 0.0f || ClosableEarly(shownFormat_));
}

void ScreenAdOverlayView::ShowPlaceholder(AdFormat format, int position, Color background) {
  Build();
  const bool banner = format == AdFormat::Banner;
  engine::GameObject* slot = banner ? banner_.get() : mrec_.get();
  if (!slot) return;
  auto* rt = slot->GetComponent<engine::RectTransform>();
  if (banner) {
    rt->Pin({0.5f, 0.0f}, {0.0f, 0.0f}, BannerSize(*root_->GetComponent<engine::Canvas>()));
    // A clear background leaves the placeholder's own grey, so that it stays visible.
    if (background.a > 0.0f) slot->GetComponent<engine::Image>()->color = background;
  } else {
    rt->Pin(AnchorOf(position), {0.0f, 0.0f}, kMRecSize);
  }
  slot->SetActive(true);
}

void ScreenAdOverlayView::HidePlaceholder(AdFormat format) {
  engine::GameObject* slot = format == AdFormat::Banner ? banner_.get() : mrec_.get();
  if (slot) slot->SetActive(false);
}

}  // namespace platform
