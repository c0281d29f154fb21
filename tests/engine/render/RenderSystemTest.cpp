#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

class RenderSystemTest : public TestWorld {
 protected:
  RenderSystemTest() {
    null.SetRecording(true);
    system().SetRenderer(&null);
  }
  ~RenderSystemTest() override { system().SetRenderer(nullptr); }
  RenderSystem& system() { return engine().GetSystem<RenderSystem>(); }

  // A circle whose red channel names it, so the recorded order reads back as names.
  ShapeRenderer* Circle(int name, glm::vec2 at = {0, 0}, int layer = 0, int order = 0) {
    GameObject* go = GameObject::Create("c" + std::to_string(name));
    go->transform().SetPosition({at, 0});
    auto* s = go->AddComponent<ShapeRenderer>();
    s->fillColor = Color(static_cast<float>(name) / 100.0f, 0, 0);
    s->sortingLayer = layer;
    s->orderInLayer = order;
    return s;
  }
  std::vector<int> Order() const {
    std::vector<int> out;
    for (const DrawCall& c : null.calls())
      if (c.kind == DrawKind::FillCircle) out.push_back(static_cast<int>(std::lround(c.color.r * 100)));
    return out;
  }

  NullRenderer null;
};

TEST_F(RenderSystemTest, DrawsBySortingLayerThenOrderThenCreation) {
  Circle(1, {}, 2, 0);
  Circle(2, {}, 0, 5);
  Circle(3, {}, 0, 0);
  Circle(4, {}, 1, -3);
  Circle(5, {}, 0, 0);
  Circle(6, {}, -1, 9);
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{6, 3, 5, 2, 4, 1}));
}

TEST_F(RenderSystemTest, HidesInactiveDisabledAndDestroyedVisuals) {
  ShapeRenderer* a = Circle(1);
  ShapeRenderer* b = Circle(2);
  ShapeRenderer* c = Circle(3);
  ShapeRenderer* child = Circle(4);
  child->transform().SetParent(&a->transform());
  Circle(5);
  a->gameObject().SetActive(false);  // hides its child as well
  b->SetEnabled(false);
  Destroy(&c->gameObject());
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{5}));
  a->gameObject().SetActive(true);
  b->SetEnabled(true);
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(RenderSystemTest, MapsWorldThroughTheCameraAndTheObjectsTransform) {
  Circle(1, {0, 0});
  ShapeRenderer* moved = Circle(2, {0, 5});
  ShapeRenderer* child = Circle(3);
  child->transform().SetParent(&moved->transform(), false);
  child->transform().SetLocalPosition({1, 0, 0});
  moved->transform().SetAngleZ(90);  // the child's local x now points up the world
  GameObject* line = GameObject::Create("line");
  line->transform().SetPosition({100, 100, 0});  // ignored: the points are in world space
  auto* lr = line->AddComponent<LineRenderer>();
  lr->points = {{-1, -1}, {1, 1}};
  engine().GetSystem<RenderSystem>().camera().SetPosition(glm::vec2(0, 1));
  Step();
  ASSERT_EQ(null.calls().size(), 4u);
  // 540 x 960 pixels, 48 per unit, camera at (0, 1): the origin is one unit below the centre.
  EXPECT_NEAR(null.calls()[0].at.x, 270, 1e-3);
  EXPECT_NEAR(null.calls()[0].at.y, 480 + 48, 1e-3);
  EXPECT_NEAR(null.calls()[1].at.y, 480 - 4 * 48, 1e-3);
  EXPECT_NEAR(null.calls()[2].at.x, 270, 1e-3);
  EXPECT_NEAR(null.calls()[2].at.y, 480 - 5 * 48, 1e-3);
  EXPECT_EQ(null.calls()[3].kind, DrawKind::Polyline);
  EXPECT_NEAR(null.calls()[3].at.x, 270 - 48, 1e-3);
  EXPECT_NEAR(null.calls()[3].at.y, 480 + 2 * 48, 1e-3);
}

TEST_F(RenderSystemTest, OverlaysRunAfterTheWorldInOrderWhileSubscribed) {
  Circle(1);
  std::vector<std::string> ran;
  Subscription late = system().AddOverlay(10, [&](Renderer& r) {
    ran.push_back("late");
    r.DrawText("hud", {5, 5}, {});
  });
  Subscription early = system().AddOverlay(-1, [&](Renderer&) { ran.push_back("early"); });
  Subscription alsoLate = system().AddOverlay(10, [&](Renderer&) { ran.push_back("late2"); });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late", "late2"}));
  ASSERT_EQ(null.calls().size(), 2u);
  EXPECT_EQ(null.calls()[0].kind, DrawKind::FillCircle);
  EXPECT_EQ(null.calls()[1].text, "hud");
  EXPECT_EQ(null.calls()[1].at, glm::vec2(5, 5));  // overlays draw in plain screen pixels

  ran.clear();
  late.Reset();
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late2"}));
}

TEST_F(RenderSystemTest, ZeroSizeTargetDrawsNothingAndKeepsTheCamera) {
  Circle(1);
  null.SetOutputSize({0, 0});
  Step(3);
  EXPECT_EQ(system().framesDrawn(), 0);
  EXPECT_EQ(null.frames(), 0);
  EXPECT_EQ(system().camera().screenSize(), glm::vec2(540, 960));
  null.SetOutputSize({1080, 1920});
  Step();
  EXPECT_EQ(system().framesDrawn(), 1);
  EXPECT_EQ(system().camera().screenSize(), glm::vec2(1080, 1920));
}

TEST_F(RenderSystemTest, GearAndLabelDrawTheirParts) {
  ShapeRenderer* gear = Circle(1);
  gear->shape = ShapeKind::Gear;
  gear->teeth = 12;
  gear->outlineColor = Color::Black();
  gear->outlineWidth = 0.05f;
  const auto outline = gear->GearOutline();
  ASSERT_EQ(outline.size(), 48u);
  for (size_t i = 0; i < outline.size(); ++i) {
    const float r = glm::length(outline[i]);
    EXPECT_NEAR(r, (i % 4 == 0 || i % 4 == 3) ? gear->innerRadius : gear->outerRadius, 1e-4f) << i;
  }
  auto* label = GameObject::Create("label")->AddComponent<TextLabel>();
  label->SetText("x<br><color=#00FF00>y</color>");
  Step();
  EXPECT_EQ(null.count(DrawKind::FillPolygon), 12);  // one per tooth
  EXPECT_EQ(null.count(DrawKind::DrawPolygon), 1);
  EXPECT_EQ(null.count(DrawKind::Text), 2);
  const DrawCall& y = null.calls().back();
  EXPECT_EQ(y.text, "y");
  EXPECT_EQ(y.color, Color(0, 1, 0));
  EXPECT_GT(y.at.y, null.calls()[null.calls().size() - 2].at.y);  // the second line is lower on screen
}

TEST_F(RenderSystemTest, LeavesOutWhatLiesWhollyOutsideTheCamerasView) {
  // 11.25 x 20 units around (0, 0): x within 5.625, y within 10. Circles have radius 0.5.
  Circle(1, {0, 0});
  Circle(2, {6.0f, 0});    // its edge reaches in
  Circle(3, {6.2f, 0});    // just outside
  Circle(4, {30, 2});      // a board beside the field
  Circle(5, {0, -22.5f});  // a stage below
  Circle(6, {0, 10.4f});   // over the top edge
  ShapeRenderer* big = Circle(7, {7.0f, 0});
  big->transform().SetLocalScale(Vec3(3.0f));  // three times the size: reaches in
  ShapeRenderer* parked = Circle(8);
  GameObject* holder = GameObject::Create("holder");
  holder->transform().SetPosition({0, 40, 0});
  parked->transform().SetParent(&holder->transform(), false);  // under a parent far away
  auto label = [](glm::vec2 at, const char* text, TextAlign align) {
    GameObject* go = GameObject::Create(text);
    go->transform().SetPosition({at, 0});
    auto* t = go->AddComponent<TextLabel>();
    t->SetText(text);
    t->alignment = align;
    return t;
  };
  label({8, 0}, "REACHES IN", TextAlign::Right);
  label({8, 1}, "STAYS OUT", TextAlign::Left);
  label({0, 10.5f}, "ABOVE", TextAlign::Center);
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 6, 7}));
  ASSERT_EQ(null.count(DrawKind::Text), 1);
  EXPECT_EQ(null.calls().back().text, "REACHES IN");
  EXPECT_EQ(system().visualsDrawn(), 5);

  system().camera().SetPosition(glm::vec2(30, 0));  // the camera moves to the board
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{4}));
}

TEST_F(RenderSystemTest, AShadedBodyShowsItsDarkSideAwayFromTheShineAndTheTurnTakesItAlong) {
  ShapeRenderer* ball = Circle(50);
  ball->shade = 0.4f;
  ball->outlineWidth = 0.1f;
  ball->outlineColor = Color::White();
  ball->innerRimColor = Color::Black();
  for (float turn : {0.0f, 180.0f}) {
    ball->transform().SetRotation(engine::Quat(glm::vec3(0, 0, glm::radians(turn))));
    Step();
    std::vector<DrawCall> discs;
    for (const DrawCall& c : null.calls())
      if (c.kind == DrawKind::FillCircle) discs.push_back(c);
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_NEAR(discs[0].color.r, 0.3f, 1e-4f) << "the shade under the body";
    EXPECT_NEAR(discs[1].color.r, 0.5f, 1e-4f);
    // The body leans to the upper left of the screen (y down), or the lower right turned over.
    const glm::vec2 lean = discs[1].at - discs[0].at;
    EXPECT_EQ(lean.x < 0 && lean.y < 0, turn == 0.0f) << turn;
    EXPECT_EQ(null.count(DrawKind::DrawCircle), 2) << "the rim and the line inside it";
  }
}

TEST_F(RenderSystemTest, ALayerClipKeepsItsSliceInsideItsBoxesAndLeavesTheRestAlone) {
  // Two trays on the slice (1, 10): one around y = -5, one a stage lower (out of view).
  system().SetLayerClip(1, 10, {Rect{-5, -6, 10, 2}, Rect{-5, -28.5f, 10, 2}});
  Circle(1, {0, -5}, 1, 10);  // in the first tray
  Circle(2, {0, 0}, 1, 10);   // over the field: not drawn
  Circle(3, {0, 0}, 1, 0);    // the same layer, another slice: untouched
  Circle(4, {2, -4.5f}, 1, 10);
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 4}));
  for (const DrawCall& c : null.calls()) {
    const int name = static_cast<int>(std::lround(c.color.r * 100));
    EXPECT_EQ(c.clipped, name != 3) << name;
    // 48 pixels a unit around the screen's centre (270, 480): x 30..510, y 672..768.
    if (c.clipped) {
      EXPECT_EQ(c.clip, (Rect{30, 672, 480, 96})) << name;
    }
  }
  EXPECT_EQ(null.clipDepth(), 0);

  system().camera().SetPosition(glm::vec2(0, -22.5f));  // the lower tray comes into view
  Circle(5, {0, -27.5f}, 1, 10);
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{5}));
  system().SetLayerClip(1, 10, {});  // lifted: everything in view is drawn again
  system().camera().SetPosition(glm::vec2(0, 0));
  Step();
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(RenderSystemTest, ALabelKeptOnScreenIsBroughtInOnlyWhileItsObjectIsOnTheScreen) {
  auto label = [](glm::vec2 at, TextAlign align) {
    GameObject* go = GameObject::Create("value");
    go->transform().SetPosition({at, 0});
    auto* t = go->AddComponent<TextLabel>();
    t->SetText("$123456");
    t->alignment = align;
    t->keepOnScreen = true;
    return t;
  };
  label({5.4f, 0}, TextAlign::Left);   // on the screen at its right edge: moved left to show whole
  label({5.8f, 2}, TextAlign::Right);  // off the screen, its text reaching in: left where it is
  label({5.8f, 4}, TextAlign::Right)->keepOnScreen = false;
  Step();
  ASSERT_EQ(null.count(DrawKind::Text), 3);
  EXPECT_LT(null.calls()[0].at.x, 270 + 5.4f * 48 - 1);
  EXPECT_NEAR(null.calls()[1].at.x, null.calls()[2].at.x, 1e-3);
}

TEST_F(RenderSystemTest, AnUprightLabelReadsLevelOnATurnedObject) {
  auto label = [](bool upright) {
    GameObject* go = GameObject::Create("value");
    go->transform().SetAngleZ(90);
    auto* t = go->AddComponent<TextLabel>();
    t->SetText("ABCDEFGH");
    t->upright = upright;
    return t;
  };
  label(true);
  label(false);
  Step();
  ASSERT_EQ(null.count(DrawKind::Text), 2);
  // Centred on the screen's middle: level text starts left of it at about its own height above,
  // turned text starts below it.
  const glm::vec2 level = null.calls()[0].at, turned = null.calls()[1].at;
  EXPECT_LT(level.x, 270 - 40);
  EXPECT_LT(level.y, 480);
  EXPECT_GT(level.y, 480 - 30);
  EXPECT_GT(turned.y, 480 + 40);
}

TEST_F(RenderSystemTest, AValueThatPassedTheSafeAreasFootIsNotShownUnderTheControls) {
  TextLabel::safeArea = [](glm::vec2 out) { return Rect{0, 100, out.x, out.y - 300}; };  // foot at 760
  for (float y : {0.0f, -7.0f}) {                                                        // screen y 480 and 816
    GameObject* go = GameObject::Create("value");
    go->transform().SetPosition({0, y, 0});
    auto* t = go->AddComponent<TextLabel>();
    t->SetText(y == 0 ? "IN" : "PASSED");
    t->keepOnScreen = true;
  }
  Step();
  ASSERT_EQ(null.count(DrawKind::Text), 1);
  EXPECT_EQ(null.calls().back().text, "IN");
}

TEST_F(RenderSystemTest, PopUpsInACrowdGiveWayToTheOneDrawnFirst) {
  auto popUp = [](const char* text, glm::vec2 at, bool givesWay) {
    GameObject* go = GameObject::Create(text);
    go->transform().SetPosition({at, 0});
    auto* t = go->AddComponent<TextLabel>();
    t->SetText(text);
    t->givesWay = givesWay;
  };
  popUp("$100", {0, 0}, true);
  popUp("$200", {0.1f, 0.1f}, true);  // mostly under the first
  popUp("$300", {0, 3}, true);        // clear of it
  popUp("BEST", {0, 0}, false);       // not a pop-up: always drawn
  Step();
  std::vector<std::string> drawn;
  for (const DrawCall& c : null.calls())
    if (c.kind == DrawKind::Text) drawn.push_back(c.text);
  EXPECT_EQ(drawn, (std::vector<std::string>{"$100", "$300", "BEST"}));
  Step();  // every frame starts with nothing taken
  EXPECT_EQ(null.count(DrawKind::Text), 3);
}

TEST_F(RenderSystemTest, LabelsKeptOnScreenComeInsideOnlyWhenTheirPointIsInView) {
  auto label = [](const char* name, float x) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({x, 0, 0});
    auto* t = go->AddComponent<TextLabel>();
    t->alignment = TextAlign::Center;
    t->keepOnScreen = true;
    t->SetText("$123.4K");
    return t;
  };
  label("edge", 5.5f);   // on screen, its box half past the right edge
  label("away", 30.0f);  // an object of another board, far off the screen
  Step();
  // The one far away is not drawn on this view at all (out of the camera's sight).
  ASSERT_EQ(null.count(DrawKind::Text), 1);
  const DrawCall& edge = null.calls()[0];
  EXPECT_EQ(edge.text, "$123.4K");
  EXPECT_LT(edge.at.x, 540.0f - 20.0f) << "moved inside the screen";
}

TEST(RendererTransform, StackComposesAndUnmatchedPopResets) {
  NullRenderer r;
  r.BeginFrame(Color::Black());
  r.Translate({100, 50});
  r.PushTransform();
  r.Rotate(90);  // counter-clockwise on screen: +x turns to screen up (-y)
  r.Scale({2, 2});
  const glm::vec2 p = r.ToScreen({10, 0});
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 30, 1e-4);
  EXPECT_NEAR(r.transformScale(), 2.0f, 1e-5);
  r.PopTransform();
  EXPECT_EQ(r.ToScreen({0, 0}), glm::vec2(100, 50));
  r.PopTransform();
  EXPECT_TRUE(Log::Contains("PopTransform without a matching push"));
  EXPECT_EQ(r.ToScreen({1, 2}), glm::vec2(1, 2));
}

}  // namespace
