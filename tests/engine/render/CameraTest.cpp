/*
 * Checks how the camera fits its fixed 11.25 x 20 view into screens of other shapes and converts
 * points both ways, and how a CameraRig moves the main camera between named views. The fit runs
 * once for each screen in the parameter table. The rig tests change priorities, then read back the
 * live view and the camera position, stepping time only to let a blend run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

struct ScreenCase {
  glm::vec2 screen;
  float ppu;  // expected pixels per world unit
  Rect view;  // expected 9:16 view rectangle
};

// googletest finds this overload by argument type and uses it to show a case as, say, 540x960.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.screen.x << "x" << c.screen.y; }

class CameraTest : public TestWorld, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraTest, FitsTheViewAndRoundTrips) {
  const ScreenCase& c = GetParam();
  Camera cam;
  cam.SetScreenSize(c.screen);
  cam.SetPosition(glm::vec2(2.0f, -22.5f));
  EXPECT_NEAR(cam.pixelsPerUnit(), c.ppu, 1e-3f);
  const Rect v = cam.viewRect();
  EXPECT_NEAR(v.x, c.view.x, 1e-2f);
  EXPECT_NEAR(v.y, c.view.y, 1e-2f);
  EXPECT_NEAR(v.w, c.view.w, 1e-2f);
  EXPECT_NEAR(v.h, c.view.h, 1e-2f);

  // The view's corners are the edges of the 11.25 x 20 view; y grows upwards on screen too.
  const glm::vec2 bottomLeft = cam.ScreenToWorldPoint(glm::vec2(v.x, v.y));
  // With the camera at (2, -22.5) the corner is expected at (-3.625, -32.5).
  EXPECT_NEAR(bottomLeft.x, 2.0f - Camera::kViewWidth / 2, 1e-3f);
  EXPECT_NEAR(bottomLeft.y, -22.5f - Camera::kViewHeight / 2, 1e-3f);
  const glm::vec2 centre = cam.WorldToScreenPoint(glm::vec2(2.0f, -22.5f));
  EXPECT_NEAR(centre.x, c.screen.x / 2, 1e-3f);
  EXPECT_NEAR(centre.y, c.screen.y / 2, 1e-3f);

  for (glm::vec2 w : {glm::vec2(0, 0), glm::vec2(-5.6f, 9.9f), glm::vec2(30, 0), glm::vec2(1.25f, -40)}) {
    const glm::vec3 s = cam.WorldToScreenPoint(glm::vec3(w, 0.0f));
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);  // in front of the camera at z = -10
    const glm::vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
  }
}

// The scale is the smaller of width / 11.25 and height / 20, and the space left over is split
// evenly. For 1280 x 720 that is 36, so the view is 405 wide and starts at (1280 - 405) / 2 =
// 437.5. For 540 x 1170 it is 48, which leaves (1170 - 960) / 2 = 105 below the view.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraTest,
    ::testing::Values(ScreenCase{{540, 960}, 48.0f, {0, 0, 540, 960}},
                      ScreenCase{{1080, 1920}, 96.0f, {0, 0, 1080, 1920}},
                      // A taller phone keeps the full width; a landscape window keeps the full height.
                      ScreenCase{{540, 1170}, 48.0f, {0, 105, 540, 960}},
                      ScreenCase{{1280, 720}, 36.0f, {437.5f, 0, 405, 720}}));

using CameraEdgeTest = TestWorld;

TEST_F(CameraEdgeTest, WithoutScreenAreaStaysFinite) {
  Camera cam;
  cam.SetScreenSize({0, 0});
  const glm::vec2 w = cam.ScreenToWorldPoint(glm::vec2(100, 100));
  EXPECT_EQ(w, glm::vec2(0, 0));
  const glm::vec2 s = cam.WorldToScreenPoint(glm::vec2(3, 4));
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

class CameraRigTest : public TestWorld {
 protected:
  CameraRig* rig = GameObject::Create("Rig")->AddComponent<CameraRig>();
  glm::vec2 cam() const { return glm::vec2(Camera::main().position()); }
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndZeroBlendCuts) {
  rig->SetView("Growth", {0, 0}, 10);
  rig->SetView("Destruct", {0, -22.5f}, 0);
  EXPECT_EQ(rig->liveView(), "Growth");
  EXPECT_EQ(cam(), glm::vec2(0, 0));

  rig->SetBlendTime(0.0f);
  rig->SetPriority("Destruct", 11);
  EXPECT_EQ(rig->liveView(), "Destruct");
  EXPECT_EQ(cam(), glm::vec2(0, -22.5f));  // at once, before any frame
  EXPECT_FALSE(rig->isBlending());

  rig->SetPriority("Destruct", 0);
  EXPECT_EQ(rig->liveView(), "Growth");
  EXPECT_EQ(cam(), glm::vec2(0, 0));
  rig->SetPriority("Nowhere", 3);
  EXPECT_TRUE(Log::Contains("no view named 'Nowhere'"));
}

TEST_F(CameraRigTest, BlendGlidesOverItsTimeFromWhereTheCameraIs) {
  rig->SetView("Normal", {0, 0}, 0);
  rig->SetView("Gear", {30, 0}, 0);
  rig->SetPriority("Normal", 1);  // a tie goes to the view set last; make Normal live
  ASSERT_EQ(rig->liveView(), "Normal");
  rig->SetBlendTime(0.75f);
  rig->SetPriority("Gear", 50);
  EXPECT_EQ(cam(), glm::vec2(0, 0));
  EXPECT_TRUE(rig->isBlending());

  StepSeconds(0.375f);
  // 0.375 s is half of the 0.75 s blend, where a symmetric ease has covered half of the 30 units.
  // The tolerance leaves room for time advancing in whole frames.
  EXPECT_NEAR(cam().x, 15.0f, 1.5f);  // halfway through an ease in and out
  rig->SetPriority("Gear", 0);        // back mid-blend: starts from the current point
  // Noted because the way back has to begin here; a blend starting from Gear's own position would
  // jump towards 30.
  const float turnedAt = cam().x;
  Step(1);
  EXPECT_LT(cam().x, turnedAt + 0.01f);
  // Longer than the 0.75 s blend, so the camera must have arrived.
  StepSeconds(0.8f);
  EXPECT_EQ(rig->liveView(), "Normal");
  EXPECT_NEAR(cam().x, 0.0f, 1e-4f);
  EXPECT_FALSE(rig->isBlending());
}

}  // namespace
