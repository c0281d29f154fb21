/*
 * Moves Rigidbody2D bodies through the fixture's steps and checks that the body and the transform
 * of its GameObject agree. A test sets a pose, a parent or a body value, lets Step or StepSeconds
 * run, then reads positions and velocities back. The cases cover kinematic and dynamic bodies
 * under a parent, jumps made by code, refused input, and colliders that change bodies as
 * components come and go. The expected figures rest on gravity of 9.81 and a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::MakeBall;
using engine::testing::MakeGround;
using engine::testing::TestWorld;

class BodiesTest : public TestWorld {};

TEST_F(BodiesTest, CarriedKinematicBallFollowsItsParentAndFallsWhenReleased) {
  GameObject* mouth = GameObject::Create("mouth");
  GameObject* ball = MakeBall(Vec2(0.0f));
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetIsKinematic(true);
  ball->transform().SetParent(&mouth->transform(), false);
  ball->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));

  // The last pass puts the parent at x = 0.1 * 30 = 3, and the ball hangs 0.5 below its y of 9,
  // hence 3 and 8.5.
  for (int i = 1; i <= 30; ++i) {
    mouth->transform().SetPosition(Vec3(0.1f * static_cast<float>(i), 9.0f, 0.0f));
    Step();
  }
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 8.5f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 8.5f, 1e-4f);  // held: no gravity

  rb->SetIsKinematic(false);
  // Without the second argument SetParent keeps the world pose, so the fall starts at (3, 8.5) and
  // covers about 0.5 * 9.81 * 0.25 = 1.2 units. The tight check on x also shows that no sideways
  // speed is left from being carried.
  ball->transform().SetParent(nullptr);
  StepSeconds(0.5f);
  EXPECT_LT(ball->transform().position().y, 7.5f);
  EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-3f);
  EXPECT_LT(rb->velocity().y, -4.0f);
  EXPECT_NEAR(mouth->transform().position().y, 9.0f, 1e-6f);  // the parent is not dragged along
}

TEST_F(BodiesTest, MovingTheTransformTeleportsAndKeepsVelocity) {
  GameObject* ball = MakeBall(Vec2(0.0f));
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  rb->SetVelocity(Vec2(1.0f, 0.0f));
  StepSeconds(1.0f);
  EXPECT_NEAR(ball->transform().position().x, 1.0f, 0.05f);

  ball->transform().SetPosition(Vec3(-5.0f, 2.0f, 3.0f));
  Step(3);  // two fixed steps
  // Two steps of 0.02 s at speed 1 add 0.04. A velocity worked out from the jump itself would land
  // far from this.
  EXPECT_NEAR(rb->position().x, -5.0f + 0.04f, 0.001f);
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-4f);
  EXPECT_EQ(ball->transform().position().z, 3.0f);  // physics leaves depth alone
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodiesTest, BodyValuesActAsTheGameSetsThem) {
  GameObject* ball = MakeBall(Vec2(0.0f));
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  rb->SetAngularDrag(0.0f);
  rb->SetMass(2.0f);
  // An impulse changes the velocity at once, so the result is read before any step runs.
  rb->AddForce(Vec2(4.0f, 0.0f), ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);  // impulse / mass

  rb->SetAngularVelocity(90.0f);
  StepSeconds(1.0f);
  EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
  // Angles are in degrees; one fixed step turns the ball by 90 * 0.02 = 1.8, which the tolerance
  // of 2 leaves room for.
  EXPECT_NEAR(ball->transform().angleZ(), 90.0f, 2.0f);
  EXPECT_NEAR(ball->transform().position().x, 2.0f, 0.05f);

  // Angular impulse over inertia: a disc of mass 2, radius 0.5 has I = 0.25.
  rb->SetAngularVelocity(0.0f);
  rb->AddTorque(0.5f, ForceMode2D::Impulse);
  // 0.5 over 0.25 is 2 radians per second, read back as about 114.6 degrees.
  EXPECT_NEAR(rb->angularVelocity(), glm::degrees(2.0f), 0.01f);

  rb->SetDrag(5.0f);
  StepSeconds(1.0f);
  EXPECT_LT(std::abs(rb->velocity().x), 0.05f);

  rb->SetGravityScale(2.0f);
  // The drag of 5 has to go first, or it would slow the fall and 2 * 9.81 * 0.5 = 9.81 would not
  // be reached.
  rb->SetDrag(0.0f);
  rb->SetVelocity(Vec2(0.0f));
  StepSeconds(0.5f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.1f);  // 2 g for half a second
}

TEST_F(BodiesTest, BadValuesAreRefusedAndLoggedOnce) {
  GameObject* ball = MakeBall(Vec2(0.0f));
  auto* rb = ball->GetComponent<Rigidbody2D>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->SetVelocity(Vec2(1.0f, 2.0f));
  rb->SetVelocity(Vec2(nan, 0.0f));
  rb->AddForce(Vec2(0.0f, nan), ForceMode2D::Impulse);
  rb->SetPosition(Vec2(nan));
  rb->SetMass(0.0f);
  EXPECT_EQ(rb->velocity(), Vec2(1.0f, 2.0f));
  EXPECT_EQ(rb->mass(), 1.0f);
  // Three calls above pass NaN, yet the message is counted once. The zero mass is finite, so it is
  // refused without adding to this count.
  EXPECT_EQ(Log::Count("non-finite value was refused"), 1);
  Step();
  EXPECT_TRUE(std::isfinite(ball->transform().position().x));

  // A body added to an object already destroyed never enters the world; using it is harmless.
  GameObject* dead = GameObject::Create("dead");
  Destroy(dead);
  auto* late = dead->AddComponent<Rigidbody2D>();
  dead->AddComponent<CircleCollider2D>();
  late->AddForce(Vec2(1.0f, 0.0f), ForceMode2D::Impulse);
  late->AddForce(Vec2(1.0f, 0.0f), ForceMode2D::Impulse);
  EXPECT_FALSE(late->simulated());
  EXPECT_EQ(Log::Count("destroyed object"), 1);
  Step(3);
  EXPECT_EQ(Physics2D::Instance().bodyCount(), 1);
}

TEST_F(BodiesTest, CollidersMoveBetweenBodiesAsComponentsComeAndGo) {
  MakeGround(0.0f);
  // Collider first, body second: the collider becomes the body's shape.
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
  auto* col = ball->AddComponent<CircleCollider2D>(0.5f);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  auto* rb = ball->AddComponent<Rigidbody2D>();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  // A child's collider joins its parent's body.
  GameObject* hat = GameObject::Create("hat", &ball->transform());
  hat->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  auto* hatCol = hat->AddComponent<BoxCollider2D>(Vec2(0.5f));
  EXPECT_EQ(hatCol->attachedRigidbody(), rb);
  // The ball comes to rest at its radius of 0.5, and the hat keeps its local offset of 1 above
  // that.
  StepSeconds(2.0f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(hat->transform().position().y, 1.5f, 0.05f);

  // Without the body both stay in the world as static colliders.
  Destroy(rb);
  Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  EXPECT_TRUE(col->isActiveAndEnabled());
  EXPECT_TRUE(hatCol->isActiveAndEnabled());
  EXPECT_NE(Physics2D::Pick(Vec2(0.0f, 1.5f)), nullptr);

  // Pooled objects: deactivated bodies leave the world and come back as they were.
  ball->SetActive(false);
  // No step runs between SetActive and Pick, so leaving and coming back must both take effect at
  // once.
  EXPECT_EQ(Physics2D::Pick(Vec2(0.0f, 0.5f)), nullptr);
  ball->SetActive(true);
  EXPECT_EQ(Physics2D::Pick(Vec2(0.0f, 0.5f)), col);
}

TEST_F(BodiesTest, PooledBallsUnderAHolderMoveInWorldSpace) {
  MakeGround(0.0f);
  GameObject* holder = GameObject::Create("pool");
  holder->transform().SetPosition(Vec3(1.0f, 2.0f, 0.0f));
  holder->transform().SetAngleZ(30.0f);
  GameObject* ball = MakeBall(Vec2(0.0f, 3.0f));
  // The ball keeps its world place at (0, 3) although the holder is shifted and turned by 30
  // degrees. A fall worked out in the holder's space would drift away from x = 0.
  ball->transform().SetParent(&holder->transform());
  StepSeconds(1.5f);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->transform().position().x, rb->position().x, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, rb->position().y, 1e-4f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.02f);
  EXPECT_NEAR(holder->transform().position().y, 2.0f, 1e-6f);
}

TEST_F(BodiesTest, KinematicBodyUnderAHolderMovesByItsVelocity) {
  GameObject* holder = GameObject::Create("pool");
  GameObject* rocket = GameObject::Create("rocket", &holder->transform());
  auto* rb = rocket->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
  rocket->AddComponent<CircleCollider2D>(0.1f);
  rb->SetVelocity(Vec2(2.0f, 0.0f));
  StepSeconds(1.0f);
  EXPECT_NEAR(rocket->transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(rocket->transform().position().y, 0.0f, 1e-5f);  // no gravity on kinematic bodies
  // Moving the holder carries it along, and it goes on from there.
  holder->transform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
  StepSeconds(0.5f);
  EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
  // Half a second at speed 2 adds 1 to the x of about 2 reached before the holder moved.
  EXPECT_NEAR(rocket->transform().position().x, 3.0f, 0.06f);
}
