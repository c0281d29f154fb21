/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * printed text, its stats file and the pixels of a screenshot. Play assembles the command line and
 * gathers the result for each test, with the files kept in the test world's data folder. The SDL
 * drivers chosen there need neither a display nor a sound device.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/PixelImage.h"
#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::string out, err;
};

// Runs the game executable with the offscreen drivers; arguments are passed as written.
class GameExecutableTest : public engine::testing::TestWorld {
 protected:
  RunResult Play(const std::string& args, const std::string& env = "") {
    const fs::path exe = fs::path(ZANDOR_BINARY_DIR) / "app" / "zandor_idle";
    // ASSERT cannot be used in a method that returns a value, so a missing executable is recorded
    // here and the command still runs.
    EXPECT_TRUE(fs::exists(exe)) << exe << " is not built";
    const fs::path out = world.dataDir() / "out.txt", err = world.dataDir() / "err.txt";
    // env follows the default settings, so a later assignment of the same variable wins and an env
    // command can unset it. The paths built here are quoted, but args is not, so callers quote
    // their own paths.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy " + env + " '" +
                            exe.string() + "' --data '" + (world.dataDir() / "game").string() + "' " + args + " >'" +
                            out.string() + "' 2>'" + err.string() + "'";
    // Braced initialisers are evaluated from left to right, so the command runs before its output
    // files are read.
    return {engine::testing::Shell(cmd), engine::testing::Slurp(out), engine::testing::Slurp(err)};
  }
};

TEST_F(GameExecutableTest, DemoScreenshotShowsTheFrameTheButtonAndFallenCircles) {
  const fs::path shot = world.dataDir() / "demo.png";
  RunResult run = Play("--scene demo --frames 150 --screenshot '" + shot.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto img = PixelImage::Load(shot);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 540);
  ASSERT_EQ(img->height, 960);
  auto near = [](Color a, uint32_t hex) {
    const Color b = Color::Hex(hex);
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
  };
  EXPECT_TRUE(near(img->At(2, 2), 0x1B1F2A));      // background
  // At 48 pixels per unit with the origin in the middle of the picture, x = -5 lands at 270 - 240
  // = 30.
  EXPECT_TRUE(near(img->At(30, 480), 0xC9D1E0));   // the left wall at x = -5
  EXPECT_TRUE(near(img->At(180, 845), 0x3FAE5A));  // the drop button left of its caption
  // The six colours differ by more than the tolerance of near, so a pixel adds at most 1.
  int ballPixels = 0;
  for (int y = 100; y < 800; ++y)
    for (int x = 40; x < 500; ++x)
      for (uint32_t c : {0xFF5D5Du, 0xFFB547u, 0xFFE15Du, 0x5DDB7Au, 0x4FB3FFu, 0xB57BFFu})
        ballPixels += near(img->At(x, y), c);
  EXPECT_GT(ballPixels, 3000);
}

TEST_F(GameExecutableTest, HeadlessRunPrintsOneLineAndWritesStats) {
  const fs::path stats = world.dataDir() / "stats.json";
  RunResult run = Play("--headless --frames 100 --seed 3 --stats '" + stats.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_NE(run.out.find("100 frames"), std::string::npos) << run.out;
  const std::string json = engine::testing::Slurp(stats);
  for (const char* key : {"\"frames\":100", "\"simulatedSeconds\":", "\"wallSeconds\":", "\"objectsAlive\":"})
    EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;

  // Half a second at 60 frames a second comes to 30 frames.
  RunResult timed = Play("--headless --seconds 0.5");
  ASSERT_EQ(timed.exitCode, 0) << timed.err;
  EXPECT_NE(timed.out.find("30 frames"), std::string::npos) << timed.out;
}

TEST_F(GameExecutableTest, StartupFailuresExplainAndExitWithTwo) {
  struct Case {
    const char* args;
    const char* message;
    // Left empty, the case keeps the offscreen driver that Play sets.
    const char* env = "";
  };
  // The missing font folder is listed twice because its message must contain both --headless and
  // the font's name.
  const Case cases[] = {
      {"--frames 1", "--headless", "SDL_VIDEODRIVER=no-such-driver"},
      {"--fonts /nonexistent-fonts --frames 1", "--headless"},
      {"--fonts /nonexistent-fonts --frames 1", "DejaVuSans"},
      {"--frames many", "--frames: 'many' is not a whole number"},
      {"--bogus", "The following argument was not expected: --bogus"},
      // No display and no driver asked for: SDL would fall back to an invisible window.
      {"--frames 1", "--headless", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
      {"--headless --content /nonexistent-content", "is not a folder"},
  };
  for (const Case& c : cases) {
    RunResult run = Play(c.args, c.env);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

}  // namespace
