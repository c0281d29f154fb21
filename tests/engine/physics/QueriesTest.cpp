/*
 * Exercises the searches of Physics2D (overlap, circle cast, ray cast, pick) on small scenes whose
 * answers can be worked out by hand, and then on a random crowd where two ways of searching must
 * agree. Simple scenes use the static shapes built here; tests that need bodies take them from
 * MakeBall. Several tests change transforms, layers or sizes between steps and expect the next
 * search or step to see the change.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

GameObject* StaticCircle(Vec2 at, float radius, int layer = 0, float z = 0.0f) {
  GameObject* go = GameObject::Create("circle");
  go->transform().SetPosition(Vec3(at, z));
  go->SetLayer(layer);
  go->AddComponent<CircleCollider2D>(radius);
  return go;
}

// A box without a rigidbody. The depth z matters to the pick tests, where the smaller z is on top.
GameObject* StaticBox(Vec2 at, Vec2 size, int layer = 0, float z = 0.0f) {
  GameObject* go = GameObject::Create("box");
  go->transform().SetPosition(Vec3(at, z));
  go->SetLayer(layer);
  go->AddComponent<BoxCollider2D>(size);
  return go;
}

// A mask has one bit per layer number, so an object on layer 8 is found by a mask containing 1 <<
// 8 = 256.
constexpr uint32_t kLayer8 = 1u << 8;
constexpr uint32_t kLayer9 = 1u << 9;

}  // namespace

class QueriesTest : public TestWorld {};

TEST_F(QueriesTest, OverlapCircleFiltersByLayerAndFillsTheBuffer) {
  StaticCircle(Vec2(0, 0), 0.5f, 8);
  StaticCircle(Vec2(1, 0), 0.5f, 8);
  StaticCircle(Vec2(0, 1), 0.5f, 9);
  StaticCircle(Vec2(5, 5), 0.5f, 8);  // out of reach
  // The box spans x from -1.25 to -0.75, so its nearest face is 0.75 from the origin and within
  // the search radius of 1.
  GameObject* trigger = StaticBox(Vec2(-1, 0), Vec2(0.5f), 8);
  trigger->GetComponent<Collider2D>()->SetIsTrigger(true);

  std::vector<Collider2D*> all;
  // Two circles and the trigger box on layer 8 make 3. The circle at (0, 1) is on layer 9, so it
  // joins only with the wider mask and makes 4.
  EXPECT_EQ(Physics2D::OverlapCircle(Vec2(0, 0), 1.0f, kLayer8, all), 3);  // triggers count
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(Physics2D::OverlapCircle(Vec2(0, 0), 1.0f, kLayer8 | kLayer9, all), 4);
  EXPECT_EQ(Physics2D::OverlapCircle(Vec2(0, 0), 1.0f, 0, all), 0);

  // A one-slot buffer takes the first the world reports, which is one of the full answer.
  std::array<Collider2D*, 1> one{};
  ASSERT_EQ(Physics2D::OverlapCircle(Vec2(0, 0), 1.0f, kLayer8, one), 1);
  Physics2D::OverlapCircle(Vec2(0, 0), 1.0f, kLayer8, all);
  EXPECT_EQ(one[0], all[0]);
}

TEST_F(QueriesTest, OverlapCircleEdgeCases) {
  StaticBox(Vec2(0, 0), Vec2(2.0f));
  GameObject* wall = GameObject::Create("wall");
  // The chain's two segments meet at (5, 0), which is also the point searched below. Both are in
  // reach, yet the collider may be reported only once.
  wall->AddComponent<EdgeCollider2D>(std::vector<Vec2>{{5, -5}, {5, 0}, {5, 5}});
  std::vector<Collider2D*> found;
  struct Case {
    const char* name;
    Vec2 point;
    float radius;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The box reaches from -1 to 1 on both axes. From x = 1.4 its face is 0.4 away, so a radius of
  // 0.41 touches it; from x = 1.5 it is 0.5 away and 0.45 falls short.
  const Case cases[] = {
      {"zero radius inside", Vec2(0.5f, 0.5f), 0.0f, 1},
      {"zero radius outside", Vec2(1.5f, 0.0f), 0.0f, 0},
      {"just touching the face", Vec2(1.4f, 0.0f), 0.41f, 1},
      {"just short of the face", Vec2(1.5f, 0.0f), 0.45f, 0},
      {"edge chain found once", Vec2(5.0f, 0.0f), 2.0f, 1},
      {"negative radius", Vec2(0, 0), -1.0f, 0},
      {"NaN point", Vec2(nan, 0), 1.0f, 0},
      {"NaN radius", Vec2(0, 0), nan, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Physics2D::OverlapCircle(c.point, c.radius, Layers::kAll, found), c.expected);
  }
  // The negative radius, the NaN point and the NaN radius are three bad calls, and together they
  // must leave a single message.
  EXPECT_EQ(Log::Count("finds nothing"), 1);  // caller errors are logged once
}

TEST_F(QueriesTest, CircleCastFindsTheNearestHit) {
  StaticBox(Vec2(0, -5), Vec2(10.0f, 1.0f), 8);  // top face at y = -4.5
  StaticBox(Vec2(0, -2), Vec2(1.0f, 1.0f), 9);   // top face at y = -1.5, other layer
  StaticCircle(Vec2(3, -2), 0.5f, 8);

  // The circle's edge runs 0.25 ahead of its centre, so it meets the face at y = -4.5 after 4.25
  // units, which is 0.425 of the 10 allowed. The box at y = -2 stands in the way but is on layer
  // 9, outside the mask.
  auto hit = Physics2D::CircleCast(Vec2(0, 0), 0.25f, Vec2(0, -1), 10.0f, kLayer8);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "box");
  EXPECT_NEAR(hit->distance, 4.25f, 0.02f);
  EXPECT_NEAR(hit->fraction, 0.425f, 0.002f);
  EXPECT_NEAR(hit->point.y, -4.5f, 0.02f);
  EXPECT_NEAR(hit->normal.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit->centroid.y, -4.25f, 0.02f);

  // With layer 9 let in, the face at y = -1.5 stops the circle after 1.5 - 0.25 = 1.25 units. The
  // distance is in world units, whatever the length of the direction.
  auto nearer = Physics2D::CircleCast(Vec2(0, 0), 0.25f, Vec2(0, -3), 10.0f, kLayer8 | kLayer9);
  ASSERT_TRUE(nearer.has_value());
  EXPECT_NEAR(nearer->distance, 1.25f, 0.02f);  // direction need not be a unit vector

  // The target's centre is 3 away; less its radius of 0.5 and the cast radius of 0.25, that leaves
  // 2.25.
  auto side = Physics2D::CircleCast(Vec2(0, -2), 0.25f, Vec2(1, 0), 5.0f, kLayer8);
  ASSERT_TRUE(side.has_value());
  EXPECT_EQ(side->collider->gameObject().name(), "circle");
  EXPECT_NEAR(side->distance, 2.25f, 0.02f);
  EXPECT_NEAR(side->normal.x, -1.0f, 1e-3f);

  EXPECT_FALSE(Physics2D::CircleCast(Vec2(0, 0), 0.25f, Vec2(0, 1), 10.0f, Layers::kAll).has_value());
  // A reach of 4.0 ends before the 4.25 units needed to touch the lower box.
  EXPECT_FALSE(Physics2D::CircleCast(Vec2(0, 0), 0.25f, Vec2(0, -1), 4.0f, kLayer8).has_value());
}

TEST_F(QueriesTest, CircleCastStartingOnAShapeHitsAtOnce) {
  StaticCircle(Vec2(0, 0), 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec2 origin, direction;
    float radius, distance;
    bool hits;
  };
  // The target is a circle of radius 1 at the origin, so a cast radius of 0.25 touches it at x =
  // 1.25. With no direction or no distance the cast becomes an overlap test at its origin, which
  // hits only if the shapes already meet.
  const Case cases[] = {
      {"inside, moving away", Vec2(0.2f, 0), Vec2(1, 0), 0.25f, 5.0f, true},
      {"touching", Vec2(1.25f, 0), Vec2(1, 0), 0.25f, 5.0f, true},
      {"zero direction, overlapping", Vec2(0.5f, 0), Vec2(0, 0), 0.25f, 5.0f, true},
      {"zero direction, apart", Vec2(3.0f, 0), Vec2(0, 0), 0.25f, 5.0f, false},
      {"zero distance, apart", Vec2(3.0f, 0), Vec2(-1, 0), 0.25f, 0.0f, false},
      {"zero radius is a ray", Vec2(3.0f, 0), Vec2(-1, 0), 0.0f, 5.0f, true},
      {"infinite distance", Vec2(30.0f, 0), Vec2(-1, 0), 0.25f, std::numeric_limits<float>::infinity(), true},
      {"NaN direction", Vec2(3.0f, 0), Vec2(nan, 0), 0.25f, 5.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Physics2D::CircleCast(c.origin, c.radius, c.direction, c.distance, Layers::kAll);
    ASSERT_EQ(hit.has_value(), c.hits);
    // Origins below x = 2 are the ones that already touch or overlap the circle, the furthest
    // being 1.25. Those at 3 and 30 have to travel first, so a distance of zero is not expected of
    // them.
    if (hit && c.origin.x < 2.0f) {
      EXPECT_EQ(hit->distance, 0.0f);
    }
  }
}

TEST_F(QueriesTest, RaycastReportsTheFirstShapeOnTheMask) {
  StaticBox(Vec2(2, 0), Vec2(1.0f), 8);
  StaticBox(Vec2(4, 0), Vec2(1.0f), 9);
  // The nearer box is on layer 8, so the ray passes through it and stops at the left face of the
  // second, 4 - 0.5 = 3.5.
  auto hit = Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0), 10.0f, kLayer9);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, 3.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  hit = Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0), 10.0f, Layers::kAll);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(0, 0), 10.0f, Layers::kAll).has_value());
}

TEST_F(QueriesTest, PickTakesTheTopmostCollider) {
  GameObject* back = StaticBox(Vec2(0, 0), Vec2(4.0f), 8, 1.0f);
  GameObject* front = StaticBox(Vec2(0, 0), Vec2(2.0f), 8, -1.0f);
  GameObject* sameZ = StaticBox(Vec2(0, 0), Vec2(2.0f), 9, -1.0f);  // created later, same depth
  StaticCircle(Vec2(0, 0), 3.0f, 10)->GetComponent<Collider2D>()->SetIsTrigger(true);

  // At equal z the collider created later wins, so sameZ beats front. The trigger circle covers
  // the point as well, but layer 10 is not in the mask.
  EXPECT_EQ(&Physics2D::Pick(Vec2(0, 0), kLayer8 | kLayer9)->gameObject(), sameZ);
  EXPECT_EQ(&Physics2D::Pick(Vec2(0, 0), kLayer8)->gameObject(), front);
  // x = 1.5 lies beyond front's half width of 1 but within back's half width of 2.
  EXPECT_EQ(&Physics2D::Pick(Vec2(1.5f, 0), kLayer8)->gameObject(), back);
  EXPECT_EQ(Physics2D::Pick(Vec2(2.5f, 0), kLayer8), nullptr);
  EXPECT_NE(Physics2D::Pick(Vec2(2.5f, 0), 1u << 10), nullptr);  // triggers are pickable

  std::vector<Collider2D*> all;
  // PickAll lists from the top down by the same rule as Pick, so its first entry is what Pick
  // returned for this mask.
  ASSERT_EQ(Physics2D::PickAll(Vec2(0, 0), kLayer8 | kLayer9, all), 3);
  EXPECT_EQ(&all[0]->gameObject(), sameZ);
  EXPECT_EQ(&all[1]->gameObject(), front);
  EXPECT_EQ(&all[2]->gameObject(), back);

  // A collider moved by code (a dragged turret) is picked where it is now, before any step.
  front->transform().SetPosition(Vec3(10, 0, -1));
  EXPECT_EQ(&Physics2D::Pick(Vec2(10, 0), kLayer8)->gameObject(), front);
}

TEST_F(QueriesTest, ShapesFollowSizeScaleOffsetAndParent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* go = GameObject::Create("child", &parent->transform());
  auto* box = go->AddComponent<BoxCollider2D>(Vec2(1.0f));
  // The points are relative to the offset, so the triangle's right-angled corner sits at (5, 0) in
  // the child's own space.
  auto* poly = go->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}, Vec2(5, 0));
  struct Probe {
    Vec2 point;
    bool inBox;
  };
  // Pending transform changes are pushed to the shapes before the probes, so each stage tests the
  // state just set up. The changes add up from one stage to the next.
  auto check = [&](const char* name, std::initializer_list<Probe> probes) {
    SCOPED_TRACE(name);
    Physics2D::SyncTransforms();
    for (const Probe& p : probes) EXPECT_EQ(box->OverlapPoint(p.point), p.inBox) << p.point.x << "," << p.point.y;
  };
  check("as built", {{{0.4f, 0.4f}, true}, {{0.6f, 0.0f}, false}});
  box->SetSize(Vec2(2.0f, 1.0f));
  check("resized", {{{0.9f, 0.0f}, true}, {{0.0f, 0.6f}, false}});
  box->SetOffset(Vec2(0, 1));
  check("offset", {{{0.0f, 1.4f}, true}, {{0.0f, 0.4f}, false}});
  parent->transform().SetLocalScale(Vec3(2.0f));
  // The scale doubles the offset as well as the size. The centre moves from y = 1 to y = 2 and the
  // half extents become 2 and 1, so the box covers x from -2 to 2 and y from 1 to 3.
  check("parent scaled", {{{0.0f, 2.9f}, true}, {{1.9f, 2.0f}, true}, {{2.1f, 2.0f}, false}});
  parent->transform().SetPosition(Vec3(10, 0, 0));
  check("parent moved", {{{10.0f, 2.0f}, true}, {{0.0f, 2.0f}, false}});
  parent->transform().SetAngleZ(90.0f);
  // A quarter turn counter-clockwise takes the centre's offset of (0, 2) from the parent to (-2,
  // 0), which puts the box around (8, 0).
  check("parent turned", {{{8.0f, 0.0f}, true}, {{10.0f, 2.0f}, false}});

  // Doubling (5.25, 0.25) gives (10.5, 0.5), the quarter turn makes it (-0.5, 10.5), and the
  // parent's position adds 10 to x.
  EXPECT_TRUE(poly->OverlapPoint(Vec2(10.0f - 0.5f, 10.0f + 0.5f)));  // (5.25,0.25) turned and scaled
  poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});                          // no area: left out, logged
  EXPECT_FALSE(poly->isActiveAndEnabled());
  EXPECT_TRUE(Log::Contains("enclose no area"));
  // Points that enclose an area bring the collider back without a separate call to enable it.
  poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(poly->isActiveAndEnabled());
}

// The step skips colliders whose transforms did not change since the last one; every change up
// the chain, however many come between two steps, must still reach the world.
TEST_F(QueriesTest, StandingCollidersFollowEveryMoveBetweenSteps) {
  GameObject* grand = GameObject::Create("grand");
  GameObject* parent = GameObject::Create("parent", &grand->transform());
  GameObject* go = StaticCircle({0, 0}, 0.5f);
  go->transform().SetParent(&parent->transform(), false);
  GameObject* still = StaticCircle({-5, 0}, 0.5f);
  auto pickAt = [](Vec2 p) { return Physics2D::Pick(p); };
  // This step takes in the starting state, so what follows counts as changes to colliders the
  // world already knows.
  Physics2D::Instance().Step(0.02f);
  EXPECT_EQ(pickAt({0, 0}), go->GetComponent<CircleCollider2D>());
  grand->transform().SetPosition({3, 0, 0});
  parent->transform().SetLocalPosition({0, 2, 0});
  grand->transform().SetLocalScale(Vec3(2.0f));
  Physics2D::Instance().Step(0.02f);
  EXPECT_EQ(pickAt({0, 0}), nullptr);
  // The grandparent's scale doubles the parent's local offset: (3, 0) + 2 * (0, 2) = (3, 4). The
  // radius doubles from 0.5 to 1 as well, so a point 0.9 to the side still hits.
  EXPECT_EQ(pickAt({3, 4}), go->GetComponent<CircleCollider2D>());
  EXPECT_EQ(pickAt({3.9f, 4}), go->GetComponent<CircleCollider2D>()) << "scaled with its grandparent";
  // A collider that the step may skip must stay findable where it was.
  EXPECT_EQ(pickAt({-5, 0}), still->GetComponent<CircleCollider2D>());
}

TEST_F(QueriesTest, BodiesMovedByCodeBetweenStepsStartFromThere) {
  GameObject* ball = engine::testing::MakeBall({0, 10});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Without gravity the ball has no reason to drift, so its position can be compared tightly.
  rb->SetGravityScale(0.0f);
  Physics2D::Instance().Step(0.02f);
  ball->transform().SetPosition({4, 1, 0});
  Physics2D::Instance().Step(0.02f);
  EXPECT_NEAR(rb->position().x, 4.0f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-5f);
  // If the body had kept its old place, a further step would pull the ball back towards (0, 10).
  Physics2D::Instance().Step(0.02f);
  EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-5f) << "an untouched body stays where it was put";
}

TEST_F(QueriesTest, Box2DProfileCountsOnlyWhileAsked) {
  engine::testing::MakeGround();
  // i / 10 is an integer division, so the balls form three rows of ten at heights 1, 2 and 3, with
  // x from -5 to 4.
  for (int i = 0; i < 30; ++i) engine::testing::MakeBall({static_cast<float>(i % 10) - 5.0f, 1.0f + i / 10});
  Physics2D& world = Physics2D::Instance();
  ASSERT_FALSE(Physics2D::profiling());
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_EQ(world.box2dStepSeconds(), 0.0);
  Physics2D::SetProfiling(true);
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  // The switch is static, not part of one world, so it is turned off again before the test ends.
  Physics2D::SetProfiling(false);
  EXPECT_GT(world.box2dStepSeconds(), 0.0);
}

// Searches between two steps see what the game did since the last one: bodies moved, balls made,
// taken off the field or moved to another layer, sizes changed.
TEST_F(QueriesTest, SearchesBetweenStepsSeeEveryChangeSinceTheLastStep) {
  GameObject* a = engine::testing::MakeBall({0, 0}, 0.5f, 8);
  a->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  Physics2D::Instance().Step(0.02f);
  std::array<Collider2D*, 1> one{};
  // Returns the object found, or nullptr for a count of 0, so the checks below can compare objects
  // directly.
  auto near = [&](Vec2 p, float r = 0.6f) {
    one[0] = nullptr;
    return Physics2D::OverlapCircle(p, r, kLayer8, one) ? &one[0]->gameObject() : nullptr;
  };
  auto cast = [](Vec2 from, Vec2 dir, float dist) {
    auto hit = Physics2D::CircleCast(from, 0.25f, dir, dist, kLayer8);
    return hit ? &hit->collider->gameObject() : nullptr;
  };
  EXPECT_EQ(near({0, 0}), a);
  EXPECT_EQ(cast({-3, 0}, {1, 0}, 6.0f), a);

  // The body is moved directly, not through its transform, and no step follows, so the searches
  // have to notice the move themselves.
  a->GetComponent<Rigidbody2D>()->SetPosition({5, 5});
  EXPECT_EQ(near({0, 0}), nullptr);
  EXPECT_EQ(near({5, 5}), a);
  EXPECT_EQ(cast({-3, 0}, {1, 0}, 6.0f), nullptr);

  GameObject* b = engine::testing::MakeBall({0, 0}, 0.5f, 8);
  EXPECT_EQ(near({0, 0}), b) << "a ball made since the step";
  b->SetLayer(9);
  EXPECT_EQ(near({0, 0}), nullptr) << "a ball moved to another layer";
  b->SetLayer(8);
  b->SetActive(false);
  EXPECT_EQ(near({0, 0}), nullptr) << "a ball taken off the field";
  b->SetActive(true);
  // From y = -3 the ball's lower edge at -0.5 is 2.5 away, and the cast radius takes off 0.25. The
  // 2.25 left is more than 2.0 and less than 2.5.
  EXPECT_EQ(cast({0, -3}, {0, 1}, 2.0f), nullptr);
  EXPECT_EQ(cast({0, -3}, {0, 1}, 2.5f), b);
  b->GetComponent<CircleCollider2D>()->SetRadius(2.0f);
  EXPECT_EQ(near({0, 1.95f}, 0.1f), b) << "a ball grown since the step";
  // With radius 2 the lower edge is at y = -2, so contact comes after 5 - 2 - 0.25 = 2.75 units,
  // between the two distances tried.
  EXPECT_EQ(cast({0, -5}, {0, 1}, 2.9f), b);
  EXPECT_EQ(cast({0, -5}, {0, 1}, 2.5f), nullptr);
}

// Searches on the balls' layer alone answer exactly as the walk of the whole world does (a mask
// that also takes a far chain on layer 9 is answered that way): the same ball, at the same
// distance, and where several qualify the one the world lists first.
TEST_F(QueriesTest, BallSearchesAnswerAsTheWorldWalkDoes) {
  GameObject* far = GameObject::Create("far wall");
  far->SetLayer(9);
  far->AddComponent<EdgeCollider2D>(std::vector<Vec2>{{50, -5}, {50, 0}, {50, 5}});
  // The wall stands at x = 50, while the searches start within 6 of the centre and reach at most
  // 3.25 further. The extra layer therefore changes how the answer is found, not what it is.
  constexpr uint32_t kWalk = kLayer8 | kLayer9;
  RandomGenerator rng(7);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 120; ++i)
    balls.push_back(
        engine::testing::MakeBall({rng.Range(-5.0f, 5.0f), rng.Range(-8.0f, 8.0f)}, rng.Range(0.2f, 0.9f), 8));
  for (int step = 0; step < 5; ++step) Physics2D::Instance().Step(0.02f);
  std::vector<Collider2D*> all;
  std::array<Collider2D*, 1> one{};
  int crowded = 0;
  for (int i = 0; i < 200; ++i) {
    const Vec2 p(rng.Range(-6.0f, 6.0f), rng.Range(-9.0f, 9.0f));
    const float r = rng.Range(0.0f, 3.0f);
    const int n = Physics2D::OverlapCircle(p, r, kWalk, all);
    one[0] = nullptr;
    // A one-slot buffer can report at most 1, so the full count is cut down to match.
    ASSERT_EQ(Physics2D::OverlapCircle(p, r, kLayer8, one), std::min(n, 1));
    if (n > 0) {
      EXPECT_EQ(one[0], all[0]);
    }
    // Only a search with several hits can show that the first one listed is chosen, so these are
    // counted and the end of the test demands more than 20 of them.
    crowded += n > 1;
    const Vec2 dir(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
    const auto hit = Physics2D::CircleCast(p, 0.25f, dir, r, kWalk);
    const auto masked = Physics2D::CircleCast(p, 0.25f, dir, r, kLayer8);
    ASSERT_EQ(hit.has_value(), masked.has_value());
    if (hit) {
      EXPECT_EQ(hit->collider, masked->collider);
      // Compared exactly, without a tolerance: both ways must arrive at the same number.
      EXPECT_EQ(hit->fraction, masked->fraction);
    }
  }
  EXPECT_GT(crowded, 20) << "the field should crowd some searches";
}
