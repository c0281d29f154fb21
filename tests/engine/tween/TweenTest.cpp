/*
 * Steps tweens through a test world in fixed frames and checks the values, callbacks and handles
 * they leave behind. A test builds objects, starts tweens through Tweens, chains options on the
 * returned handle, then plays a stretch of time and reads the result. Where an exact middle value
 * is compared the ease is linear, so it can be worked out by hand; tests on the default ease look
 * at end points or bounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Frames of an exactly representable length, so key times land on whole frames.
constexpr float kFrame = 0.125f;

// A stand-in for a UI element: anything with a colour and a size.
struct Swatch : Component {
  engine::Color color() const { return color_; }
  void SetColor(engine::Color c) { color_ = c; }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  engine::Color color_ = engine::Color::White();
  Vec2 size_{100, 40};
};

void ExpectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Starts a move in its first OnFrame and looks at the result in OnLateFrame.
struct Mover : Behaviour {
  void OnFrame() override {
    if (!made) Tweens::Move(transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    made = true;
  }
  void OnLateFrame() override { seen = transform().position().x; }
  bool made = false;
  // -1 lies off the path from 0 to 1, so a late frame that did not run shows up.
  float seen = -1;
};

class TweenTest : public engine::testing::TestWorld {
 protected:
  // Adding 0.5 rounds to the nearest frame, so 0.5 s gives 4 steps and a quotient just under a
  // whole number does not lose one.
  void Play(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  int active() { return engine().GetSystem<TweenSystem>().activeCount(); }
};
}  // namespace

TEST_F(TweenTest, TransformTweensPassTheMiddleAndLandOnTheEnd) {
  struct Case {
    const char* name;
    std::function<void(Transform&)> setUp;
    std::function<Tween(Transform&)> make;
    std::function<Vec3(Transform&)> read;
    Vec3 middle, end;
  };
  // Puts the angle in x to share the Vec3 check. Angles read back within one turn: from 300 the
  // short way to 20 is +80, passing 340 and ending at 380, read as 20; the relative 450 passes 225
  // and ends as 90.
  const auto angle = [](Transform& t) { return Vec3(t.angleZ(), 0, 0); };
  const Case cases[] = {
      {"move",
       [](Transform&) {},
       [](Transform& t) {
         return Tweens::Move(t, {4, -2, 0}, 1);
       },
       [](Transform& t) { return t.position(); },
       {2, -1, 0},
       {4, -2, 0}},
      {"local move under a moved parent",
       [](Transform& t) {
         t.SetParent(&GameObject::Create("parent")->transform());
         // With the parent at 10 the child's world and local x differ, so a tween that mixed the
         // two would miss the local 1 and 2.
         t.parent()->SetPosition({10, 0, 0});
       },
       [](Transform& t) {
         return Tweens::LocalMove(t, {2, 0, 0}, 1);
       },
       [](Transform& t) { return t.localPosition(); },
       {1, 0, 0},
       {2, 0, 0}},
      {"uniform scale",
       [](Transform&) {},
       [](Transform& t) { return Tweens::Scale(t, 3.0f, 1); },
       [](Transform& t) { return t.localScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"angle about z the short way across 0",
       [](Transform& t) { t.SetAngleZ(300); },
       [](Transform& t) { return Tweens::RotateZ(t, 20, 1); },
       angle,
       {340, 0, 0},
       {20, 0, 0}},
      {"relative angle turns the full amount",
       [](Transform&) {},
       [](Transform& t) { return Tweens::RotateZ(t, 450, 1).SetRelative(); },
       angle,
       {225, 0, 0},
       {90, 0, 0}},
      {"euler rotation",
       [](Transform&) {},
       [](Transform& t) {
         return Tweens::Rotate(t, {0, 0, 90}, 1);
       },
       angle,
       {45, 0, 0},
       {90, 0, 0}},
  };
  for (const auto& c : cases) {
    auto* go = GameObject::Create(c.name);
    c.setUp(go->transform());
    Tween t = c.make(go->transform()).SetEase(Ease::Linear);
    Play(0.5f);
    ExpectVec(c.read(go->transform()), c.middle, std::string(c.name) + " halfway");
    Play(0.5f);
    ExpectVec(c.read(go->transform()), c.end, std::string(c.name) + " at the end");
    EXPECT_FALSE(t.alive()) << c.name;
  }
}

TEST_F(TweenTest, ColourFadeSizeAndGenericTweensDriveAnyObject) {
  auto* swatch = GameObject::Create()->AddComponent<Swatch>();
  Tweens::Color(*swatch, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
  Tweens::Size(*swatch, {200, 80}, 1).SetEase(Ease::Linear);
  float field = 0;
  // The end is the 0 read from the getter plus 0.33. The default ease applies, so only the end is
  // checked.
  Tweens::To([&] { return field; }, [&](float v) { field = v; }, 0.33f, 1).SetRelative();
  std::vector<float> seen;
  Tweens::Value(10, 20, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Play(0.5f);
  EXPECT_NEAR(swatch->color_.g, 0.5f, 1e-5f);
  EXPECT_NEAR(swatch->size_.x, 150, 1e-3f);
  Play(0.5f);
  EXPECT_EQ(swatch->color_, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(swatch->size_, Vec2(200, 80));
  EXPECT_NEAR(field, 0.33f, 1e-6f);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.front(), 11.25f);  // the first frame already moves
  EXPECT_FLOAT_EQ(seen.back(), 20.0f);

  Tweens::Fade(*swatch, 0.0f, 0.25f);
  Play(0.25f);
  EXPECT_EQ(swatch->color_, (engine::Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, DelayWaitsAndRelativeStartsFromTheValueWhenItBegins) {
  auto* go = GameObject::Create();
  Tween t = Tweens::LocalMove(go->transform(), {0, 0, -0.2f}, 0.5f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear);
  Play(0.25f);
  EXPECT_EQ(go->transform().localPosition(), Vec3(0));
  // The start is read when the delay ends, so it is this 1 and not the 0 from when the tween was
  // made: the path runs from 1 to 1 - 0.2 = 0.8.
  go->transform().SetLocalPosition({0, 0, 1});  // moved by something else during the delay
  Play(0.5f);
  ExpectVec(go->transform().localPosition(), {0, 0, 0.9f}, "halfway after the delay");
  Play(0.25f);
  ExpectVec(go->transform().localPosition(), {0, 0, 0.8f}, "at the end");
  EXPECT_FALSE(t.alive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
  auto* game = GameObject::Create("game");
  auto* real = GameObject::Create("real");
  bool done = false;
  Tweens::Scale(game->transform(), 0.0f, 0.5f);
  Tweens::Scale(real->transform(), 0.0f, 0.5f).SetUnscaled().OnComplete([&] { done = true; });
  // Frames still run at scale 0 but game time stands still; only the unscaled tween counts the
  // frame length and ends after 4 steps.
  Time::SetTimeScale(0);
  Play(0.5f);
  EXPECT_EQ(game->transform().localScale(), Vec3(1));
  EXPECT_EQ(real->transform().localScale(), Vec3(0));
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  int completions = 0;
  Tween stop = Tweens::Move(a->transform(), {2, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tween finish = Tweens::Move(b->transform(), {2, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Play(0.5f);
  // Both stand at x = 1. A plain Kill stays there and skips OnComplete; Kill(true) writes the end
  // value and fires it, hence one completion.
  stop.Kill();
  finish.Kill(true);
  EXPECT_EQ(a->transform().position().x, 1.0f);
  EXPECT_EQ(b->transform().position().x, 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(stop.alive());
  EXPECT_FALSE(finish.alive());

  // Dead handles of every kind are inert.
  stop.Kill(true);
  finish.Complete();
  finish.Restart();
  // Ends by itself inside the next Play, which makes completions 2; the kill with true afterwards
  // must not count it again.
  Tween ended = Tweens::Move(a->transform(), {5, 0, 0}, 0.25f).OnComplete([&] { ++completions; });
  Play(0.5f);
  ended.Kill(true);
  ended.Kill();
  Tween().Kill();
  Play(0.5f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(a->transform().position().x, 5.0f);
  EXPECT_EQ(active(), 0);
}

TEST_F(TweenTest, CompleteFinishesALoopingTweenAtTheEndOfItsLoop) {
  auto* go = GameObject::Create();
  int completions = 0;
  Tween t = Tweens::Move(go->transform(), {1, 0, 0}, 0.5f).SetLoops(-1).OnComplete([&] { ++completions; });
  // 18 frames at 4 a loop make four and a half loops, so Complete comes mid-loop, and the loops
  // already passed have not fired OnComplete.
  Play(2.25f);
  EXPECT_TRUE(t.playing());
  t.Complete();
  EXPECT_EQ(go->transform().position().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.alive());
}

TEST_F(TweenTest, YoyoLoopsGoForthAndBack) {
  auto* go = GameObject::Create();
  // Each direction counts as one loop, so 2 loops end on the start value after 1 s.
  Tween t = Tweens::Move(go->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Play(0.25f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.5f);
  Play(0.5f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.5f);  // on the way back
  Play(0.25f);
  EXPECT_EQ(go->transform().position().x, 0.0f);
  EXPECT_FALSE(t.alive());
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
  auto* go = GameObject::Create("doomed");
  auto* swatch = GameObject::Create("swatch")->AddComponent<Swatch>();
  int calls = 0;
  Tween move = Tweens::Move(go->transform(), {5, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  // The lambdas hold a plain pointer, from which To cannot tell what they touch. SetTarget ties
  // the tween to the swatch, so the calls stop when it is destroyed.
  Tween generic =
      Tweens::To([swatch] { return swatch->size(); }, [swatch](Vec2 s) { swatch->SetSize(s); }, Vec2(1, 1), 1)
          .SetTarget(swatch)
          .OnComplete([&] { ++calls; });
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(go->transform(), 2.0f, 1)).OnComplete([&] { ++calls; });
  Tween paused = Tweens::RotateZ(go->transform(), 90, 1).OnComplete([&] { ++calls; });
  // Finishes after one frame but stays alive, to cover a finished tween whose target goes.
  Tween kept = Tweens::Move(go->transform(), {1, 0, 0}, 0.125f).SetAutoKill(false);
  paused.Pause();
  Play(0.25f);
  Destroy(go);
  Destroy(swatch);
  Step(1, kFrame);  // freed at the end of this frame
  // Counted only now, because Destroy takes effect at the end of the frame and OnUpdate may still
  // run until then.
  const int before = calls;
  Play(1.5f);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(move.alive());
  EXPECT_FALSE(generic.alive());
  EXPECT_FALSE(seq.alive());
  EXPECT_FALSE(paused.alive());
  EXPECT_FALSE(kept.alive());
  move.Kill(true);
  seq.Complete();
  EXPECT_EQ(calls, before);
  EXPECT_EQ(active(), 0);
}

TEST_F(TweenTest, PunchesShakeAndSettleExactlyOnTheStart) {
  auto* go = GameObject::Create();
  Transform& tr = go->transform();
  tr.SetLocalScale(Vec3(0.7f));
  Tween scale = Tweens::PunchScale(tr, Vec3(0.25f), 0.5f, 10, 1);
  float largest = 0, smallest = 1;
  // 30 steps of 1/64 s make about 0.47 s, so the loop sees the swings but not the end at 0.5 s.
  for (int i = 0; i < 30; ++i) {
    Step(1, 1.0f / 64.0f);
    largest = std::max(largest, tr.localScale().x);
    smallest = std::min(smallest, tr.localScale().x);
  }
  EXPECT_GT(largest, 0.8f);
  EXPECT_LT(smallest, 0.6f);
  Play(0.25f);
  // Exact, since 0.7 must be written back as it was and not reached by adding and subtracting
  // swings.
  EXPECT_EQ(tr.localScale(), Vec3(0.7f));
  EXPECT_FALSE(scale.alive());

  // Without elasticity it never swings past the start; completing early also puts it back.
  tr.SetLocalPosition({1, 1, 0});
  Tween move = Tweens::PunchPosition(tr, {0, 1, 0}, 1, 10, 0);
  // 20 steps cover 0.31 s of 1 s, so Complete below interrupts the swing.
  for (int i = 0; i < 20; ++i) {
    Step(1, 1.0f / 64.0f);
    EXPECT_GE(tr.localPosition().y, 1.0f);
  }
  move.Complete();
  EXPECT_EQ(tr.localPosition(), Vec3(1, 1, 0));

  Tweens::PunchRotation(tr, {0, 0, 30}, 0.5f);
  Play(0.5f);
  EXPECT_NEAR(tr.localAngleZ(), 0.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksMayCreateKillAndRestartTweens) {
  auto* go = GameObject::Create();
  Transform& tr = go->transform();
  std::vector<std::string> log;
  Tween second;
  Tweens::Move(tr, {1, 0, 0}, 0.25f).OnComplete([&] {
    log.push_back("first done");
    second = Tweens::Scale(tr, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("second done"); });
  });
  // Declared first so the lambda can refer to it; the handle is filled before a frame runs the
  // lambda.
  Tween self;
  int updates = 0;
  self = Tweens::Value(0, 1, 10, [](float) {}).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  int replays = 0;
  Tween again;
  again = Tweens::Value(0, 1, 0.25f, [](float) {}).OnComplete([&] {
    // Restarting inside OnComplete has to win over the removal that follows an ending. Completions
    // 1 and 2 restart it, the third lets it go.
    if (++replays < 3) again.Restart();
  });

  Play(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"first done"}));
  EXPECT_EQ(tr.localScale(), Vec3(1));  // a tween made in a callback moves from the next frame
  Play(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"first done", "second done"}));
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(self.alive());
  Play(1);
  EXPECT_EQ(replays, 3);
  EXPECT_FALSE(again.alive());
  EXPECT_EQ(active(), 0);
}

TEST_F(TweenTest, IdsAndTargetsReachGroupsOfTweens) {
  auto* panel = GameObject::Create("panel");
  auto* other = GameObject::Create("other");
  // Kept after it finishes, or Restart by id would find nothing.
  Tween open = Tweens::Scale(panel->transform(), 2.0f, 0.5f).SetId("GameWonOpen").SetAutoKill(false);
  Tweens::Move(panel->transform(), {1, 0, 0}, 5).SetId("drift");
  Tweens::Move(other->transform(), {1, 0, 0}, 5).SetId("drift");
  Play(1);
  EXPECT_TRUE(open.complete());
  EXPECT_EQ(panel->transform().localScale(), Vec3(2));

  // A kept tween replays from its start value.
  EXPECT_EQ(Tweens::Restart("GameWonOpen"), 1);
  EXPECT_EQ(panel->transform().localScale(), Vec3(1));
  Play(0.5f);
  EXPECT_EQ(panel->transform().localScale(), Vec3(2));

  // The tween was made on the transform, yet its game object finds it, and true jumps x to 1.
  EXPECT_EQ(Tweens::KillTarget(other, true), 1);
  EXPECT_EQ(other->transform().position().x, 1.0f);
  // The drift tween on other is already gone, so only the panel's is left.
  EXPECT_EQ(Tweens::Kill("drift"), 1);
  EXPECT_EQ(Tweens::Kill("drift"), 0);
  EXPECT_TRUE(open.alive());
  open.Kill();
  EXPECT_EQ(active(), 0);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
  auto* go = GameObject::Create();
  Tween t = Tweens::Move(go->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
  Play(0.25f);
  t.Pause();
  Play(1);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0.25f);
  EXPECT_FALSE(t.playing());
  t.Play();
  Play(0.75f);
  EXPECT_EQ(go->transform().position().x, 1.0f);
}

TEST_F(TweenTest, ATweenMadeInUpdateMovesBeforeLateUpdateOfThatFrame) {
  auto* mover = GameObject::Create()->AddComponent<Mover>();
  // Tweens have to advance between OnFrame and OnLateFrame. In that one frame 0.125 of 0.5 s
  // passes, so x is 0.25; stepped later it would still read 0.
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(mover->seen, 0.25f);
}

TEST_F(TweenTest, HandlesOfAnEndedEngineAreDead) {
  Tween t = Tweens::Move(GameObject::Create()->transform(), {1, 0, 0}, 1);
  world.Restart();
  // Puts a live tween in the new engine, so an old handle that matched it by slot or number would
  // wrongly read as alive.
  Tweens::Move(GameObject::Create()->transform(), {1, 0, 0}, 1);
  EXPECT_FALSE(t.alive());
  t.Kill(true);
}
