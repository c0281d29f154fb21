/*
 * Checks the rectangles that RectTransform and Canvas compute from anchors, pivots, offsets, scale
 * and screen size. Tests build elements on a canvas, set the screen size where it matters and
 * compare screen rectangles measured from the bottom-left corner. No frame is stepped between a
 * change and a read, so the results must reflect the current values at once.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {
// The tolerance of 0.01 absorbs float rounding from the scale factor; `what` names the failing
// element.
void ExpectRect(const Rect& r, Rect want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.w, want.w, 0.01f) << what;
  EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}
}  // namespace

class LayoutTest : public UiTest {};

// A portrait screen layout (top bar, bottom strip, right column button, centred popup) on the
// reference screen, a smaller one of the same shape and a taller phone.
TEST_F(LayoutTest, AnchoredElementsFollowTheScreen) {
  Canvas* canvas = MakeCanvas();
  auto make = [&](const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform* rt = CreateUIObject(name, &canvas->transform());
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  };
  RectTransform* topBar = make("top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 180});
  // The size is added to the span between the anchors: 1080 - 40 gives a width of 1040, and the
  // centred pivot leaves 20 at each side.
  RectTransform* bottom = make("bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-40, 300});
  // The anchor is (1080, 960) on the reference screen. The offset puts the right edge at 1060 and
  // the centre at y 1060, so a 160 square starts at (900, 980).
  RectTransform* offer = make("offer", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 100}, {160, 160});
  RectTransform* popup = make("popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});

  struct Case {
    Vec2 screen;
    Rect top, bottom, offer, popup;  // screen pixels, bottom-left origin
  };
  const Case cases[] = {
      {{1080, 1920}, {0, 1740, 1080, 180}, {20, 150, 1040, 300}, {900, 980, 160, 160}, {140, 660, 800, 600}},
      {{540, 960}, {0, 870, 540, 90}, {10, 75, 520, 150}, {450, 490, 80, 80}, {70, 330, 400, 300}},
      // Taller phone, width matched: same widths, bars stay at the edges, the middle grows.
      {{1080, 2340}, {0, 2160, 1080, 180}, {20, 150, 1040, 300}, {900, 1190, 160, 160}, {140, 870, 800, 600}},
  };
  for (const Case& c : cases) {
    EventSystem::SetScreenSize(c.screen);
    const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    ExpectRect(topBar->screenRect(), c.top, "top bar at " + at);
    ExpectRect(bottom->screenRect(), c.bottom, "bottom strip at " + at);
    ExpectRect(offer->screenRect(), c.offer, "offer button at " + at);
    ExpectRect(popup->screenRect(), c.popup, "popup at " + at);
  }
}

TEST_F(LayoutTest, MatchHeightScalesByTheHeightRatio) {
  Canvas* canvas = MakeCanvas();
  canvas->matchWidthOrHeight = 1.0f;
  EventSystem::SetScreenSize({1080, 960});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  // The height alone sets the scale, 960 / 1920 = 0.5, and the canvas is the screen divided by it:
  // 1080 / 0.5 = 2160 wide.
  EXPECT_EQ(canvas->canvasSize(), Vec2(2160, 1920));
  // The square root of 1 * 0.5 is 0.7071; a plain average would give 0.75.
  canvas->matchWidthOrHeight = 0.5f;  // geometric blend of 1 and 0.5
  EXPECT_NEAR(canvas->scaleFactor(), 0.70711f, 1e-4f);
  EventSystem::SetScreenSize({0, 0});  // a minimised window must not divide by zero
  EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(LayoutTest, ChildrenNestInsideParentsAndScaleAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = CreateUIObject("panel", &canvas->transform());
  panel->Pin({0, 0}, {100, 200}, {400, 300});  // pivot bottom-left
  RectTransform* inner = CreateUIObject("inner", &panel->transform());
  // Margins run left, bottom, right, top: the width is 400 - 10 - 30 = 360 and the height 300 - 20
  // - 40 = 240.
  inner->Stretch(10, 20, 30, 40);
  RectTransform* dot = CreateUIObject("dot", &inner->transform());
  dot->Pin({1, 1}, {0, 0}, {20, 20});  // top-right corner of inner

  ExpectRect(inner->screenRect(), {110, 220, 360, 240}, "stretched with margins");
  ExpectRect(dot->screenRect(), {450, 440, 20, 20}, "pinned to the parent's corner");

  // Distances from the pivot (100, 200) halve. The dot was 350 right and 240 up, so it lands at
  // 100 + 175 = 275 and 200 + 120 = 320.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});  // about the panel's bottom-left pivot
  ExpectRect(panel->screenRect(), {100, 200, 200, 150}, "scaled panel");
  ExpectRect(dot->screenRect(), {275, 320, 10, 10}, "child of the scaled panel");
  ExpectRect(dot->layoutRect(), {450, 440, 20, 20}, "the layout rect is before scaling");

  // The dot spans x 275 to 285 with its pivot on the right edge, so flipping it about 285 gives
  // 285 to 295.
  dot->transform().SetLocalScale({-1, 1, 1});  // a mirrored element keeps a positive size
  ExpectRect(dot->screenRect(), {285, 320, 10, 10}, "mirrored about its top-right pivot");
}

TEST_F(LayoutTest, ElementOffCanvasUsesCanvasUnitsAndARootCanvasIsTheScreen) {
  RectTransform* loose = CreateUIObject("loose");
  // Without a parent the anchor falls on the origin, so the corner is 10 - 25 = -15 on both axes.
  loose->Pin({0.5f, 0.5f}, {10, 10}, {50, 50});
  ExpectRect(loose->screenRect(), {-15, -15, 50, 50}, "no canvas, no parent");

  EventSystem::SetScreenSize({540, 960});
  Canvas* canvas = MakeCanvas();
  canvas->GetComponent<RectTransform>()->Pin({0, 0}, {300, 300}, {10, 10});  // ignored on a root
  canvas->transform().SetLocalScale({3, 3, 1});
  ExpectRect(canvas->GetComponent<RectTransform>()->screenRect(), {0, 0, 540, 960}, "root canvas");
}
