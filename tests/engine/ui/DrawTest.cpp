/*
 * Records what the UI sends to a null renderer and compares the kind, order, place and colour of
 * the draw calls. The fixture hands its renderer to the render system; a test lays out canvases
 * and images, runs a Step to draw them, and reads the recorded calls. Canvas positions count up
 * from the bottom of a 1080 x 1920 layout, whereas draw calls count down from the top in pixels,
 * so expected points are flipped and halved.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

class DrawTest : public UiTest {
 protected:
  NullRenderer renderer{{540, 960}};
  DrawTest() {
    engine().GetSystem<RenderSystem>().SetRenderer(&renderer);
    renderer.SetRecording(true);
  }
  // The render system holds a pointer to a member of this class. It is cleared here because the
  // base fixture is torn down only after renderer is gone.
  ~DrawTest() override { engine().GetSystem<RenderSystem>().SetRenderer(nullptr); }
};

TEST_F(DrawTest, CanvasesDrawInSortingOrderAtTheRendererSizeWithGroupAlpha) {
  // Made first yet sorted higher, so drawing in order of creation would fail.
  Canvas* top = MakeCanvas(3, "top");
  Canvas* bottom = MakeCanvas(1, "bottom");
  Image* badge = MakeImage("badge", top, {0, 1720}, {200, 200});  // top-left corner
  badge->shape = Image::Shape::Circle;
  badge->color = Color(1, 0, 0, 1);
  top->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* bar = MakeImage("bar", bottom, {0, 0}, {1080, 180});
  bar->shape = Image::Shape::RoundedRect;
  RectTransform* label = CreateUIObject("label", &bar->transform());
  label->Stretch();
  // The size tags cut the label into "$" and "15M", each drawn by its own text call.
  label->gameObject().AddComponent<Text>()->SetText("<size=70%>$<size=100%>15M");
  Step();

  const auto& calls = renderer.calls();
  ASSERT_EQ(calls.size(), 4u);  // the bar, two text runs, the badge on top
  EXPECT_EQ(calls[0].kind, DrawKind::FillRoundedRect);
  // The bar's centre is (540, 90) in canvas units, which gives x = 540 / 2 and y = (1920 - 90) /
  // 2.
  EXPECT_EQ(calls[0].at, glm::vec2(270, 915)) << "the bottom bar at half the reference size";
  EXPECT_EQ(calls[1].kind, DrawKind::Text);
  EXPECT_EQ(calls[3].kind, DrawKind::FillCircle);
  EXPECT_EQ(calls[3].at, glm::vec2(50, 50));
  EXPECT_FLOAT_EQ(calls[3].color.a, 0.5f);
  EXPECT_EQ(EventSystem::screenSize(), Vec2(540, 960)) << "the canvas follows the renderer";
}

TEST_F(DrawTest, FilledImagesAndInvisibleElements) {
  Canvas* canvas = MakeCanvas();
  Image* clock = MakeImage("clock", canvas, {0, 0}, {100, 100});
  clock->type = Image::Type::Filled;
  clock->fillAmount = 0.25f;
  Image* empty = MakeImage("empty", canvas, {0, 0}, {100, 100});
  empty->type = Image::Type::Filled;
  empty->fillAmount = 0.0f;
  MakeImage("faded", canvas, {0, 0}, {100, 100})->color = Color::Clear();
  Image* coin = MakeImage("coin", canvas, {0, 0}, {100, 100});
  coin->sprite = "coin";
  Step();
  EXPECT_EQ(renderer.count(DrawKind::RadialFillRect), 1);
  EXPECT_EQ(renderer.count(DrawKind::Sprite), 1);
  EXPECT_EQ(renderer.total(), 2) << "an empty fill and a clear colour draw nothing";
}

TEST_F(DrawTest, TopmostCanvasesCoverEveryOtherOverlay) {
  Subscription readout = engine().GetSystem<RenderSystem>().AddOverlay(100, [](Renderer& r) {
    r.DrawLine({0, 0}, {1, 1}, 1.0f, Color::White());
  });
  MakeImage("advert", MakeCanvas(EventSystem::kTopSortingOrder, "advert"), {0, 0}, {100, 100});
  // A circle here against the default rounded rectangle above lets the draw kinds alone tell the
  // canvases apart.
  MakeImage("game", MakeCanvas(EventSystem::kTopSortingOrder - 1, "game"), {0, 0}, {100, 100})->shape =
      Image::Shape::Circle;
  Step();
  const auto& calls = renderer.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, DrawKind::FillCircle) << "lower canvases under the other overlays";
  EXPECT_EQ(calls[1].kind, DrawKind::Line);
  EXPECT_EQ(calls[2].kind, DrawKind::FillRoundedRect) << "the topmost canvas last, drawn once";
}

TEST_F(DrawTest, AButtonsFaceStandsOnAShadedLipAndSinksOntoItWhilePressed) {
  Canvas* canvas = MakeCanvas();
  // 400 x 200 canvas units at the top-left: 200 x 100 pixels, 7 pixels of depth at this scale.
  Image* face = MakeImage("face", canvas, {0, 1720}, {400, 200});
  face->shape = Image::Shape::RoundedRect;
  face->color = Color(0.2f, 0.4f, 1.0f, 1.0f);
  face->gameObject().AddComponent<Button>();
  ASSERT_EQ(face->depth, Image::kButtonDepth);
  Step();
  const float d = Image::kButtonDepth * 0.5f;
  auto rects = [&] {
    std::vector<DrawCall> out;
    // Copies the calls, so up still holds the raised state after later steps.
    for (const DrawCall& c : renderer.calls())
      if (c.kind == DrawKind::FillRoundedRect) out.push_back(c);
    return out;
  };
  auto up = rects();
  ASSERT_EQ(up.size(), 3u);  // lip, lit top, face
  EXPECT_LT(up[0].color.b, face->color.b) << "the lip is darker";
  EXPECT_GT(up[1].color.r, face->color.r) << "the top edge is lit";
  EXPECT_EQ(up[2].color, face->color);
  EXPECT_GT(up[0].at.y, up[2].at.y) << "the lip shows under the face";

  // The face covers x 0..200 and y 860..960 in pixels from the bottom, so this is its centre.
  Input::QueuePointer({100, 910}, true);  // pointer y grows upwards
  Step();
  auto down = rects();
  ASSERT_EQ(down.size(), 2u) << "no lip under a pressed face";
  // Draw y grows downwards, so sinking makes it larger. back() is the face, drawn last in both
  // lists.
  EXPECT_NEAR(down.back().at.y - up.back().at.y, d, 0.01f) << "the face moves down by its depth";

  MakeImage("flat", canvas, {0, 0}, {400, 200})->shape = Image::Shape::RoundedRect;
  Input::QueuePointer({100, 910}, false);
  Step();
  // Three for the released button and one for the flat image.
  EXPECT_EQ(rects().size(), 4u) << "an image that is no button's face stays flat";
}
