// A start-up that cannot go on stops at once with one clear line and exit code 2, and leaves
// nothing behind; one that can runs as the project's version.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Command.h"
#include "zandor/Version.h"

namespace {
namespace fs = std::filesystem;

// Puts `args` after the default options, so a case that gives --frames itself replaces the 3: the
// good start below passes 010 and its stats read 10 frames. A start that is wrongly accepted runs
// three frames and ends, so the test fails instead of hanging.
engine::testing::CommandRun Game(const std::string& args) {
  return engine::testing::Captured(engine::testing::Exe("app/zandor_idle") + " --headless --frames 3 " + args);
}

class StartupErrors : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side apart. Tests within one process
  // share the name, which is why TearDown removes the folder. The paths below are built from this
  // one, so it has to be declared first.
  const fs::path dir = fs::temp_directory_path() / ("zandor-startup-" + std::to_string(::getpid()));
  // SetUp leaves this folder and the stats file uncreated: finding either after a refused start
  // means that the game wrote it.
  const fs::path data = dir / "data";
  const fs::path stats = dir / "stats.json";
  // An ordinary file, put where an option wants a folder, or a folder to create one in.
  const fs::path file = dir / "a-file";
  void SetUp() override {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // game starts.
    std::ofstream(file) << "not a folder";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `args` after a data folder and a stats file of its own, so that an
  // option in `args` overrides them, and expects exactly `line` and nothing written.
  void ExpectRefused(const std::string& args, const std::string& line) {
    // Many cases run through one test, so a failure has to name the arguments it came from.
    SCOPED_TRACE(args);
    const engine::testing::CommandRun r =
        Game("--data '" + data.string() + "' --stats '" + stats.string() + "' " + args);
    EXPECT_EQ(r.status, 2);
    // Compared whole, not searched: a log line before the message or a usage text after it fails
    // the case too.
    EXPECT_EQ(r.out, "zandor_idle: " + line + "\n");
    // The refusal has to come before the game creates its folder, or a mistyped option would leave
    // an empty one behind.
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(stats));
  }
};

TEST_F(StartupErrors, ABadCommandLineIsOneLineAndExitTwo) {
  // Each row pairs the arguments with the text after the program's name. The wording shows which
  // check refused the value: -1 is a whole number outside the range, 1.5 is not whole, and
  // 99999999999 does not fit 32 bits. The --away limit of 5256000 minutes is 3650 days.
  const struct {
    std::string args, line;
  } cases[] = {
      {"--bogus", "The following argument was not expected: --bogus"},
      {"stray", "The following argument was not expected: stray"},
      {"--frames", "--frames: needs a value"},
      {"--frames -1", "--frames: Value -1 not in range 0 to 2147483647"},
      {"--frames 1.5", "--frames: '1.5' is not a whole number"},
      {"--frames 99999999999",
       "--frames: '99999999999' is out of range (a whole number from -2147483648 to 2147483647)"},
      {"--seed -99999999999", "--seed: '-99999999999' is out of range (a whole number from -2147483648 to 2147483647)"},
      {"--seconds -2", "--seconds: '-2' is not a number of 0 or more"},
      {"--seconds nan", "--seconds: 'nan' is not a number of 0 or more"},
      {"--seconds inf", "--seconds: 'inf' is not a number of 0 or more"},
      {"--seed 0x10", "--seed: '0x10' is not a whole number"},
      {"--size 0x0", "--size: '0x0' is not a size from 90x160 to 8192x8192"},
      {"--size 540", "--size: '540' is not a size from 90x160 to 8192x8192"},
      {"--size 99999x960", "--size: '99999x960' is not a size from 90x160 to 8192x8192"},
      {"--scene lobby", "--scene: lobby not in {game,demo}"},
      {"--away -5", "--away: Value -5 not in range 0 to 5256000"},
      {"--away 5256001", "--away: Value 5256001 not in range 0 to 5256000"},
      {"--screenshot ''", "--screenshot: needs a value"},
      {"--data=", "--data: needs a value"},
  };
  // The checks inside are EXPECTs, so one wrong message does not hide the rows after it.
  for (const auto& c : cases) ExpectRefused(c.args, c.line);
}

TEST_F(StartupErrors, AFolderThatCannotTakeTheGamesFilesIsOneLineAndExitTwo) {
  // The second row asks for a folder below this file, which the system refuses with its own "Not a
  // directory"; the message passes that reason on.
  const std::string f = file.string();
  const struct {
    std::string args, line;
  } cases[] = {
      {"--data '" + f + "'", "--data '" + f + "' is a file, not a folder"},
      {"--data '" + f + "/data'", "--data '" + f + "/data' cannot be created: Not a directory"},
      {"--content '" + f + "'", "--content '" + f + "' is not a folder"},
      // The data folder is looked at with the others, before any of them is created.
      {"--autoplay --shots '" + f + "'", "--shots '" + f + "' is a file, not a folder"},
  };
  for (const auto& c : cases) ExpectRefused(c.args, c.line);

  // A folder that exists but takes no file; the superuser writes anywhere.
  const fs::path locked = dir / "locked";
  // Mode 0500 leaves the owner reading and entering the folder but not writing, so it passes as an
  // existing folder and fails only when a file is to be put in it.
  fs::create_directories(locked);
  ::chmod(locked.c_str(), 0500);
  // Asks the system whether the mode holds for this user; where it does not, the start would
  // succeed and there is no refusal to check.
  if (::access(locked.c_str(), W_OK) != 0) {
    const engine::testing::CommandRun r = Game("--data '" + locked.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "zandor_idle: --data '" + locked.string() + "' cannot be written: Permission denied\n");
  }
  ::chmod(locked.c_str(), 0700);
}

TEST_F(StartupErrors, AnUnusableServicesFileIsOneErrorAndExitTwo) {
  // Two different failures: this text does not parse at all, while [1] is valid JSON with an array
  // where an object is needed.
  std::ofstream(dir / "garbage.json") << "garbage{";
  std::ofstream(dir / "list.json") << "[1]";
  // The last row passes the folder itself: it exists, yet gives the same line as a missing file
  // because it cannot be read as one.
  const struct {
    fs::path file;
    std::string line;
  } cases[] = {
      {dir / "garbage.json", "cannot be used: the document is not JSON"},
      {dir / "list.json", "cannot be used: the document is not a JSON object"},
      {dir / "missing.json", "cannot be read"},
      {dir, "cannot be read"},
  };
  for (const auto& c : cases)
    ExpectRefused("--services '" + c.file.string() + "'", "--services '" + c.file.string() + "' " + c.line);
}

TEST_F(StartupErrors, AGoodStartRunsAsTheProjectsVersionAndKeepsLeadingZerosDecimal) {
  // 010 tells the number bases apart: read as octal it would be 8 frames, read as decimal it is
  // 10.
  const engine::testing::CommandRun r =
      Game("--frames 010 --data '" + data.string() + "' --stats '" + stats.string() + "'");
  // Stops here on failure, since the checks below read files that only a finished run leaves.
  ASSERT_EQ(r.status, 0) << r.out;
  // The comma ends the number, so 100 frames would not match.
  EXPECT_NE(engine::testing::Slurp(stats).find("\"frames\":10,"), std::string::npos) << engine::testing::Slurp(stats);
  // The folder holds the game's files and nothing of the start-up's own check.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().rfind(".write-check", 0), std::string::npos) << e.path();
  // Reads the save through the project's own dump tool, so the version checked is the one stored
  // on disk, not one the game printed.
  const engine::testing::CommandRun dump = engine::testing::Captured(engine::testing::Exe("app/idle_save/idle-save") +
                                                                     " dump '" + (data / "save2.dat").string() + "'");
  // The closing quote is part of the search, so a longer version that merely starts with this one
  // does not match.
  EXPECT_NE(dump.out.find(std::string("\"versionPlayed\": \"") + zandor::kVersion + "\""), std::string::npos)
      << dump.out;
}

}  // namespace
