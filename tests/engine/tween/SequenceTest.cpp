/*
 * Builds sequences of tweens, steps a test world frame by frame, and checks values, callbacks and
 * handle state at chosen times. Appended items extend the timeline, while joined and inserted ones
 * overlap it. A sequence has to be built before it first plays, because later additions are
 * refused. Most checks read the transform right after a step, so the key times are picked to fall
 * on whole frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// A power of two, so frame times add up without rounding error and 0.5 s is exactly four frames.
constexpr float kFrame = 0.125f;

class TweenSequenceTest : public engine::testing::TestWorld {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame count: 0.75 s gives 6.5, cut to 6
  // frames.
  void Play(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  std::vector<std::string> log;
  auto Note(std::string what) {
    // The text is captured by copy but the log through this, so the callback may only run while
    // the fixture exists.
    return [this, what] { log.push_back(what); };
  }
};
}  // namespace

TEST_F(TweenSequenceTest, ItemsPlayAtTheirPlaceOnTheTimeline) {
  auto* go = GameObject::Create();
  Transform& tr = go->transform();
  Sequence seq = Tweens::NewSequence();
  // The move fills 0 to 1 s with the scale beside it from 0 to 0.5, the interval lasts until 1.5,
  // the callback fires there, and the rise ends at 2.5.
  seq.Append(Tweens::Move(tr, {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Note("move")))
      .Join(Tweens::Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("scale")))
      .AppendInterval(0.5f)
      .AppendCallback(Note("callback"))
      .Append(Tweens::Move(tr, {0, 1, 0}, 1).SetRelative().SetEase(Ease::Linear).OnComplete(Note("rise")));
  seq.OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(seq.duration(), 2.5f);

  struct Key {
    float at;
    Vec3 position;
    float scale;
    // Total log entries expected so far, not the number added since the previous key.
    size_t notes;
  };
  const Key keys[] = {
      {0.25f, {0.25f, 0, 0}, 1.5f, 0},  // move and scale together
      {0.5f, {0.5f, 0, 0}, 2, 1},       // the shorter one is done
      {1.0f, {1, 0, 0}, 2, 2},          // the interval begins
      {1.375f, {1, 0, 0}, 2, 2},        // nothing happens in it
      {1.5f, {1, 0, 0}, 2, 3},          // the callback, at the end of the interval
      {2.0f, {1, 0.5f, 0}, 2, 3},       // the relative rise starts where the move ended
      {2.5f, {1, 1, 0}, 2, 5},
  };
  float now = 0;
  for (const auto& k : keys) {
    // Key times are absolute, so only the gap since the last key is played.
    Play(k.at - now);
    now = k.at;
    EXPECT_NEAR(tr.position().x, k.position.x, 1e-5f) << "at " << k.at;
    EXPECT_NEAR(tr.position().y, k.position.y, 1e-5f) << "at " << k.at;
    EXPECT_NEAR(tr.localScale().x, k.scale, 1e-5f) << "at " << k.at;
    EXPECT_EQ(log.size(), k.notes) << "at " << k.at;
  }
  // The scale comes first because it ends at 0.5 s, though it was added after the move. The
  // sequence reports after its last item.
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "callback", "rise", "sequence"}));
  EXPECT_FALSE(seq.alive());
}

TEST_F(TweenSequenceTest, InsertPlacesAnItemAtAGivenTime) {
  auto* go = GameObject::Create();
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Move(go->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear))
      .Insert(0.5f, Tweens::Scale(go->transform(), 3.0f, 1).SetEase(Ease::Linear));
  // The inserted item starts at 0.5 and lasts 1 s, so it outlasts the move and sets the total.
  EXPECT_FLOAT_EQ(seq.duration(), 1.5f);
  Play(0.5f);
  // At exactly 0.5 s the scale has only reached its start, so it still reads 1. Half a second
  // later it is midway from 1 to 3.
  EXPECT_EQ(go->transform().localScale().x, 1.0f);
  Play(0.5f);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
}

// Two relative moves across the screen on real time, as a screen curtain does while the game
// is paused; the curtain goes back to its resting place when the sequence ends.
TEST_F(TweenSequenceTest, CurtainOfTwoRelativeMovesOnRealTime) {
  auto* curtain = GameObject::Create("curtain");
  Transform& tr = curtain->transform();
  const auto makeCurtainMove = [&] {
    tr.SetLocalPosition({660, 0, 0});
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(tr, {-660, 0, 0}, 0.75f).SetRelative())
        .Append(Tweens::LocalMove(tr, {-660, 0, 0}, 0.75f).SetRelative());
    seq.SetUnscaled().OnComplete([&] { tr.SetLocalPosition({660, 0, 0}); });
    return seq;
  };
  // With game time stopped, only a sequence on unscaled time can advance.
  Time::SetTimeScale(0);
  Sequence first = makeCurtainMove();
  Play(0.75f);
  // The first move ends at 660 - 660 = 0, and the second then starts from there.
  EXPECT_FLOAT_EQ(tr.localPosition().x, 0.0f);
  Play(0.375f);
  EXPECT_LT(tr.localPosition().x, 0.0f);

  // A new move finishes the running one at once before it starts.
  first.Complete();
  // Completing runs the callback too. Without it the curtain would be left at -660.
  EXPECT_FLOAT_EQ(tr.localPosition().x, 660.0f);
  EXPECT_FALSE(first.alive());
  Sequence second = makeCurtainMove();
  Play(1.5f);
  EXPECT_FLOAT_EQ(tr.localPosition().x, 660.0f);
  EXPECT_FALSE(second.alive());
}

TEST_F(TweenSequenceTest, RestartRewindsEveryItemToTheFirstStart) {
  auto* go = GameObject::Create();
  Transform& tr = go->transform();
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Move(tr, {1, 0, 0}, 0.5f).SetRelative()).Append(Tweens::Move(tr, {1, 0, 0}, 0.5f).SetRelative());
  // Keeping the finished sequence alive lets Restart find it by its id.
  seq.SetAutoKill(false).SetId("slide");
  Play(1);
  EXPECT_FLOAT_EQ(tr.position().x, 2.0f);
  EXPECT_EQ(Tweens::Restart("slide"), 1);
  // The rewind shows without a step, and goes back to 0 rather than to 1, where the second item
  // began.
  EXPECT_FLOAT_EQ(tr.position().x, 0.0f);
  Play(1);
  EXPECT_FLOAT_EQ(tr.position().x, 2.0f);
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
  auto* go = GameObject::Create();
  int calls = 0;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(go->transform(), 2.0f, 0.5f)).AppendCallback([&] { ++calls; });
  seq.SetLoops(3);
  // Each loop lasts 0.5 s with its callback at the end, so 1.25 s covers two callbacks and half of
  // the third loop.
  Play(1.25f);
  EXPECT_EQ(calls, 2);
  Play(0.25f);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(seq.alive());
  EXPECT_EQ(go->transform().localScale(), Vec3(2));
}

TEST_F(TweenSequenceTest, RefusesTweensThatCannotJoinAndTakesOverThoseItAccepts) {
  auto* go = GameObject::Create();
  Tween running = Tweens::Move(go->transform(), {1, 0, 0}, 5);
  // This starts the first tween, which is what makes it unfit for a sequence. The two made
  // afterwards have not played yet.
  Play(0.25f);
  Tween forever = Tweens::Scale(go->transform(), 2.0f, 1).SetLoops(-1);
  Tween fresh = Tweens::RotateZ(go->transform(), 90, 1);
  Sequence seq = Tweens::NewSequence();
  seq.Append(running).Append(forever).Append(fresh).Append(seq);
  EXPECT_TRUE(Log::Contains("has begun playing"));
  EXPECT_TRUE(Log::Contains("loops forever"));
  EXPECT_TRUE(Log::Contains("cannot contain itself"));
  // Only the 1 s rotation was accepted, so the refused items add no length.
  EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
  EXPECT_TRUE(running.alive());
  EXPECT_FALSE(fresh.alive());  // now part of the sequence

  // Playing the sequence closes it to changes, so the next append leaves its duration at 1.
  Play(0.25f);
  seq.Append(Tweens::Move(go->transform(), {0, 0, 0}, 1));
  EXPECT_TRUE(Log::Contains("can no longer be changed"));
  EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
}

TEST_F(TweenSequenceTest, AnEmptySequenceCompletesAtOnce) {
  bool done = false;
  Sequence seq = Tweens::NewSequence();
  seq.OnComplete([&] { done = true; });
  // There is no length to play, but completion still comes with a step and not when the callback
  // is set.
  Play(kFrame);
  EXPECT_TRUE(done);
  EXPECT_FALSE(seq.alive());
}
