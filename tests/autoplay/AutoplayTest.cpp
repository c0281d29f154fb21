#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/PixelImage.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sanitizer builds run the executable some forty times slower: they play the first five
// minutes, in which level five is already reached, so that the run stays inside its time limit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSeconds = 300;
#else
constexpr int kSeconds = 900;
#endif

class AutoplayTest : public engine::testing::GameRunTest {
 protected:
  std::string Log() const { return Out(4000); }
};

// A slot holding a mystery box is an offer of the moment, not something the player owns.
std::string Owned(std::string board) {
  for (size_t at; (at = board.find(" box")) != std::string::npos;) board.replace(at, 4, " -1");
  return board;
}

// The highest turret level standing on the growth cells of a board figure ("cell_3:7 ...").
int HighestGrowthTurret(const std::string& board) {
  int best = -1;
  std::istringstream in(board);
  for (std::string entry; in >> entry && entry != "|";) {
    const size_t colon = entry.find(':');
    if (entry.rfind("cell_", 0) != 0 || colon == std::string::npos) continue;
    const std::string level = entry.substr(colon + 1);
    if (!level.empty() && std::isdigit(static_cast<unsigned char>(level[0]))) best = std::max(best, std::stoi(level));
  }
  return best;
}

TEST_F(AutoplayTest, FifteenMinutesOfPlayReachLevelFiveWithoutDebtAndTheNextLaunchRestoresTheBoard) {
  const json played = Stats("--headless --autoplay --seconds " + std::to_string(kSeconds) + " --seed 1");
  ASSERT_TRUE(played.is_object()) << Log();
  // The highest level is counted per stage and the board is the current map's: a bot that has
  // already moved on to the next map has gone past level five on the first one.
  if (played["highestMap"].get<int>() == 0)
    EXPECT_GE(HighestGrowthTurret(played["board"].get<std::string>()), 5) << played.dump();
  else EXPECT_GE(played["firstBlastSecond"].get<double>(), 0.0) << played.dump();
  EXPECT_GE(played["minimumCoins"].get<double>(), 0.0) << played.dump();
  EXPECT_GT(played["turretsBought"].get<int>(), 0);
  EXPECT_GT(played["cellsUnlocked"].get<int>(), 0);
  EXPECT_GT(played["advertsWatched"].get<int>(), 0);
  EXPECT_GT(played["mergeDrags"].get<int>(), 0);
  EXPECT_GT(played["nextTurretPrice"].get<double>(), 0.0);
  // The level-up bar filled several times and its upgrades took hold.
  if (kSeconds >= 900) {
    EXPECT_GE(played["levelUpScreens"].get<int>(), 4) << played.dump();
    EXPECT_LT(played["dropSeconds"].get<double>(), 1.5) << played.dump();
  }
  EXPECT_EQ(played["levelUpCardsTaken"].get<int>(), played["levelUpScreens"].get<int>());
  EXPECT_EQ(played["progressLevel"].get<int>(), played["levelUpScreens"].get<int>());

  // No bot this time: a few frames show what the launch restored before anyone touches it (and
  // before a restored ball near the collector pays).
  const json restored = Stats("--headless --frames 6 --seed 2");
  ASSERT_TRUE(restored.is_object()) << Log();
  const std::string board = played["board"].get<std::string>();
  EXPECT_NE(board.find(':'), std::string::npos) << board;
  EXPECT_EQ(Owned(restored["board"].get<std::string>()), Owned(board));
  // The restored balls still in the air may reach the collector in those frames: coins come
  // back whole and can only have grown by what those frames earned (one restored ball can be
  // worth a good share of the money).
  const double coins = played["coins"].get<double>();
  EXPECT_GE(restored["coins"].get<double>(), coins - 1e-6 * coins - 1);
  EXPECT_LE(restored["coins"].get<double>(), (coins + restored["totalEarned"].get<double>()) * 1.001 + 1);
}

TEST_F(AutoplayTest, ComingBackAfterTwoHoursIsOfferedTheMoneyEarnedAway) {
  ASSERT_TRUE(Stats("--headless --autoplay --seconds 60 --seed 1").is_object()) << Log();
  const json back = Stats("--headless --autoplay --seconds 60 --seed 2 --away 120");
  ASSERT_TRUE(back.is_object()) << Log();
  EXPECT_GT(back["offlineMoneyPaid"].get<double>(), 100.0) << Log();
  EXPECT_NE(Log().find("Offline: 120 minutes away, offering GET $"), std::string::npos) << Log();
  // The stamp moved on: the same absence is not offered again.
  const json again = Stats("--headless --autoplay --seconds 20 --seed 3");
  EXPECT_EQ(again["offlineMoneyPaid"].get<double>(), 0.0);
}

TEST_F(AutoplayTest, PicturesShowADragWithTheMergeLabelAndAnOfferWindow) {
  const fs::path shots = world.dataDir() / "shots";
  ASSERT_EQ(Play("--autoplay --frames 900 --seed 1 --shots '" + shots.string() + "'"), 0) << Log();
  // A player finds each picture's name in --help.
  const std::string help = engine::testing::Captured(engine::testing::Exe("app/zandor_idle") + " --help").out;
  for (const auto& e : fs::directory_iterator(shots))
    EXPECT_NE(help.find(e.path().filename().string()), std::string::npos) << e.path().filename() << " is not in --help";
  auto count = [](const engine::PixelImage& img, uint32_t hex, int x0, int y0, int x1, int y1) {
    const engine::Color want = engine::Color::Hex(hex);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const engine::Color c = img.At(x, y);
        n += std::fabs(c.r - want.r) < 0.04f && std::fabs(c.g - want.g) < 0.04f && std::fabs(c.b - want.b) < 0.04f;
      }
    return n;
  };
  auto merge = engine::PixelImage::Load(shots / "merge.png");
  ASSERT_TRUE(merge) << Log();
  // The label's pure green, over the field.
  EXPECT_GT(count(*merge, 0x00FF00, 0, 100, merge->width, 800), 200);

  auto popUp = engine::PixelImage::Load(shots / "popup.png");
  ASSERT_TRUE(popUp) << Log();
  const int w = popUp->width, h = popUp->height;
  // The window's rewarded colour in the middle of the screen...
  EXPECT_GT(count(*popUp, 0x9B5CFF, w / 8, h / 5, w * 7 / 8, h * 3 / 4), 5000);
  // ...and the shade over the rest: the field by the wall is darker than without the window.
  const engine::Color corner = popUp->At(4, h / 2);
  const engine::Color unshaded = merge->At(4, h / 2);
  EXPECT_LT(corner.r + corner.g + corner.b, unshaded.r + unshaded.g + unshaded.b);
}

}  // namespace
