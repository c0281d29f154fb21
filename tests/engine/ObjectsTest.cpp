/*
 * Builds small object trees and checks when behaviours hear their hooks, when destroyed objects
 * really go, and how lookups, scene loads and transforms answer. Recorder writes the hooks it
 * hears to the shared g_calls, which the fixture empties before a test, so both the order and the
 * absence of calls can be compared. Creating and activating act at once, while starting, updating
 * and freeing wait for Step or StepSeconds. A Ref is used to ask after an object that may have
 * been freed, since it then reads null where a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void OnCreate() override { g_calls.push_back(id_ + ".OnCreate"); }
  void OnActivate() override { g_calls.push_back(id_ + ".OnActivate"); }
  void OnStart() override { g_calls.push_back(id_ + ".OnStart"); }
  // Logged the first time only, so the log does not depend on how many frames a test steps;
  // updates_ keeps the full count.
  void OnFrame() override {
    if (updates_++ == 0) g_calls.push_back(id_ + ".OnFrame");
  }
  void OnLateFrame() override {
    if (lates_++ == 0) g_calls.push_back(id_ + ".OnLateFrame");
  }
  void OnDeactivate() override { g_calls.push_back(id_ + ".OnDeactivate"); }
  void OnDestroyed() override { g_calls.push_back(id_ + ".OnDestroyed"); }
  int updates_ = 0;
  int lates_ = 0;

 private:
  std::string id_;
};

class ObjectsTest : public TestWorld {
 protected:
  void SetUp() override { g_calls.clear(); }
};
}  // namespace

TEST_F(ObjectsTest, LifecycleRunsInEngineOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnCreate", "a.OnActivate"}));
  Step();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.OnCreate", "a.OnActivate", "a.OnStart", "a.OnFrame", "a.OnLateFrame"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destroy is deferred to the end of the frame";
  Ref<GameObject> ref(go);
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDeactivate", "a.OnDestroyed"}));
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ObjectsTest, TemplateFieldsAreSetBeforeAwake) {
  struct Probe : Behaviour {
    int value = 0;
    int seenInAwake = -1;
    void OnCreate() override { seenInAwake = value; }
  };
  // AddComponent on its own runs OnCreate at once, before the caller can set a field. Here value
  // is set to 7 after AddComponent returns and OnCreate still sees it, so Instantiate has to hold
  // the hook back until the factory is done.
  Template tmpl = [] {
    auto* go = GameObject::Create("probe");
    go->AddComponent<Probe>()->value = 7;
    return go;
  };
  GameObject* go = Instantiate(tmpl, Vec3(1, 2, 0));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Probe>()->seenInAwake, 7);
  EXPECT_EQ(go->transform().position(), Vec3(1, 2, 0));
  EXPECT_EQ(Instantiate(Template{}), nullptr);
  EXPECT_TRUE(Log::Contains("template is empty"));
}

TEST_F(ObjectsTest, ActiveInHierarchyDrivesEnableAndDisable) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // The child is off through its parent already, so switching it off itself fires nothing, and the
  // parent's return fires nothing either because the child now stays off on its own account.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDeactivate"}));
  child->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDeactivate", "c.OnActivate"}));
}

TEST_F(ObjectsTest, InactiveObjectWakesOnFirstActivation) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  // Added to an inactive object, the component hears nothing, not even OnCreate; the whole
  // sequence runs after the first activation. updates_ ends at 1 because the step before that did
  // not update it.
  auto* r = go->AddComponent<Recorder>("a");
  Step();
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  Step();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.OnCreate", "a.OnActivate", "a.OnStart", "a.OnFrame", "a.OnLateFrame"}));
  EXPECT_EQ(r->updates_, 1);
}

TEST_F(ObjectsTest, DestroyTakesChildrenAndTwiceIsHarmless) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  Ref<GameObject> c(child);
  Destroy(parent);
  // The first call only marks the tree for the end of the frame, so the object is still there and
  // the second call just logs.
  Destroy(parent);
  EXPECT_TRUE(Log::Contains("already destroyed"));
  Step();
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_EQ(engine().objectCount(), 0u);
  EXPECT_EQ(g_calls.back(), "c.OnDestroyed");
}

TEST_F(ObjectsTest, DelayedDestroyWaitsForGameTime) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  // 0.4 s is short of the 0.5 s delay; 0.4 + 0.2 = 0.6 s is past it.
  StepSeconds(0.4f);
  EXPECT_NE(ref.get(), nullptr);
  StepSeconds(0.2f);
  EXPECT_EQ(ref.get(), nullptr);
}

// Pooled objects sit under holders at the origin, where their local pose is their world pose;
// a holder that moves takes them along like any parent.
TEST_F(ObjectsTest, ChildrenOfAHolderAtTheOriginFollowItWhenItMoves) {
  auto* holder = GameObject::Create("holder");
  auto* child = GameObject::Create("c", &holder->transform());
  child->transform().SetPosition(Vec3(1, 2, 0));
  child->transform().SetAngleZ(30);
  EXPECT_TRUE(holder->transform().worldIsIdentity());
  EXPECT_EQ(child->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_NEAR(child->transform().angleZ(), 30, 1e-4);
  holder->transform().SetPosition(Vec3(10, 0, 0));
  holder->transform().SetAngleZ(90);
  EXPECT_FALSE(holder->transform().worldIsIdentity());
  // The quarter turn takes (1, 2) to (-2, 1), and the holder's (10, 0) makes it (8, 1); the angles
  // add up, 30 + 90 = 120.
  EXPECT_NEAR(child->transform().position().x, 8, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 1, 1e-5);
  EXPECT_NEAR(child->transform().angleZ(), 120, 1e-4);
  // Seen from the holder the world origin lies at (-10, 0); undoing the quarter turn makes the
  // local position (0, 10).
  child->transform().SetPosition(Vec3(0, 0, 0));
  EXPECT_NEAR(child->transform().localPosition().y, 10, 1e-5);
  holder->transform().SetPosition(Vec3(0, 0, 0));
  holder->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  EXPECT_TRUE(holder->transform().worldIsIdentity());
  EXPECT_EQ(child->transform().position(), child->transform().localPosition());
}

// A delayed destroy of a child that went with its parent first finds it gone; destroying one of
// many objects leaves the others, in their order.
TEST_F(ObjectsTest, DestroysAmongManyObjectsFreeOnlyTheirOwn) {
  std::vector<GameObject*> many;
  for (int i = 0; i < 200; ++i) many.push_back(GameObject::Create("o" + std::to_string(i)));
  auto* parent = many[50];
  auto* child = GameObject::Create("child", &parent->transform());
  Ref<GameObject> childRef(child);
  // Falls due after 0.5 s, when the child has already gone with its parent. many[50], many[120]
  // and child dangle after the first Step, so only childRef may be asked about the child.
  Destroy(child, 0.5f);
  Destroy(parent);
  Destroy(many[120]);
  Step();
  EXPECT_EQ(childRef.get(), nullptr);
  StepSeconds(0.6f);
  EXPECT_EQ(GameObject::Find("o49"), many[49]);
  EXPECT_EQ(GameObject::Find("o50"), nullptr);
  EXPECT_EQ(GameObject::Find("o120"), nullptr);
  EXPECT_EQ(GameObject::Find("o199"), many[199]);
}

TEST_F(ObjectsTest, FindByTagListsActiveObjectsInCreationOrder) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c");
  for (auto* go : {c, a, b}) go->SetTag("Ball");
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ball"), (std::vector<GameObject*>{a, c}));
  EXPECT_EQ(GameObject::FindWithTag("Ball"), a);
  EXPECT_LT(a->GetInstanceID(), b->GetInstanceID());
}

TEST_F(ObjectsTest, ComponentLookupWalksParents) {
  struct Marker : Behaviour {};
  auto* root = GameObject::Create("root");
  auto* m = root->AddComponent<Marker>();
  auto* leaf = GameObject::Create("leaf", &GameObject::Create("mid", &root->transform())->transform());
  EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  // The search among children starts at the object itself, as root's own marker is found.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  EXPECT_EQ(FindFirst<Marker>(), m);
}

TEST_F(ObjectsTest, SceneLoadKeepsOnlySurvivors) {
  SceneManager::Register("Next", [] { GameObject::Create("built"); });
  auto* keep = GameObject::Create("keep");
  KeepAcrossScenes(keep);
  Ref<GameObject> gone(GameObject::Create("gone"));
  auto op = SceneManager::LoadSceneAsync("Next");
  bool done = false;
  // sub has to be held: a Subscription disconnects its handler when it is destroyed.
  auto sub = op->completed.Connect([&] { done = true; });
  EXPECT_FALSE(op->isDone) << "a load takes at least one frame";
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(done);
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_NE(GameObject::Find("keep"), nullptr);
  EXPECT_NE(GameObject::Find("built"), nullptr);
  EXPECT_EQ(SceneManager::activeSceneName(), "Next");

  // An unknown name fails at once: the operation comes back done but not succeeded, with no frame
  // needed.
  auto bad = SceneManager::LoadSceneAsync("Nope");
  EXPECT_TRUE(bad->isDone);
  EXPECT_FALSE(bad->succeeded);
  EXPECT_TRUE(Log::Contains("no scene named 'Nope'"));
}

TEST_F(ObjectsTest, TransformConvertsBetweenSpaces) {
  auto* parent = GameObject::Create("p");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  parent->transform().SetAngleZ(90);
  parent->transform().SetLocalScale(Vec3(2, 2, 1));
  auto* child = GameObject::Create("c", &parent->transform());
  // Scale, then turn, then move: (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  child->transform().SetLocalPosition(Vec3(1, 0, 0));
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(child->transform().angleZ(), 90, 1e-4);
  Vec3 up = child->transform().up();
  EXPECT_NEAR(up.x, -1, 1e-5);
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 2, 1e-5) << "world pose stays on re-parenting";
  // The child is still turned by 90 degrees, so its own up is -x and the move takes x from 10 to
  // 9.
  child->transform().Translate(Vec3(0, 1, 0), Space::Self);
  EXPECT_NEAR(child->transform().position().x, 9, 1e-5);
  Quat look = Transform::LookRotation(Vec3(0, 0, 1), Vec3(1, 0, 0));
  Vec3 lookUp = look * Vec3(0, 1, 0);
  EXPECT_NEAR(lookUp.x, 1, 1e-5);
  // parent now hangs under child, so the next line would close a loop, and the log must say so.
  parent->transform().SetParent(&child->transform());
  child->transform().SetParent(&parent->transform());
  EXPECT_TRUE(Log::Contains("own descendant"));
}
