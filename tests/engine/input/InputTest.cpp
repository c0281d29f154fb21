/*
 * Feeds pointer and key events into the static Input state, steps a world and checks what a frame
 * sees. Fed events wait for the next step, so each test feeds first, steps, then reads. The
 * pointer tests let a logging behaviour add one letter per frame and compare the whole string,
 * which pins the order and the number of frames as well as the final state. The key tests poll
 * after each step instead. The last tests enter through WindowInput and read the result back
 * through the same Input calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// What OnFrame saw of the pointer, one letter per state: D down, H held, U up, . nothing.
struct PointerLog : Behaviour {
  std::string seen;
  void OnFrame() override {
    const bool d = Input::GetMouseButtonDown(0), h = Input::GetMouseButton(0), u = Input::GetMouseButtonUp(0);
    // A '?' marks a contradictory state: down has to come with held, and up has to come without
    // it. No expected string holds a '?', so such a frame fails the comparison.
    seen += d ? (h ? 'D' : '?') : u ? (h ? '?' : 'U') : h ? 'H' : '.';
  }
};

}  // namespace

class InputTest : public TestWorld {
 protected:
  // The initializer runs after the TestWorld base is built and before the test body, so the log
  // sees every frame from the first Step.
  PointerLog* log = GameObject::Create("log")->AddComponent<PointerLog>();
};

TEST_F(InputTest, WindowPointerIsSampledAtFrameStart) {
  Input::FeedPointer(10, 20, true);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing changes before the next frame";
  Step(3);
  Input::FeedPointer(30, 40, true);  // a move while held
  // The move and the release fall into one frame, so the log goes straight from H to U, with the
  // position already at (30, 40).
  Input::FeedPointer(30, 40, false);
  Step(2);
  EXPECT_EQ(log->seen, "DHHU.");
  EXPECT_EQ(Input::mousePosition(), Vec3(30, 40, 0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(1)) << "only the primary pointer exists";
}

// Four events arrive before any frame runs. Each press or release takes a frame of its own, giving
// D, U, D, U and then an idle frame, so no tap is lost. After the first step the position is still
// (5, 5), because the later events have not been applied yet.
TEST_F(InputTest, TapShorterThanAFrameIsADownThenAnUp) {
  Input::FeedPointer(5, 5, true);
  Input::FeedPointer(6, 6, false);
  Input::FeedPointer(7, 7, true);
  Input::FeedPointer(8, 8, false);
  Step(1);
  EXPECT_EQ(Input::mousePosition(), Vec3(5, 5, 0)) << "the press keeps its own position";
  Step(4);
  EXPECT_EQ(log->seen, "DUDU.");
  EXPECT_EQ(Input::mousePosition(), Vec3(8, 8, 0));
}

// The press is queued for 3 frames (D, H, H) and the release follows for one (U), so the fifth
// step is idle and the script is no longer pending. The fed point (1, 1) must not appear even
// after the script has run out.
TEST_F(InputTest, ScriptedStepsTakeOneFrameEachAndOverrideTheWindow) {
  Input::QueuePointer({100, 200}, true, 3);
  Input::QueuePointer({150, 250}, false);
  Input::FeedPointer(1, 1, false);  // dropped while the script drives
  Step(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
  EXPECT_TRUE(Input::scriptPending());
  Step(4);
  EXPECT_EQ(log->seen, "DHHU.");
  EXPECT_EQ(Input::mousePosition(), Vec3(150, 250, 0));
  EXPECT_FALSE(Input::scriptPending());
  Input::QueuePointer({1, 1}, true, 0);  // zero frames queue nothing
  EXPECT_FALSE(Input::scriptPending());
}

TEST(InputKeys, ChangeOncePerFrameAndIgnoreRepeats) {
  struct Case {
    std::vector<std::pair<Key, bool>> events;  // fed before the first frame
    std::string frames;                        // per frame: d down, h held, u up, . nothing
  };
  const Case cases[] = {
      {{{Key::Space, true}}, "dhh"},
      {{{Key::Space, true}, {Key::Space, true}, {Key::Space, true}}, "dhh"},  // auto-repeat
      {{{Key::Space, true}, {Key::Space, false}}, "du."},
      {{{Key::Space, false}}, "..."},  // a release of a key that was never pressed
      {{{Key::Space, true}, {Key::A, true}, {Key::Space, false}}, "du."},
  };
  for (const Case& c : cases) {
    // Input is static, so each case needs a new World to start with no key down: the first case
    // ends with Space held, yet the next one expects a fresh 'd'.
    engine::testing::World w;
    for (auto [k, down] : c.events) Input::FeedKey(k, down);
    std::string seen;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      w.Step();
      // Down is asked before held because a key that has just gone down may count as held too.
      seen += Input::GetKeyDown(Key::Space) ? 'd'
              : Input::GetKeyUp(Key::Space) ? 'u'
              : Input::GetKey(Key::Space)   ? 'h'
                                            : '.';
    }
    EXPECT_EQ(seen, c.frames) << "case with " << c.events.size() << " events";
  }
}

// Both the feed and the query have to cope with a value outside the known keys.
TEST(InputKeys, UnknownKeyCodeIsIgnored) {
  engine::testing::World w;
  Input::FeedKey(static_cast<Key>(999), true);
  w.Step();
  EXPECT_FALSE(Input::GetKey(static_cast<Key>(999)));
}

TEST(WindowInputTest, FirstFingerOrMouseIsThePrimaryPointer) {
  engine::testing::World w;
  NullRenderer screen({540, 960});
  WindowInput sink(screen);  // window pixels run from the top, screen points from the bottom
  using P = PointerEvent::Phase;
  sink.OnPointer({P::Move, {10, 10}});  // a hovering mouse moves the pointer
  w.Step();
  // The screen is 960 high, so window y 10 becomes 960 - 10 = 950.
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 950, 0));

  sink.OnPointer({P::Down, {100, 100}, 7, true});
  sink.OnPointer({P::Down, {300, 300}, 8, true});  // a second finger is ignored
  sink.OnPointer({P::Move, {320, 320}, 8, true, true});
  // Finger 7 moves in the same frame as its press, and the frame shows the moved point: 960 - 120
  // = 840.
  sink.OnPointer({P::Move, {110, 120}, 7, true, true});
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(110, 840, 0));
  sink.OnPointer({P::Up, {300, 300}, 8, true});
  w.Step();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "lifting the other finger keeps the pointer held";
  // The release carries its own position, which is applied along with it: 960 - 125 = 835.
  sink.OnPointer({P::Up, {115, 125}, 7, true});
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(115, 835, 0));
}

// Letters match in either case, and a lone "F" is the letter while "F1" to "F12" are function
// keys. A name without a key, the empty one included, gives nullopt.
TEST(WindowInputTest, KeyNames) {
  const std::pair<const char*, std::optional<Key>> cases[] = {
      {"A", Key::A},
      {"z", Key::Z},
      {"0", Key::Alpha0},
      {"9", Key::Alpha9},
      {"F1", Key::F1},
      {"F12", Key::F12},
      {"F13", std::nullopt},
      {"F", Key::F},
      {"Space", Key::Space},
      {"Left", Key::LeftArrow},
      {"Keypad 1", std::nullopt},
      {"", std::nullopt},
  };
  for (auto& [name, key] : cases) EXPECT_EQ(WindowInput::KeyFromName(name), key) << name;

  engine::testing::World w;
  NullRenderer screen;
  WindowInput sink(screen);
  sink.OnKey({"D", true});
  sink.OnKey({"D", true, true});  // a repeat
  w.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::D));
  sink.OnKey({"D", false});
  w.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::D));
}
