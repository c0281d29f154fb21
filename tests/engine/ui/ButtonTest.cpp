/*
 * Drives a Button with queued pointer input and counts the clicks it raises. The fixture builds a
 * canvas, an image and a button whose click handler bumps a counter; each test queues presses and
 * releases, steps the world so they are consumed, then reads the counter, the pressed state or the
 * tint. Input does nothing until a step runs.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

class ButtonTest : public UiTest {
 protected:
  // Members initialise in declaration order and each builds on an earlier one, so canvas, face,
  // button and subscription must keep this sequence.
  Canvas* canvas = MakeCanvas();
  Image* face = MakeImage("button", canvas, {100, 100}, {300, 150});
  Button* button = face->gameObject().AddComponent<Button>();
  int clicks = 0;
  Subscription sub = button->onClick.Connect([this] { ++clicks; });

  // Screen pixels: on the button, and far from it.
  static constexpr Vec2 kOn{200, 150};
  static constexpr Vec2 kOff{800, 800};

  // Presses at `from`, holds for two frames, releases at `to`, then runs one more frame.
  void Tap(Vec2 from, Vec2 to) {
    Input::QueuePointer(from, true, 2);
    Input::QueuePointer(to, false);
    // Two held frames, one release frame and one spare make four. With fewer than three, the
    // release would stay queued and spill into the next Tap.
    Step(4);
  }
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  Tap(kOn, kOn);
  EXPECT_EQ(clicks, 1);
  Tap(kOn, kOff);
  EXPECT_EQ(clicks, 1) << "released outside";
  Tap(kOff, kOn);
  EXPECT_EQ(clicks, 1) << "pressed outside";
  button->interactable = false;
  Tap(kOn, kOn);
  EXPECT_EQ(clicks, 1) << "not interactable";
  button->interactable = true;
  Tap(kOn, kOn);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, BecomingNonInteractableDuringThePressCancelsTheClick) {
  Input::QueuePointer(kOn, true);
  Step();
  EXPECT_TRUE(button->pressed());
  // The release comes at the same point as the press, so the flag alone can stop this click.
  button->interactable = false;
  Input::QueuePointer(kOn, false);
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, CoversAndGroupsDecideWhetherThePressArrives) {
  struct Case {
    const char* what;
    bool coverBlocks;        // a full-screen overlay canvas above with a group of this setting
    bool groupInteractable;  // the group around the button
    int clicks;
  };
  const Case cases[] = {
      {"covered by a blocking overlay", true, true, 0},
      {"overlay lets rays through", false, true, 1},
      {"button's group not interactable", false, false, 0},
  };
  Canvas* overlay = MakeCanvas(5, "overlay");
  Image* cover = MakeImage("cover", overlay, {0, 0}, {1080, 1920});
  // A fully clear cover still catches rays: the first case expects 0 clicks although nothing is
  // visible above the button.
  cover->color = Color::Clear();
  auto* coverGroup = cover->gameObject().AddComponent<CanvasGroup>();
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    clicks = 0;
    coverGroup->blocksRaycasts = c.coverBlocks;
    group->interactable = c.groupInteractable;
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(ButtonTest, PressOnAChildGraphicReachesTheButtonButANearerButtonWins) {
  Image* icon = MakeImage("icon", face, {10, 10}, {50, 50});
  // The icon sits at (10, 10) inside a face at (100, 100), so it spans 110 to 160 on both axes and
  // contains this point.
  Tap({120, 120}, {120, 120});
  EXPECT_EQ(clicks, 1) << "the icon belongs to the button";

  auto* inner = icon->gameObject().AddComponent<Button>();
  int innerClicks = 0;
  inner->onClick.ConnectForever([&] { ++innerClicks; });
  Tap({120, 120}, {120, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(innerClicks, 1);
}

TEST_F(ButtonTest, TintFollowsTheState) {
  Input::QueuePointer(kOn, true);
  Step();
  EXPECT_EQ(face->tint(), button->pressedColor);
  Input::QueuePointer(kOn, false);
  Step();
  EXPECT_EQ(face->tint(), button->normalColor);
  button->interactable = false;
  Step();
  EXPECT_EQ(face->tint(), button->disabledColor);
}

TEST_F(ButtonTest, ButtonDestroyedWhileHeldIsForgotten) {
  Input::QueuePointer(kOn, true);
  Step();
  Destroy(&face->gameObject());
  // The pointer is still down during this frame, so the destroyed button is met once while held
  // and once on release.
  Step();
  Input::QueuePointer(kOn, false);
  Step();  // must not touch the freed button
  EXPECT_EQ(clicks, 0);
}
