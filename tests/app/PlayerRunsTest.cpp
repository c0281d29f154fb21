// The executable as a player or a tester starts it: what a window shows, what a headless run
// keeps and prints, and how it ends.
#include <gtest/gtest.h>

#include "game/core/Utility.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/PixelImage.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using PlayerRunsTest = engine::testing::GameRunTest;

TEST_F(PlayerRunsTest, AWindowShowsAdvertsAndTheBotWatchesThemToTheEnd) {
  // Short rewarded adverts, so that a few seconds of play watch one to its end.
  std::ifstream in(fs::path(ZANDOR_SOURCE_DIR) / "content" / "services.json");
  json services = json::parse(in);
  services["ads"]["RewardedVideo"]["length"] = 2;
  const fs::path file = world.dataDir() / "services.json";
  std::ofstream(file) << services.dump();
  const fs::path shots = world.dataDir() / "shots";
  const json s =
      Stats("--autoplay --frames 1500 --seed 1 --services '" + file.string() + "' --shots '" + shots.string() + "'");
  ASSERT_TRUE(s.is_object()) << Out().substr(0, 3000);
  EXPECT_GE(s["advertsClosedOnScreen"].get<int>(), 1) << s.dump();
  EXPECT_GE(s["advertsWatched"].get<int>(), 1) << s.dump();
  // When the window first showed a frame, within the run's own wall time.
  EXPECT_GT(s["firstFrameSeconds"].get<double>(), 0.0) << s.dump();
  EXPECT_LT(s["firstFrameSeconds"].get<double>(), s["wallSeconds"].get<double>()) << s.dump();
  auto advert = engine::PixelImage::Load(shots / "advert.png");
  ASSERT_TRUE(advert);
  // The overlay's own dark ground covers the field.
  const engine::Color c = advert->At(advert->width / 2, advert->height * 3 / 4);
  const engine::Color want = engine::Color::Hex(0x10131A);
  EXPECT_NEAR(c.r, want.r, 0.03f);
  EXPECT_NEAR(c.b, want.b, 0.03f);
}

TEST_F(PlayerRunsTest, HeadlessScreenshotDrawsTheLastFrameWithTheSoftwareRenderer) {
  const fs::path shot = world.dataDir() / "late.png";
  ASSERT_EQ(Play("--headless --autoplay --seconds 120 --seed 1 --screenshot '" + shot.string() + "'"), 0)
      << Out().substr(0, 3000);
  auto img = engine::PixelImage::Load(shot);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 540);
  EXPECT_EQ(img->height, 960);
  std::set<uint32_t> colours;
  for (int y = 0; y < img->height; y += 7)
    for (int x = 0; x < img->width; x += 7) {
      const engine::Color c = img->At(x, y);
      colours.insert(static_cast<uint32_t>(c.r * 31) << 10 | static_cast<uint32_t>(c.g * 31) << 5 |
                     static_cast<uint32_t>(c.b * 31));
    }
  EXPECT_GT(colours.size(), 20u) << "a drawn field, not a blank picture";
}

TEST_F(PlayerRunsTest, StopSignalsInAHeadlessRunSaveTheSessionAsAWindowCloseDoes) {
  for (const char* sig : {"INT", "TERM"}) {
    SCOPED_TRACE(sig);
    fs::remove_all(Data());
    // Paced to real time with no limit: only the signal ends it.
    const std::string shell = "(" + Command("--headless --realtime --autoplay --seed 1") + " >'" + OutFile().string() +
                              "' 2>&1 & pid=$!; sleep 4; kill -" + sig + " $pid; wait $pid)";
    ASSERT_EQ(engine::testing::Shell(shell), 0) << Out().substr(0, 3000);
    EXPECT_NE(Out().find("Stopped by signal"), std::string::npos);
    EXPECT_TRUE(fs::exists(Data() / "save2.dat"));
    // The saved record holds the money the stopped run ended with (read from the file itself:
    // a relaunch may already have collected a ball that was about to land).
    const std::string out = Out();
    const auto at = out.rfind('$');
    ASSERT_NE(at, std::string::npos) << out;
    const std::string dumped = (Data().parent_path() / "dump.json").string();
    ASSERT_EQ(engine::testing::Shell(engine::testing::Exe("app/idle_save/idle-save") + " dump '" +
                                     (Data() / "save2.dat").string() + "' >'" + dumped + "'"),
              0);
    const json saved = json::parse(engine::testing::Slurp(dumped), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << engine::testing::Slurp(dumped);
    EXPECT_EQ("$" + game::Utility::FormatBigNumbers(saved["coins"].get<double>()),
              out.substr(at, out.find('\n', at) - at))
        << out;
    const json next = Stats("--headless --frames 5 --seed 2");
    EXPECT_GE(next["coins"].get<double>(), saved["coins"].get<double>());
  }
}

TEST_F(PlayerRunsTest, ANormalRunLogsWhatAPlayerNeedsAndVerboseAddsTheDetail) {
  ASSERT_EQ(Play("--headless --autoplay --seconds 120 --seed 1"), 0);
  const std::string quiet = Out();
  const auto lines = std::count(quiet.begin(), quiet.end(), '\n');
  EXPECT_LT(lines, 80) << quiet.substr(0, 3000);
  for (const char* chatter :
       {"Can afford", "Is merge area empty", "Can click", "[ZandorSDK Monetization] MAX : Loading"})
    EXPECT_EQ(quiet.find(chatter), std::string::npos) << chatter;

  ASSERT_EQ(Play("--headless --autoplay --seconds 120 --seed 1 --verbose"), 0);
  const std::string verbose = Out();
  EXPECT_GT(std::count(verbose.begin(), verbose.end(), '\n'), lines * 5);
  EXPECT_NE(verbose.find("Can afford"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(PlayerRunsTest, RecordingASeriesLeavesTheSeededRunAsItWas) {
  const json plain = Stats("--headless --autoplay --seconds 120 --seed 3");
  std::filesystem::remove_all(Data());
  const fs::path series = world.dataDir() / "series.csv";
  const json recorded = Stats("--headless --autoplay --seconds 120 --seed 3 --series '" + series.string() + "'");
  ASSERT_TRUE(plain.is_object() && recorded.is_object()) << Out(3000);
  for (const char* figure : {"frames", "ballsCollected", "ballHits", "coins", "board", "nextTurretPrice"})
    EXPECT_EQ(plain[figure], recorded[figure]) << figure;
  EXPECT_NE(engine::testing::Slurp(series).find("\n120,"), std::string::npos);
}

TEST_F(PlayerRunsTest, AHeadlessRunNobodyPlaysEndsWhenTheGameWaitsForATap) {
  // The first level-up card stops game time at about 99 s; nothing in this run answers it.
  ASSERT_EQ(Play("--headless --seconds 300 --seed 1"), 0) << Out(3000);
  EXPECT_NE(Out().find("waiting for a tap; ending the run"), std::string::npos) << Out(3000);
}

}  // namespace
