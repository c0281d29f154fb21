/*
 * Tests the services configuration, the reachability that follows from it, and web requests. The
 * configured changes take effect as game time is stepped, while a request runs in real time and
 * hands over its answer during a later step. Code that waits for an answer must therefore keep
 * stepping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Time.h"
#include "platform/Connectivity.h"
#include "platform/Services.h"
#include "platform/WebRequest.h"
#include "tests/support/TestWorld.h"

using engine::testing::TestWorld;

namespace {

TEST(ServicesConfigConnectivity, ChangesAndWebRequestSettingsAreRead) {
  platform::ServicesConfig c;
  ASSERT_TRUE(platform::ServicesConfig::Parse(R"({"online": false,
      "connectivityChanges": [{"atSeconds": 5, "online": true}, {"atSeconds": 2, "online": false}, "junk"],
      "webRequest": {"caFile": "ca.pem", "timeoutSeconds": 4},
      "feedbackService": {"enabled": true, "port": 0, "apiKey": "k"}})",
                                              c));
  // The string among the changes is dropped without failing the parse. The other two keep the
  // document's order, 5 s before 2 s.
  ASSERT_EQ(c.connectivityChanges.size(), 2u);
  EXPECT_EQ(c.connectivityChanges[0].atSeconds, 5.0f);
  EXPECT_TRUE(c.connectivityChanges[0].online);
  EXPECT_EQ(c.webRequestCaFile, "ca.pem");
  EXPECT_EQ(c.webRequestTimeoutSeconds, 4.0f);
  EXPECT_TRUE(c.feedbackServiceEnabled);
  EXPECT_EQ(c.feedbackServiceApiKey, "k");
}

class ConnectivityTest : public TestWorld {};

TEST_F(ConnectivityTest, TheLatestDueChangeHolds) {
  platform::ServicesConfig c;
  c.online = true;
  // Before 2 s no change is due and the online setting holds. At 2.1 s the second entry applies;
  // at 4.1 s both are due and the later time wins, although it is listed first.
  c.connectivityChanges = {{4.0f, true}, {2.0f, false}};  // in any order
  platform::Services::SetConfig(c);
  EXPECT_TRUE(platform::Connectivity::IsInternetReachable());
  StepSeconds(2.1f);
  EXPECT_FALSE(platform::Connectivity::IsInternetReachable());
  StepSeconds(2.0f);
  EXPECT_TRUE(platform::Connectivity::IsInternetReachable());
}

TEST_F(ConnectivityTest, WebRequestsSpeakOnlyHttpsAndAnswerOnTheMainThread) {
  struct Case {
    const char* url;
    bool refusedAtOnce;
  };
  // The first two are turned down for their scheme, the last for a connection that fails; all
  // three must report an error through the callback.
  const Case cases[] = {{"http://127.0.0.1:9/x", true}, {"ftp://127.0.0.1/x", true}, {"https://127.0.0.1:9/x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<platform::WebResponse> answer;
    const auto caller = std::this_thread::get_id();
    platform::WebRequestDef def;
    def.url = c.url;
    def.timeoutSeconds = 2.0f;
    platform::WebRequest::Post(def, [&](const platform::WebResponse& r) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      answer = r;
    });
    EXPECT_FALSE(answer) << "never answered inside the call";
    // Waits by the real clock, since the network does not follow stepped time. Five seconds
    // outlast the request's timeout of two, so a request that times out can still answer within
    // the loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->received);
    EXPECT_FALSE(answer->error.empty());
    if (c.refusedAtOnce) {
      EXPECT_EQ(answer->error, "only https addresses are requested");
    }
  }
  // Waits for the request threads to end before the count of open requests is read.
  platform::WebRequest::JoinAll();
  EXPECT_EQ(platform::WebRequest::InFlight(), 0);
}

}  // namespace
