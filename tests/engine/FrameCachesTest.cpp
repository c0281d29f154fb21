// The caches that keep a steady frame cheap must answer exactly what the uncached lookups did,
// whatever changed since they were filled.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;
using engine::testing::UiTest;

namespace {

struct Shape : Behaviour {};
struct Circle final : Shape {};
struct Square : Shape {};
struct Clickable {
  virtual ~Clickable() = default;
};
// Clickable is no Behaviour, so a lookup by it has to cross from one base of Knob to the other,
// and the pointer it gives may differ from the component's own address.
struct Knob final : Behaviour, Clickable {};

// Shared by Counter and Secretive, and it outlives a test, so a test that reads it sets it to zero
// first.
int g_updates = 0;
struct Counter : Behaviour {
  void OnFrame() override { ++g_updates; }
};
struct QuietCounter : Counter {};  // inherits the override
class Secretive : public Behaviour {
 private:
  void OnFrame() override { ++g_updates; }  // an override we cannot name from outside
};

class FrameCachesTest : public TestWorld {};

// Lookups by exact class, by base class and by a class that is not there each run twice, so a
// wrong entry kept from the first pass, a remembered miss included, shows in the second. Where
// several components match, the one added first wins: square comes back for Shape.
TEST_F(FrameCachesTest, ComponentLookupFindsEveryClassItIsAskedAbout) {
  GameObject* go = GameObject::Create("Shapes");
  auto* square = go->AddComponent<Square>();
  auto* circle = go->AddComponent<Circle>();
  auto* knob = go->AddComponent<Knob>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    EXPECT_EQ(go->GetComponent<Shape>(), square);
    EXPECT_EQ(go->GetComponent<Circle>(), circle);
    EXPECT_EQ(go->GetComponent<Square>(), square);
    EXPECT_EQ(go->GetComponent<Clickable>(), static_cast<Clickable*>(knob));
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{square, circle}));
    EXPECT_EQ(go->GetComponents<Behaviour>().size(), 3u);
    std::vector<Shape*> buffer{nullptr, nullptr, nullptr, nullptr};
    go->GetComponents(buffer);
    EXPECT_EQ(buffer, (std::vector<Shape*>{square, circle})) << "the buffer is replaced, not appended to";
  }
}

TEST_F(FrameCachesTest, OnlyOverriddenUpdatesRunAndEveryOverrideDoes) {
  g_updates = 0;
  GameObject* go = GameObject::Create("Counters");
  go->AddComponent<Counter>();
  go->AddComponent<QuietCounter>();
  go->AddComponent<Secretive>();
  go->AddComponent<Square>();
  Step(3);
  // Three of the four components count, over three frames; Square has no OnFrame of its own and
  // adds nothing.
  EXPECT_EQ(g_updates, 9);
  go->SetActive(false);
  Step();
  EXPECT_EQ(g_updates, 9);
  go->SetActive(true);
  // QuietCounter is a Counter too, but the plain Counter was added first and is the one found. The
  // next step still counts all three, 9 to 12, and the one after it only two, to 14.
  Destroy(go->GetComponent<Counter>());
  Step();
  EXPECT_EQ(g_updates, 12) << "a component destroyed in a frame still updates in it";
  Step();
  EXPECT_EQ(g_updates, 14);
}

TEST_F(FrameCachesTest, WorldPosesFollowEveryChangeUpTheChain) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
  leaf->transform().SetLocalPosition({1, 0, 0});
  auto expectLeafAt = [&](Vec3 want, const char* what) {
    const Vec3 p = leaf->transform().position();
    EXPECT_NEAR(p.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(p.y, want.y, 1e-5f) << what;
  };
  expectLeafAt({1, 0, 0}, "at rest");
  root->transform().SetPosition({0, 2, 0});
  expectLeafAt({1, 2, 0}, "root moved");
  // The leaf's offset (1, 0) turns to (0, 1), and the root adds (0, 2): (0, 3). Doubling the
  // root's scale below makes that offset (0, 2) and the sum (0, 4).
  mid->transform().SetLocalAngleZ(90);
  expectLeafAt({0, 3, 0}, "middle turned");
  root->transform().SetLocalScale({2, 2, 1});
  expectLeafAt({0, 4, 0}, "root scaled");
  EXPECT_NEAR(leaf->transform().lossyScale().x, 2.0f, 1e-6f);
  GameObject* other = GameObject::Create("Other");
  other->transform().SetPosition({10, 0, 0});
  // False keeps the local values, so the middle brings its quarter turn but drops the old root's
  // move and scale: (10, 0) plus (0, 1).
  mid->transform().SetParent(&other->transform(), false);
  expectLeafAt({10, 1, 0}, "re-parented");
  other->transform().Translate({1, 0, 0});
  expectLeafAt({11, 1, 0}, "new parent moved");
  const glm::mat4 m = leaf->transform().localToWorldMatrix();
  // glm stores matrices by column, so column 3 holds the translation.
  EXPECT_NEAR(m[3].x, 11.0f, 1e-5f);
  const Vec3 back = leaf->transform().InverseTransformPoint({11, 1, 0});
  EXPECT_NEAR(back.x, 0.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST_F(FrameCachesTest, TagListsKeepCreationOrderAndLeaveTheDeadOut) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  // Tagged in the reverse of creation order, so a list kept in order of tagging would give c
  // before a.
  c->SetTag("Turret");
  a->SetTag("Turret");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Turret"), (std::vector<GameObject*>{a, c}));
  b->SetTag("Turret");
  a->SetTag("Ball");
  c->SetActive(false);
  std::vector<GameObject*> found;
  GameObject::FindGameObjectsWithTag("Turret", found);
  EXPECT_EQ(found, (std::vector<GameObject*>{b}));
  EXPECT_EQ(GameObject::FindWithTag("Ball"), a);
  c->SetActive(true);
  Destroy(b);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Turret"), (std::vector<GameObject*>{c}))
      << "destroying hides it at once";
  Step();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Turret"), (std::vector<GameObject*>{c}));
  // a is now a Ball, c a Turret and b is gone, so nobody is left with the default tag until d is
  // made.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 0u);
  GameObject* d = GameObject::Create("d");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged"), (std::vector<GameObject*>{d}));
}

class LayoutCacheTest : public UiTest {};

TEST_F(LayoutCacheTest, RectanglesFollowFieldParentAndScreenChanges) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = CreateUIObject("panel", &canvas->transform());
  panel->Pin({0, 0}, {100, 100}, {400, 400});
  RectTransform* item = CreateUIObject("item", &panel->transform());
  item->Pin({0, 0}, {10, 20}, {50, 50});
  EXPECT_EQ(item->screenRect(), (Rect{110, 120, 50, 50}));
  // No setter sees this write, so the cached rectangle must be found stale when it is next read.
  // Only x moves: 200 + 10 = 210.
  panel->anchoredPosition = {200, 100};  // a public field, written directly
  EXPECT_EQ(item->screenRect(), (Rect{210, 120, 50, 50}));
  // The panel at (200, 100) plus twice the item's offset (10, 20) gives (220, 140), and the size
  // doubles from 50 to 100.
  panel->transform().SetLocalScale({2, 2, 1});  // about the panel's bottom-left pivot
  EXPECT_EQ(item->screenRect(), (Rect{220, 140, 100, 100}));
  EXPECT_EQ(item->canvasScale(), Vec2(2, 2));
  item->transform().SetParent(&canvas->transform(), false);
  EXPECT_EQ(item->screenRect(), (Rect{10, 20, 50, 50}));
  // The smaller screen halves the rectangle on screen, 10 to 5 and 50 to 25, while layoutRect
  // stays in canvas units.
  EventSystem::SetScreenSize({540, 960});
  EXPECT_EQ(item->screenRect(), (Rect{5, 10, 25, 25}));
  EXPECT_EQ(item->layoutRect(), (Rect{10, 20, 50, 50}));
}

TEST_F(FrameCachesTest, UnseenFramesAreNotDrawnButAScreenshotFrameIs) {
  NullRenderer screen({540, 960});
  RenderSystem& render = engine().GetSystem<RenderSystem>();
  render.SetRenderer(&screen);
  Step(3);
  EXPECT_EQ(render.framesDrawn(), 0);
  EXPECT_EQ(Camera::main().screenSize(), Vec2(540, 960)) << "input and the UI still see the screen";
  render.RequestScreenshot(world.dataDir() / "shot.png");
  Step();
  EXPECT_EQ(render.framesDrawn(), 1);
  screen.SetRecording(true);
  Step(2);
  EXPECT_EQ(render.framesDrawn(), 3);
  // screen is a local and dies before the fixture does, so the render system has to let go of its
  // address here.
  render.SetRenderer(nullptr);
}

}  // namespace

TEST_F(FrameCachesTest, PoseStampsMoveWithEveryChangeUpTheChainAndOnlyThen) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
  const Transform& t = leaf->transform();
  uint64_t last = t.poseStamp();
  // Asks for a stamp strictly above the last one, then takes it as the new mark, so a call covers
  // just the changes since the mark was last set.
  auto changed = [&](const char* what) {
    const uint64_t now = t.poseStamp();
    EXPECT_GT(now, last) << what;
    last = now;
  };
  (void)t.position();
  (void)t.lossyScale();
  EXPECT_EQ(t.poseStamp(), last) << "reads change nothing";
  mid->transform().SetLocalPosition({1, 0, 0});
  changed("parent moved");
  // Two changes with no read between: the second must count although the leaf is still stale.
  root->transform().SetLocalAngleZ(30);
  const uint64_t afterFirst = t.poseStamp();
  root->transform().SetLocalScale({2, 2, 1});
  EXPECT_GT(t.poseStamp(), afterFirst) << "grandparent changed again while stale";
  last = t.poseStamp();
  leaf->transform().SetLocalRotation(Transform::AngleZ(10));
  changed("own turn");
  GameObject* other = GameObject::Create("Other");
  mid->transform().SetParent(&other->transform());
  changed("parent re-parented");
  // root lost mid to other, so it is off the leaf's chain and its moves must leave the stamp
  // alone.
  root->transform().SetLocalPosition({5, 5, 0});
  EXPECT_EQ(t.poseStamp(), last) << "the old grandparent no longer counts";
}
