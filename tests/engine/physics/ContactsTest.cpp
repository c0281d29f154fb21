/*
 * Lets balls fall onto grounds, zones and edge chains and reads from the ContactLog on both
 * objects who was told about the contact, how often and with what values. The log stores an entry
 * first and then runs the test's onContact hook, which some tests use to create, deactivate or
 * destroy objects while contacts are being delivered. Tests that run a table of cases open a new
 * World for each row, so a row starts with its own scene. Counts of exactly one matter most here:
 * a contact that goes on must not be reported again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::ContactLog;
using engine::testing::LogOf;
using engine::testing::MakeBall;
using engine::testing::MakeGround;
using engine::testing::TestWorld;

class ContactsTest : public TestWorld {};

TEST_F(ContactsTest, LandingIsReportedOnceToBothSidesAfterTheStep) {
  GameObject* ground = MakeGround(0.0f);
  GameObject* ball = MakeBall(Vec2(0.0f, 2.0f));
  ContactLog& bl = LogOf(ball);
  bool made = false;
  // The world is not locked during callbacks: making a body there must just work.
  bl.onContact = [&](ContactLog&) {
    // The extra ball is made once and far from the ground, which ends at x = 10, so it cannot add
    // an entry to the ground's log.
    if (!made) MakeBall(Vec2(50.0f, 5.0f));
    made = true;
  };
  StepSeconds(3.0f);  // falls, lands and rests

  // The ball rests for most of the three seconds, but only the start of the contact may be logged.
  ASSERT_EQ(bl.collisions.size(), 1u);
  ASSERT_EQ(LogOf(ground).collisions.size(), 1u);
  const auto& seen = bl.collisions[0];
  // A collision is told from the receiver's side: gameObject and collider are the other party,
  // otherCollider is the receiver's own. The rigidbody is null because the ground has none.
  EXPECT_EQ(seen.collision.gameObject, ground);
  EXPECT_EQ(seen.collision.collider, ground->GetComponent<Collider2D>());
  EXPECT_EQ(seen.collision.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(seen.collision.rigidbody, nullptr);
  EXPECT_NEAR(seen.collision.normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(seen.collision.normal.y, 1.0f, 1e-4f);  // from the ground towards the ball
  EXPECT_NEAR(seen.collision.point.y, 0.0f, 0.05f);
  // The ball drops 1.5 units before it touches, which gives about 5.4 downwards, well past the
  // bound of 3.
  EXPECT_LT(seen.collision.relativeVelocity.y, -3.0f);
  // Delivered after the step: the ball's transform already holds the pose of that step.
  EXPECT_NEAR(seen.ownPosition.y, 0.5f, 0.2f);

  const auto& other = LogOf(ground).collisions[0].collision;
  EXPECT_EQ(other.gameObject, ball);
  EXPECT_EQ(other.rigidbody, ball->GetComponent<Rigidbody2D>());
  // The ground gets the same contact mirrored, so the normal and the relative velocity change
  // sign.
  EXPECT_NEAR(other.normal.y, -1.0f, 1e-4f);
  EXPECT_GT(other.relativeVelocity.y, 3.0f);
  EXPECT_TRUE(made);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactsTest, TriggerReportsBothWaysAndDoesNotStopTheBall) {
  GameObject* zone = MakeGround(0.0f);
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  GameObject* ball = MakeBall(Vec2(0.0f, 2.0f));
  StepSeconds(1.5f);

  ASSERT_EQ(LogOf(ball).triggers.size(), 1u);
  ASSERT_EQ(LogOf(zone).triggers.size(), 1u);
  EXPECT_EQ(LogOf(ball).triggers[0].trigger, zone->GetComponent<Collider2D>());
  EXPECT_EQ(LogOf(zone).triggers[0].trigger, ball->GetComponent<Collider2D>());
  EXPECT_TRUE(LogOf(ball).collisions.empty());
  // Free fall for 1.5 s covers about 11 units, so only a zone that held the ball could keep it
  // above -2.
  EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST(ContactsTableTest, LayerMatrixDecidesWhoMeets) {
  struct Case {
    const char* name;
    int ballLayer, groundLayer;
    bool ignore;
    bool lands;
  };
  const Case cases[] = {
      {"ignored pair passes through", 8, 9, true, false},
      {"other pairs still meet", 8, 10, true, true},
      {"a layer ignoring itself", 8, 8, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World w;
    // For a ground on layer 10 the ignored pair is still 8 and 9, so that row shows that ignoring
    // one pair leaves another alone.
    Physics2D::IgnoreLayerCollision(8, c.groundLayer == 10 ? 9 : c.groundLayer, c.ignore);
    // Asked with the layers swapped, because the matrix must give the same answer in both orders.
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.groundLayer == 10 ? 9 : c.groundLayer, 8), c.ignore);
    MakeGround(0.0f, Vec2(20.0f, 1.0f), c.groundLayer);
    GameObject* ball = MakeBall(Vec2(0.0f, 2.0f), 0.5f, c.ballLayer);
    w.StepSeconds(1.5f);
    EXPECT_EQ(ball->transform().position().y > 0.0f, c.lands);
    EXPECT_EQ(LogOf(ball).collisions.size(), c.lands ? 1u : 0u);
  }
}

TEST_F(ContactsTest, ChangingLayersOrTheMatrixTakesEffectAtTheNextStep) {
  Physics2D::IgnoreLayerCollision(8, 9);
  MakeGround(0.0f, Vec2(20.0f, 1.0f), 9);
  GameObject* ball = MakeBall(Vec2(0.0f, 0.5f), 0.5f, 8);  // resting on the ground, but ignored
  StepSeconds(0.1f);
  EXPECT_LT(ball->transform().position().y, 0.5f);
  // The ball has already sunk into the ground, so it is lifted clear before the new layer makes
  // the two meet.
  ball->GetComponent<Rigidbody2D>()->SetPosition(Vec2(0.0f, 2.0f));
  ball->SetLayer(0);  // the way a ball goes into play
  StepSeconds(1.5f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

  // Ignoring a pair ends a contact in progress: the ball falls through.
  Physics2D::IgnoreLayerCollision(0, 9);
  // The ball is at rest when the pair becomes ignored. A contact kept alive would hold it at 0.5,
  // while one second of free fall takes it about 4.9 lower.
  StepSeconds(1.0f);
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(ContactsTableTest, ContactOfAnObjectGoneMeanwhileIsNotDelivered) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> remove;
  };
  const Case cases[] = {
      {"deactivated", [](GameObject* go) { go->SetActive(false); }},
      {"destroyed", [](GameObject* go) { Destroy(go); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World w;
    GameObject* ground = MakeGround(0.0f);
    GameObject* a = MakeBall(Vec2(-2.0f, 1.0f));
    GameObject* b = MakeBall(Vec2(2.0f, 1.0f));
    int ballEvents = 0;  // counted here: a destroyed ball's log is freed with it
    for (GameObject* ball : {a, b}) LogOf(ball).onContact = [&](ContactLog&) { ++ballEvents; };
    // Both land in the same step; the first contact delivered removes both balls.
    LogOf(ground).onContact = [&](ContactLog&) {
      for (GameObject* ball : {a, b})
        if (!ball->destroying() && ball->activeSelf()) c.remove(ball);
    };
    w.StepSeconds(1.0f);
    EXPECT_EQ(LogOf(ground).collisions.size(), 1u);
    EXPECT_LE(ballEvents, 1);
  }
}

TEST_F(ContactsTest, DestroyingAndCreatingInCallbacksIsSafe) {
  GameObject* ground = MakeGround(0.0f);
  int spawned = 0;
  LogOf(ground).onContact = [&](ContactLog& self) {
    // The log adds its entry before it calls the hook, so back() is the contact being delivered.
    GameObject* ball = self.collisions.back().collision.gameObject;
    Destroy(ball);
    // Only the first two contacts make a new ball, so at most 3 + 2 = 5 balls ever exist and the
    // scene runs empty.
    if (++spawned < 3) MakeBall(Vec2(0.0f, 1.0f));
  };
  // Start heights of 1, 2 and 3 make the balls land one after another.
  for (int i = 0; i < 3; ++i) MakeBall(Vec2(static_cast<float>(i) * 0.3f, 1.0f + static_cast<float>(i)));
  StepSeconds(3.0f);
  EXPECT_GE(LogOf(ground).collisions.size(), 3u);
  EXPECT_EQ(Physics2D::Instance().bodyCount(), 1);  // only the ground is left
}

TEST_F(ContactsTest, DisabledCollidersTakeNoPart) {
  GameObject* ground = MakeGround(0.0f);
  auto* col = ground->GetComponent<Collider2D>();
  col->SetEnabled(false);
  GameObject* ball = MakeBall(Vec2(0.0f, 1.0f));
  StepSeconds(0.5f);
  EXPECT_LT(ball->transform().position().y, 0.0f);
  EXPECT_TRUE(LogOf(ball).collisions.empty());

  col->SetEnabled(true);
  ground->SetActive(false);
  ball->GetComponent<Rigidbody2D>()->SetPosition(Vec2(0.0f, 1.0f));
  // SetPosition keeps the velocity, so the speed gained in the fall is cleared to start the next
  // drop from rest.
  ball->GetComponent<Rigidbody2D>()->SetVelocity(Vec2(0.0f));
  StepSeconds(0.5f);
  EXPECT_LT(ball->transform().position().y, 0.0f);

  ground->SetActive(true);
  ball->GetComponent<Rigidbody2D>()->SetPosition(Vec2(0.0f, 1.0f));
  ball->GetComponent<Rigidbody2D>()->SetVelocity(Vec2(0.0f));
  StepSeconds(1.0f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  // The log covers all three drops, so a single entry also shows that the two falls through a
  // switched-off ground reported nothing.
  EXPECT_EQ(LogOf(ball).collisions.size(), 1u);
}

TEST_F(ContactsTest, ResizingKeepsAContactInProgress) {
  GameObject* ground = MakeGround(0.0f);
  GameObject* ball = MakeBall(Vec2(0.0f, 1.0f));
  StepSeconds(1.0f);
  ASSERT_EQ(LogOf(ball).collisions.size(), 1u);

  ball->transform().SetLocalScale(Vec3(2.0f));  // a ball grows with its value
  // The height stays 1, so the top face stays at 0 while the shape changes under the resting ball.
  // If either resize ended the contact and began it anew, the logs would hold two entries.
  ground->GetComponent<BoxCollider2D>()->SetSize(Vec2(30.0f, 1.0f));
  StepSeconds(1.0f);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);  // radius 0.5 x 2
  EXPECT_EQ(LogOf(ball).collisions.size(), 1u);
  EXPECT_EQ(LogOf(ground).collisions.size(), 1u);
}

TEST(ContactsTableTest, EdgeChainIsSolidBothWaysAndTouchesOnce) {
  struct Case {
    const char* name;
    float startY, gravityY;
  };
  // The second row flips gravity, so the ball falls upwards onto the underside of the chain.
  const Case cases[] = {{"from above", 2.0f, -9.81f}, {"from below", -2.0f, 9.81f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World w;
    Physics2D::SetGravity(Vec2(0.0f, c.gravityY));
    GameObject* wall = GameObject::Create("floor");
    // The points lie on one line, with joints at x = -2, 0 and 2. The ball starts at -3 and must
    // pass at least the first two without being stopped or reported anew.
    wall->AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-6, 0}, {-2, 0}, {0, 0}, {2, 0}, {6, 0}});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(Vec2(-3.0f, c.startY));
    w.StepSeconds(1.0f);
    ball->GetComponent<Rigidbody2D>()->SetVelocity(Vec2(6.0f, 0.0f));  // roll across the joints
    w.StepSeconds(1.5f);
    EXPECT_NEAR(std::abs(ball->transform().position().y), 0.5f, 0.05f);
    EXPECT_GT(ball->transform().position().x, 1.0f);
    EXPECT_EQ(wallLog->collisions.size(), 1u);
  }
}

TEST_F(ContactsTest, ColliderOnAChildReportsToItsBodysObjectToo) {
  MakeGround(0.0f);
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
  // The body sits on the parent and the only ball collider on the child, so the two logs show that
  // one contact reaches both objects.
  ball->AddComponent<Rigidbody2D>();
  auto* bodyLog = ball->AddComponent<ContactLog>();
  GameObject* shell = GameObject::Create("shell", &ball->transform());
  shell->AddComponent<CircleCollider2D>(0.5f);
  auto* shellLog = shell->AddComponent<ContactLog>();
  StepSeconds(1.5f);
  EXPECT_EQ(shellLog->collisions.size(), 1u);
  ASSERT_EQ(bodyLog->collisions.size(), 1u);
  EXPECT_EQ(bodyLog->collisions[0].collision.otherCollider, shell->GetComponent<Collider2D>());
  EXPECT_EQ(bodyLog->collisions[0].collision.gameObject->name(), "ground");
}
