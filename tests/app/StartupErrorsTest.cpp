// A services file that cannot be used stops the game at once with one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Command.h"

namespace {
namespace fs = std::filesystem;

// Three headless frames keep the run short even if the services file were wrongly accepted.
engine::testing::CommandRun Game(const std::string& args) {
  return engine::testing::Captured(engine::testing::Exe("app/zandor_idle") + " --headless --frames 3 " + args);
}

TEST(StartupErrors, AnUnusableServicesFileIsOneErrorAndExitTwo) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("zandor-services-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "garbage.json") << "garbage{";
  std::ofstream(dir / "list.json") << "[1]";
  // The two parsed cases differ in how far they get: "garbage{" fails as JSON, while "[1]" is
  // valid JSON of the wrong kind. The last case passes the folder itself, which must be reported
  // as unreadable.
  struct Case {
    std::string file;
    std::string line;
  } cases[] = {
      {(dir / "garbage.json").string(), "cannot be used: the document is not JSON"},
      {(dir / "list.json").string(), "cannot be used: the document is not a JSON object"},
      {(dir / "missing.json").string(), "cannot be read"},
      {dir.string(), "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const engine::testing::CommandRun r = Game("--data " + (dir / "data").string() + " --services " + c.file);
    EXPECT_EQ(r.status, 2);
    // The whole output is compared, so one extra log line before or after the error fails the
    // test.
    EXPECT_EQ(r.out, "zandor_idle: --services '" + c.file + "' " + c.line + "\n");
  }
  fs::remove_all(dir);
}

}  // namespace
