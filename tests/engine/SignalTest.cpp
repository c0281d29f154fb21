/*
 * Checks that a Signal copes with handlers that come, go and raise again while it is raising, and
 * that a Subscription ends its connection when it goes out of scope or its signal dies.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Signal.h"

using engine::Signal;
using engine::Subscription;

TEST(SignalTest, EmptyRaiseDoesNothingAndSubscriptionsDisconnect) {
  Signal<int> s;
  s.Raise(1);
  int sum = 0;
  {
    Subscription a = s.Connect([&](int v) { sum += v; });
    s.Raise(2);
  }
  s.Raise(3);
  EXPECT_EQ(sum, 2);
  EXPECT_TRUE(s.empty());
}

TEST(SignalTest, ReentrantChangesDuringARaiseAreSafe) {
  Signal<> s;
  std::vector<std::string> log;
  // Optional, so that the first handler can end the subscription from inside the raise; declared
  // ahead of first because that lambda captures it.
  std::optional<Subscription> second;
  Subscription late;
  Subscription first = s.Connect([&] {
    log.push_back("first");
    second.reset();                                    // disconnect a later handler
    late = s.Connect([&] { log.push_back("late"); });  // runs from the next raise
    first.Reset();                                     // and itself
  });
  second.emplace(s.Connect([&] { log.push_back("second"); }));
  s.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  s.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(SignalTest, NestedRaiseAndOutlivingSubscription) {
  Subscription keep;
  {
    Signal<int> s;
    int depth = 0, calls = 0;
    keep = s.Connect([&](int n) {
      ++calls;
      depth = std::max(depth, n);
      // 1 raises 2 and 2 raises 3, which stops: three calls.
      if (n < 3) s.Raise(n + 1);
    });
    s.Raise(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(depth, 3);
  }
  EXPECT_FALSE(keep.connected());
  keep.Reset();  // the signal is gone: harmless
}
