/*
 * Draws real frames with SDL's software renderer into an offscreen window and checks the pixels.
 * The fixture opens the window and hands its renderer to the render system. A test adds shapes to
 * the world, or an overlay that calls the renderer directly, then takes a screenshot, which steps
 * one frame, saves a PNG and loads it again for probing. Overlays run only while their
 * Subscription lives, so it stays in a local for the whole test, and the values its lambda
 * captures by reference are declared before it. The last test needs no working window and covers
 * failed loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Compares red, green and blue one by one and ignores alpha, so a translucent colour matches its
// opaque twin. The default tolerance of 0.02 is about 5 of 255 levels.
bool Near(Color a, Color b, float tol = 0.02f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// The offscreen video driver and the software renderer: no display needed.
class SdlRendererTest : public TestWorld {
 protected:
  // The variables must be set before Window::Open, because SDL picks its drivers when it starts
  // up; the final 1 replaces values already in the environment. A constructor cannot use ASSERT,
  // so a failed open is only recorded here, and each test asserts the window before using it.
  SdlRendererTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    window = Window::Open(WindowDef{}, error);
    EXPECT_TRUE(window) << error;
    if (window) system().SetRenderer(&window->renderer());
  }
  // Runs before the window member is destroyed, so the render system lets go of the renderer while
  // it still exists.
  ~SdlRendererTest() override { system().SetRenderer(nullptr); }
  RenderSystem& system() { return engine().GetSystem<RenderSystem>(); }
  // Dereferences the window, so it may only be called once the test has asserted that it opened.
  Renderer& r() { return window->renderer(); }

  // Draws one frame through the render system and reads it back.
  PixelImage Shot() {
    // A second shot in the same test writes to the same path, so an image must be loaded before
    // the next one is taken. Shot does so before it returns.
    const auto path = world.dataDir() / "shot.png";
    bool ok = false;
    // The callback writes to a local by reference, so it has to run within the Step below; the
    // check on ok fails if the screenshot was not finished by then.
    system().RequestScreenshot(path, [&](bool done) { ok = done; });
    Step();
    EXPECT_TRUE(ok);
    auto img = PixelImage::Load(path);
    EXPECT_TRUE(img);
    return img ? *img : PixelImage{};
  }
  // Returns the component so that the caller can still set its size or radius before the frame is
  // drawn.
  ShapeRenderer* Shape(ShapeKind kind, glm::vec2 at, Color fill, int layer = 0) {
    GameObject* go = GameObject::Create("shape");
    go->transform().SetPosition({at, 0});
    auto* s = go->AddComponent<ShapeRenderer>();
    s->shape = kind;
    s->fillColor = fill;
    s->sortingLayer = layer;
    return s;
  }

  std::unique_ptr<Window> window;
};

TEST_F(SdlRendererTest, ScreenshotShowsWorldShapesWhereTheCameraPutsThem) {
  ASSERT_TRUE(window);
  const Color red(1, 0, 0), blue(0, 0, 1);
  system().clearColor = Color::Hex(0x204060);
  Shape(ShapeKind::Circle, {0, 0}, red)->radius = 1.0f;
  auto* box = Shape(ShapeKind::Box, {3, 5}, blue);
  // At 48 pixels a unit around (270, 480), with y turned over, the centre (3, 5) lands on (414,
  // 240). Half the box is 24 x 48 pixels, so a probe 20 right and 40 down is inside and one 30 to
  // the right is outside.
  box->size = {1, 2};
  PixelImage img = Shot();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  EXPECT_TRUE(Near(img.At(270, 480), red));
  EXPECT_TRUE(Near(img.At(270 + 44, 480), red));                  // inside the 48-pixel radius
  EXPECT_TRUE(Near(img.At(270 + 52, 480), system().clearColor));  // just outside it
  EXPECT_TRUE(Near(img.At(270 + 144, 480 - 240), blue));
  EXPECT_TRUE(Near(img.At(270 + 144 + 20, 480 - 240 + 40), blue));  // the box is 48 x 96 pixels
  EXPECT_TRUE(Near(img.At(270 + 144 + 30, 480 - 240), system().clearColor));
  EXPECT_TRUE(Near(img.At(3, 3), system().clearColor));
}

TEST_F(SdlRendererTest, LaterLayersCoverEarlierOnes) {
  ASSERT_TRUE(window);
  Shape(ShapeKind::Circle, {0, 0}, Color(0, 1, 0), 1);
  // With a radius of 0.5, or 24 pixels, green spans x 246 to 294 and red 270 to 318. The probe at
  // 310 therefore sees red alone, which shows that the lower layer was drawn at all.
  Shape(ShapeKind::Circle, {0.5f, 0}, Color(1, 0, 0), 0);  // created later, drawn first
  PixelImage img = Shot();
  EXPECT_TRUE(Near(img.At(270, 480), Color(0, 1, 0)));
  EXPECT_TRUE(Near(img.At(270 + 40, 480), Color(1, 0, 0)));
}

TEST_F(SdlRendererTest, PrimitivesCoverTheirAreasOnly) {
  ASSERT_TRUE(window);
  const Color bg = Color::Black(), fill(1, 1, 0);
  system().clearColor = bg;
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    // Angle 90 points straight up. Half a turn clockwise from there sweeps the right side, while a
    // quarter turn the other way sweeps the top left.
    out.FillRadial({100, 100}, 50, RadialFill{0.5f, 90, true}, fill);             // the right half
    out.FillRadial(Rect{200, 50, 100, 100}, RadialFill{0.25f, 90, false}, fill);  // top-left quarter
    out.FillRoundedRect({50, 300, 200, 100}, 40, fill);
    out.DrawRing({400, 400}, 20, 40, fill);
    out.DrawLine({50, 600}, {250, 600}, 10, fill);
    // The clip spans x 300 to 350 and the circle 260 to 340, so the probe at 320 is filled and the
    // one at 280, inside the circle, is not.
    out.PushClip({300, 550, 50, 100});
    out.FillCircle({300, 600}, 40, fill);  // only its right half is inside the clip
    out.PopClip();
    out.FillCircle({450, 100}, 30, Color(1, 1, 1, 0.5f));  // translucent shapes blend
    out.FillCircle({450, 200}, 30, Color(0, 0, 1));
    out.FillCircle({450, 200}, 30, Color(1, 0, 0, 0.5f));
  });
  PixelImage img = Shot();
  // Half-transparent white over black gives 0.5 in each channel; half-transparent red over blue
  // gives (0.5, 0, 0.5).
  EXPECT_TRUE(Near(img.At(450, 100), Color(0.5f, 0.5f, 0.5f), 0.03f));
  EXPECT_TRUE(Near(img.At(450, 200), Color(0.5f, 0.0f, 0.5f), 0.03f));
  struct Probe {
    int x, y;
    bool filled;
  };
  // Probes come in filled and empty ones so that a shape drawn too large fails as well as one left
  // out. For example, (52, 302) lies in the rounded rectangle's bounds, but it is about 54 pixels
  // from the corner's arc centre (90, 340), beyond the radius of 40.
  const Probe probes[] = {
      {120, 100, true},  {80, 100, false},  {100, 80, true},   {100, 120, true},  {220, 70, true},
      {280, 70, false},  {220, 130, false}, {280, 130, false}, {150, 350, true},  {52, 302, false},
      {248, 398, false}, {60, 350, true},   {400, 400, false}, {430, 400, true},  {445, 400, false},
      {150, 600, true},  {150, 608, false}, {320, 600, true},  {280, 600, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(Near(img.At(p.x, p.y), fill), p.filled) << p.x << "," << p.y;
}

TEST_F(SdlRendererTest, TextIsMeasuredAndDrawnInItsBox) {
  ASSERT_TRUE(window);
  const glm::vec2 wide = r().MeasureText("WWWW", 40), narrow = r().MeasureText("iiii", 40);
  EXPECT_GT(wide.x, narrow.x * 2);
  EXPECT_NEAR(wide.y, 40 * 1.16f, 3);
  EXPECT_NEAR(r().MeasureText("WWWW", 80).x, wide.x * 2, wide.x * 0.1f);
  EXPECT_GT(r().MeasureText("WWWW", 40, true).x, r().MeasureText("WWWW", 40, false).x);
  // An empty string has no width but keeps a line's height, which lets a layout leave room for a
  // blank line.
  EXPECT_EQ(r().MeasureText("", 40).x, 0.0f);
  EXPECT_GT(r().MeasureText("", 40).y, 0.0f);

  system().clearColor = Color::Black();
  glm::vec2 drawn{};
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    drawn = out.DrawText("HHHH", {270, 100}, TextStyle{60, Color(1, 0, 0), TextAlign::Center, TextVAlign::Top});
  });
  PixelImage img = Shot();
  // DrawText returns the size it drew, which has to equal the measured size exactly, since callers
  // place things by measuring first.
  EXPECT_EQ(drawn, r().MeasureText("HHHH", 60));
  int red = 0, outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 540; ++x) {
      if (!Near(img.At(x, y), Color(1, 0, 0), 0.1f)) continue;
      // The text is centred on x 270 and hangs down from y 100; one pixel of slack on each side
      // allows for rounding.
      const bool inBox = x >= 270 - drawn.x / 2 - 1 && x <= 270 + drawn.x / 2 + 1 && y >= 99 && y <= 101 + drawn.y;
      (inBox ? red : outside)++;
    }
  EXPECT_GT(red, 400);
  EXPECT_EQ(outside, 0);
}

TEST_F(SdlRendererTest, SeeThroughRoundedRectsBlendOnceAcrossTheirParts) {
  ASSERT_TRUE(window);
  system().clearColor = Color::Black();
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    // The fractional position makes the parts of the shape meet between whole pixels. An overlap
    // would blend twice and show 0.75 instead of 0.5, and a gap would show the black ground.
    out.FillRoundedRect({100.3f, 100.6f, 200, 120}, 30, Color(1, 1, 1, 0.5f));
    out.FillRoundedRect({100, 300, 200, 120}, 30, Color(0, 1, 0));
  });
  PixelImage img = Shot();
  const Color half(0.5f, 0.5f, 0.5f);
  // Across the body, through the side strips and the middle: one even shade, no seam.
  for (int x = 102; x <= 298; x += 2) {
    EXPECT_TRUE(Near(img.At(x, 160), half, 0.03f)) << x;
    EXPECT_TRUE(Near(img.At(x, 360), Color(0, 1, 0))) << x;
  }
  for (int y = 104; y <= 216; y += 2) EXPECT_TRUE(Near(img.At(200, y), half, 0.03f)) << y;
  // The corners are round: their very tips stay clear.
  EXPECT_TRUE(Near(img.At(102, 103), Color::Black()));
  EXPECT_TRUE(Near(img.At(298, 418), Color::Black()));
  EXPECT_TRUE(Near(img.At(99, 160), Color::Black()));
}

TEST_F(SdlRendererTest, OutlinesHaveSmoothEdges) {
  ASSERT_TRUE(window);
  system().clearColor = Color::Black();
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    out.DrawCircle({120, 120}, 60, 4, Color::White());
    out.DrawRoundedRect({250, 60, 200, 120}, 30, 4, Color::White());
  });
  PixelImage img = Shot();
  // Pixels part-way between the outline and the ground: the edges fade rather than step.
  auto soft = [&](int x0, int y0, int x1, int y1) {
    // Ground and solid ink both fall outside 0.15 to 0.85, so a hard-edged outline would count as
    // zero.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += img.At(x, y).r > 0.15f && img.At(x, y).r < 0.85f;
    return n;
  };
  EXPECT_GT(soft(50, 50, 190, 190), 100);  // all round the circle
  EXPECT_GT(soft(240, 50, 290, 100), 10);  // a corner of the rectangle
  EXPECT_TRUE(Near(img.At(120 + 60, 120), Color::White(), 0.1f));
  EXPECT_TRUE(Near(img.At(120, 120), Color::Black()));
  EXPECT_TRUE(Near(img.At(350, 60), Color::White(), 0.1f));  // the straight side stands on the edge
  EXPECT_TRUE(Near(img.At(350, 120), Color::Black()));
}

TEST_F(SdlRendererTest, TurnedStrokesFadeAtTheirSidesAndKeepTheirInk) {
  ASSERT_TRUE(window);
  system().clearColor = Color::Black();
  // A slanted line of each kind of width, a turned square's outline and an open polyline.
  const float widths[] = {0.6f, 1.5f, 4.0f};
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    for (int i = 0; i < 3; ++i) {
      const float y = 40.0f + 80.0f * static_cast<float>(i);
      out.DrawLine({20, y}, {220, y + 50}, widths[i], Color::White());
    }
    const glm::vec2 diamond[4] = {{350, 40}, {410, 100}, {350, 160}, {290, 100}};
    out.DrawPolygon(diamond, 3.0f, Color::White());
    const glm::vec2 zigzag[4] = {{260, 220}, {300, 300}, {340, 220}, {380, 300}};
    out.DrawPolyline(zigzag, 2.0f, Color::White());
  });
  PixelImage img = Shot();
  auto count = [&](int x0, int y0, int x1, int y1, float lo, float hi) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += img.At(x, y).r > lo && img.At(x, y).r < hi;
    return n;
  };
  auto ink = [&](int x0, int y0, int x1, int y1) {
    float sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += img.At(x, y).r;
    return sum;
  };
  const float length = std::sqrt(200.0f * 200.0f + 50.0f * 50.0f);
  float inks[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(widths[i]);
    const int y = 40 + 80 * i;
    // Between its ends, where the butt ends play no part.
    EXPECT_GT(count(60, y - 5, 180, y + 55, 0.08f, 0.85f), 60) << "the sides fade";
    // The software target puts vertices on whole pixels, so a stroke's ink is its width's only
    // roughly; a hairline must still stay lighter than a wider stroke.
    const float expected = widths[i] * length * (120.0f / 200.0f);
    inks[i] = ink(60, y - 10, 180, y + 60);
    EXPECT_NEAR(inks[i], expected, expected * 0.5f) << "about as much ink as its width covers";
  }
  // The tolerance bands above overlap, roughly 37 to 111 for the hairline and 93 to 278 for the
  // next width, so the order of the strokes needs its own check.
  EXPECT_LT(inks[0], inks[1]);
  EXPECT_LT(inks[1], inks[2]);
  // The upper limit of 2 lets fully white pixels count too, not just faded ones.
  EXPECT_EQ(count(0, 0, 20, 20, 0.02f, 2.0f), 0) << "nothing beside the strokes";
  EXPECT_GT(count(290, 40, 410, 160, 0.15f, 0.85f), 80) << "the turned outline fades too";
  EXPECT_TRUE(Near(img.At(350, 100), Color::Black()));
  EXPECT_GT(count(260, 220, 380, 300, 0.15f, 0.85f), 60);
}

TEST_F(SdlRendererTest, ARingThatGrowsEveryFrameHasSmoothEdgesToo) {
  ASSERT_TRUE(window);
  system().clearColor = Color::Black();
  float radius = 40;
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    out.DrawCircle({200, 200}, radius, 4, Color::White());
    radius += 3;  // a new size every frame: never one of the kept ring textures
  });
  // These frames draw radii 40, 43 and 46, and the shot then draws 49, which still fits the
  // 200-pixel square scanned below.
  Step(3);
  PixelImage img = Shot();
  int soft = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 300; ++x) soft += img.At(x, y).r > 0.15f && img.At(x, y).r < 0.85f;
  EXPECT_GT(soft, 100);
}

TEST_F(SdlRendererTest, OutlinedTextHasItsRimAroundTheGlyphs) {
  ASSERT_TRUE(window);
  // On a white ground, black pixels can only come from the rim.
  system().clearColor = Color::White();
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    TextStyle style{40, Color(1, 0, 0), TextAlign::Left, TextVAlign::Top};
    style.outline = Color::Black();
    out.DrawText("HI", {100, 100}, style);
  });
  PixelImage img = Shot();
  int red = 0, rim = 0, rimBesideRed = 0;
  for (int y = 90; y < 160; ++y)
    for (int x = 90; x < 200; ++x) {
      if (Near(img.At(x, y), Color(1, 0, 0), 0.1f)) ++red;
      if (!Near(img.At(x, y), Color::Black(), 0.1f)) continue;
      ++rim;
      bool nearRed = false;
      // Looks up to 3 pixels each way for red, with a looser tolerance so that blended glyph edges
      // count. A rim pixel without red nearby would make the two totals differ.
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) nearRed |= Near(img.At(x + dx, y + dy), Color(1, 0, 0), 0.2f);
      rimBesideRed += nearRed;
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(rim, 100);
  EXPECT_EQ(rimBesideRed, rim);  // the rim hugs the glyphs
}

TEST_F(SdlRendererTest, TextCacheEvictsTheLeastRecentlyUsedAndKeepsDrawing) {
  ASSERT_TRUE(window);
  auto* sdl = dynamic_cast<SdlRenderer*>(&r());
  ASSERT_TRUE(sdl);
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    // With the one below, these make 2101 different strings, more than the 2048 the cache may
    // hold, so some must be evicted within the frame. They are drawn at the top left, away from
    // the area counted later.
    for (int i = 0; i < 2100; ++i) out.DrawText(std::to_string(i), {10, 10}, TextStyle{12, Color(1, 0, 0)});
    out.DrawText("LAST", {270, 480}, TextStyle{60, Color(1, 0, 0), TextAlign::Center, TextVAlign::Middle});
  });
  PixelImage img = Shot();  // every string of the frame was drawn, even those evicted before the end
  EXPECT_LE(sdl->cachedTexts(), 2048u);
  int red = 0;
  for (int y = 440; y < 520; ++y)
    for (int x = 150; x < 390; ++x) red += Near(img.At(x, y), Color(1, 0, 0), 0.1f);
  EXPECT_GT(red, 300);
}

TEST_F(SdlRendererTest, GlyphPagesStartSmallAndGrowWithTheirGlyphsMidFrame) {
  ASSERT_TRUE(window);
  auto* sdl = dynamic_cast<SdlRenderer*>(&r());
  ASSERT_TRUE(sdl);
  system().clearColor = Color::Black();
  const TextStyle style{40, Color(1, 0, 0), TextAlign::Center, TextVAlign::Top};
  bool alphabet = false;
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    out.DrawText("12", {270, 100}, style);
    // Then enough glyphs of the same page to outgrow it in the same frame: what was drawn from
    // it before still shows.
    if (alphabet) out.DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {270, 500}, style);
  });
  Shot();
  // Taken after a frame with the digits alone, as the baseline the grown pages are compared with.
  const size_t small = sdl->textureBytesByKind().glyphs;
  EXPECT_LE(small, size_t{2} * 192 * 192 * 4);  // two digits: a page or two at their first size
  // The overlay reads this by reference, so the next shot draws the letters after the digits.
  alphabet = true;
  PixelImage img = Shot();
  EXPECT_GT(sdl->textureBytesByKind().glyphs, small);
  auto red = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 540; ++x) n += Near(img.At(x, y), Color(1, 0, 0), 0.1f);
    return n;
  };
  EXPECT_GT(red(95, 160), 150);   // the digits
  EXPECT_GT(red(495, 560), 1000);  // the letters
}

TEST_F(SdlRendererTest, MirroredTextDrawsAsMuchInkAsUpright) {
  ASSERT_TRUE(window);
  system().clearColor = Color::Black();
  float mirror = 1.0f;
  Subscription overlay = system().AddOverlay(0, [&](Renderer& out) {
    out.PushTransform();
    out.Translate({270, 300});
    // Scaling after the translation flips the text about its own centre, so both versions fill the
    // same box and one set of limits serves both.
    out.Scale({mirror, 1.0f});
    out.DrawText("RFPK", {0, 0}, TextStyle{60, Color(1, 0, 0), TextAlign::Center, TextVAlign::Middle});
    out.PopTransform();
  });
  auto ink = [&] {
    PixelImage img = Shot();
    int n = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 540; ++x)
        if (Near(img.At(x, y), Color(1, 0, 0), 0.1f)) (std::abs(y - 300) < 45 && std::abs(x - 270) < 110 ? n : outside)++;
    EXPECT_EQ(outside, 0);
    return n;
  };
  // Each call takes a new shot, so the mirror value has to be changed between the two.
  const int upright = ink();
  mirror = -1.0f;
  const int mirrored = ink();
  EXPECT_GT(upright, 500);
  EXPECT_NEAR(mirrored, upright, upright / 10);
}

// Stands outside the fixture, whose constructor expects a window to open, and so sets the SDL
// drivers itself. A failed open yields a false result plus a message naming the font, and a failed
// image load an empty result.
TEST(SdlSetup, MissingFontsAndImagesAreReported) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  WindowDef def;
  def.fonts = FontFiles::In("/nonexistent-fonts");
  std::string error;
  EXPECT_FALSE(Window::Open(def, error));
  EXPECT_NE(error.find("DejaVuSans"), std::string::npos) << error;
  EXPECT_FALSE(PixelImage::Load("/nonexistent/shot.png"));
  EXPECT_TRUE(Log::Contains("could not be read"));
}

}  // namespace
