/*
 * Exercises the configurable local services on top of an engine-backed test world. Configuration
 * text goes through ServicesConfig::Parse, which keeps defaults for bad values, and
 * Services::SetConfig puts a configuration into effect before a test fetches the service it
 * drives. Answers arrive as the world is stepped, so timing tests request something, step, and
 * then check what their callbacks recorded. EventLog is buffered too: events reach the disk when a
 * frame ends or on an explicit flush.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/Resources.h"
#include "platform/EventLog.h"
#include "platform/LocalMediationSdk.h"
#include "platform/Services.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using engine::testing::TestWorld;

namespace {

class ServicesTest : public TestWorld {
 protected:
  // Flushes first because appended events stay in memory until then and a reader would miss them.
  // Parsing throws on a malformed line, which fails the calling test; a file that cannot be opened
  // gives an empty list.
  std::vector<nlohmann::json> Lines() {
    EventLog::FlushCurrent();
    std::vector<nlohmann::json> out;
    std::ifstream in(EventLog::CurrentPath());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(ServicesTest, ContentIsEmbeddedAndTheShippedServicesFileParses) {
  auto services = engine::Resources::Load("services");
  ASSERT_TRUE(services.has_value());
  ServicesConfig c;
  ASSERT_TRUE(ServicesConfig::Parse(*services, c));
  EXPECT_GT(c.Ad(AdFormat::Rewarded).length, 0.0f);
  EXPECT_FALSE(c.ecpm.empty());
  EXPECT_TRUE(c.remoteConfig.count("UserSegmentationConfig"));
  EXPECT_TRUE(engine::Resources::Load("ZandorSDK/Settings").has_value());
}

// Sections of the wrong type and values out of their range each keep their default, with a
// warning; the rest of the file is still used.
TEST_F(ServicesTest, WrongTypesAndOutOfRangeValuesKeepTheirDefaults) {
  ServicesConfig c;
  // The two delays show that rejection works per entry: mediation's -1 is dropped while analytics'
  // 0.25 survives beside it. The same holds for ecpm, where only C remains of three.
  ASSERT_TRUE(ServicesConfig::Parse(R"({"ads": [1], "versionCode": 1e20, "seed": -1e20, "delays": {"mediation": -1,
      "analytics": 0.25}, "ecpm": {"A": -3, "B": "x", "C": 2.5}, "attribution": [], "failures": "analytics.fetch",
      "online": false})",
                                    c));
  EXPECT_TRUE(c.ads.empty());
  EXPECT_EQ(c.versionCode, 1);
  EXPECT_EQ(c.seed, 1);
  EXPECT_EQ(c.delays.count("mediation"), 0u);
  EXPECT_FLOAT_EQ(c.Delay("analytics"), 0.25f);
  EXPECT_EQ(c.ecpm, (std::map<std::string, double>{{"C", 2.5}}));
  EXPECT_EQ(c.attribution.testGroup, 1);
  EXPECT_TRUE(c.failures.empty());
  EXPECT_FALSE(c.online);
  for (const char* line : {"'ads' is not an object", "'versionCode': 1e+20 is outside the range", "'seed': -1e+20",
                           "'delays.mediation' is -1, outside", "'ecpm.A' is -3", "'ecpm.B' has the wrong type",
                           "'attribution' is not an object", "'failures' is not a list"})
    EXPECT_TRUE(engine::Log::Contains(line)) << line;

  // Here loadLatency must survive next to two rejected siblings. 1e300 is a valid JSON number but
  // lies far beyond the largest float, about 3.4e38, so length keeps 5.
  ASSERT_TRUE(ServicesConfig::Parse(R"({"ads": {"Banner": {"fillRate": -0.5, "length": 1e300, "loadLatency": 2},
      "MREC": 3}, "attribution": {"testGroup": 1e20}})",
                                    c));
  EXPECT_FLOAT_EQ(c.Ad(AdFormat::Banner).fillRate, 1.0f);
  EXPECT_FLOAT_EQ(c.Ad(AdFormat::Banner).length, 5.0f);
  EXPECT_FLOAT_EQ(c.Ad(AdFormat::Banner).loadLatency, 2.0f);
  EXPECT_TRUE(engine::Log::Contains("'ads.MREC' is not an object"));
  EXPECT_EQ(c.attribution.testGroup, 1);
}

TEST_F(ServicesTest, MalformedServicesKeepDefaults) {
  ServicesConfig c;
  // 42 differs from the default of 1, so the check below can tell an untouched object from one
  // that a failed parse had reset.
  c.versionCode = 42;
  EXPECT_FALSE(ServicesConfig::Parse("[1,2]", c));
  EXPECT_FALSE(ServicesConfig::Parse("{oops", c));
  EXPECT_EQ(c.versionCode, 42);
  ASSERT_TRUE(ServicesConfig::Parse(R"({"online":"yes","versionCode":7,"attribution":{"testGroup":null},
      "remoteConfig":{"Inline":{"a":1}},"failures":["analytics.fetch",3]})",
                                    c));
  EXPECT_TRUE(c.online);  // wrong type: default kept
  EXPECT_EQ(c.versionCode, 7);
  // An explicit null clears the test group, unlike the out-of-range number in the previous test,
  // which left it at 1.
  EXPECT_FALSE(c.attribution.testGroup.has_value());
  EXPECT_EQ(c.remoteConfig.at("Inline"), R"({"a":1})");
  EXPECT_TRUE(c.Fails("analytics.fetch"));
  EXPECT_FALSE(ServicesConfig::FromFile("/nonexistent/services.json", c));
  EXPECT_FALSE(Services::UseConfigFile("/nonexistent/services.json"));
  const auto file = engine().dataFolder() / "services.json";
  ASSERT_TRUE(engine::WriteFileAtomic(file, R"({"versionCode": 99})"));
  ASSERT_TRUE(Services::UseConfigFile(file));
  EXPECT_EQ(Services::Config().versionCode, 99);
}

TEST_F(ServicesTest, EventLogWritesOneEscapedJsonObjectPerLine) {
  // The quote, newline, backslash, tab and control character all need escaping in JSON. An
  // unescaped newline would also split the record and break the count of two lines. JSON has no
  // infinity, so that parameter is expected back as null.
  EventLog::Append("analytics", "odd \"name\"\n",
                   {{"text", std::string("a\\b\tc\x01")}, {"n", 1.5}, {"inf", 1.0 / 0.0}});
  EventLog::Append("social", "second");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(lines[0]["name"], "odd \"name\"\n");
  EXPECT_EQ(lines[0]["parameters"]["text"], "a\\b\tc\x01");
  EXPECT_EQ(lines[0]["parameters"]["n"], 1.5);
  EXPECT_TRUE(lines[0]["parameters"]["inf"].is_null());
  EXPECT_NEAR(lines[0]["time"].get<double>(), static_cast<double>(engine::Clock::UnixSeconds()), 1.0);
  EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST_F(ServicesTest, EventLogRollsOverKeepingTheLatestEventsInTwoFiles) {
  auto& log = engine::Engine::Current().GetSystem<EventLog>();
  // Small enough to force events out: service and event name alone take 27 characters a line, so
  // 200 lines need over 5400 bytes while the two files together may hold 4000.
  log.SetMaxBytes(2000);
  const auto older = EventLog::CurrentPath().parent_path() / EventLog::kOlderFileName;
  for (int i = 0; i < 200; ++i) {
    EventLog::Append("analytics", "custom_transaction", {{"i", static_cast<double>(i)}});
    // Frames end after events 0, 7, 14 and so on up to 196, so a flush usually writes seven lines
    // at once; 197 to 199 wait for the explicit flush below.
    if (i % 7 == 0) Step(1);
  }
  EventLog::FlushCurrent();
  std::error_code ec;
  EXPECT_LE(std::filesystem::file_size(EventLog::CurrentPath(), ec), 2000u);
  EXPECT_LE(std::filesystem::file_size(older, ec), 2000u);
  // Both parts hold whole lines, the newest last, and nothing in between is missing.
  std::vector<nlohmann::json> all;
  for (const auto& path : {older, EventLog::CurrentPath()}) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << line;
      all.push_back(j);
    }
  }
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back()["parameters"]["i"], 199);
  // Steps of exactly one rule out gaps and duplicates, also across the file boundary. The first
  // number is left open because the oldest events are discarded.
  for (size_t k = 1; k < all.size(); ++k)
    EXPECT_EQ(all[k]["parameters"]["i"].get<int>(), all[k - 1]["parameters"]["i"].get<int>() + 1);
}

TEST_F(ServicesTest, EventLogIsBufferedUntilTheFrameEnds) {
  EventLog::Append("revenue", "ad_revenue");
  EXPECT_FALSE(std::filesystem::exists(EventLog::CurrentPath()));
  Step(1);
  EXPECT_TRUE(std::filesystem::exists(EventLog::CurrentPath()));
}

TEST_F(ServicesTest, MediationAnswersLaterAndAdvertsCloseAfterTheirLength) {
  ServicesConfig c;
  c.SetAllDelays(0.1f);
  // Fill rate 1, load latency 0.2 s, length 1 s. With the 0.1 s service delay the load answers
  // within the 0.3 s stepped below.
  c.ads[AdFormat::Rewarded] = {1.0f, 0.2f, 1.0f};
  // With a single network the winner is certain. An eCPM of 20 is paid per thousand impressions,
  // so one impression earns 20 / 1000 = 0.02.
  c.ecpm = {{"NetA", 20.0}};
  Services::SetConfig(c);
  auto& m = *Services::LocalMediation();
  std::vector<std::string> calls;
  MediationCallbacks cb;
  cb.loaded = [&](const std::string& u, const ImpressionData& d) {
    calls.push_back("loaded " + u + " " + d.networkName);
  };
  cb.revenuePaid = [&](const std::string&, const ImpressionData& d) {
    calls.push_back("paid " + std::to_string(d.revenue));
  };
  cb.rewardReceived = [&](const std::string&, const ImpressionData&) { calls.push_back("reward"); };
  cb.hidden = [&](const std::string&, const ImpressionData&) { calls.push_back("hidden"); };
  cb.displayFailed = [&](const std::string&, const MediationError& e, const ImpressionData&) {
    calls.push_back("failed " + e.message);
  };
  m.Subscribe(AdFormat::Rewarded, cb);
  m.Load(AdFormat::Rewarded, "r");
  EXPECT_TRUE(calls.empty());
  StepSeconds(0.3f);
  ASSERT_EQ(calls, std::vector<std::string>{"loaded r NetA"});
  m.Show(AdFormat::Rewarded, "r");
  EXPECT_FALSE(m.IsReady(AdFormat::Rewarded, "r"));
  StepSeconds(1.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded r NetA", "paid 0.020000", "reward", "hidden"}));
  m.Show(AdFormat::Rewarded, "r");  // nothing loaded
  StepSeconds(0.2f);
  EXPECT_EQ(calls.back(), "failed Ad is not ready");
}

TEST_F(ServicesTest, PlayerClosingEarlyEarnsNoReward) {
  /// A view with a close control: adverts wait for the player.
  struct Interactive : AdOverlayView {
    bool interactive() const override { return true; }
  };
  ServicesConfig c;
  c.SetAllDelays(0.0f);
  c.ads[AdFormat::Rewarded] = {1.0f, 0.0f, 5.0f};
  Services::SetConfig(c);
  auto& m = *Services::LocalMediation();
  m.SetView(std::make_unique<Interactive>());
  int rewards = 0, hidden = 0;
  MediationCallbacks cb;
  cb.rewardReceived = [&](const std::string&, const ImpressionData&) { ++rewards; };
  cb.hidden = [&](const std::string&, const ImpressionData&) { ++hidden; };
  m.Subscribe(AdFormat::Rewarded, cb);
  // The first round closes after 2 of 5 seconds and earns nothing; the second waits 5.1 s and
  // earns the reward. Both raise hidden, hence two closes and one reward.
  for (bool waitToEnd : {false, true}) {
    m.Load(AdFormat::Rewarded, "r");
    Step(2);
    m.Show(AdFormat::Rewarded, "r");
    StepSeconds(waitToEnd ? 5.1f : 2.0f);
    EXPECT_TRUE(m.shownAd().has_value());  // never closes by itself here
    // The exact comparison works because the time left stops at zero instead of going negative
    // after 5.1 s.
    EXPECT_EQ(m.ShownAdSecondsLeft() == 0.0f, waitToEnd);
    m.CloseShownAd();
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(rewards, 1);
}

TEST_F(ServicesTest, ReplacedStandInsDropTheirPendingAnswers) {
  bool answered = false;
  Services::Attribution().GetUserId([&](const std::string&) { answered = true; });
  // Setting a configuration replaces the services, so the request made on the old one must not
  // call back, even after a second of stepping.
  Services::SetConfig(ServicesConfig{});
  StepSeconds(1.0f);
  EXPECT_FALSE(answered);
}

}  // namespace
