// A services file that cannot be used stops the game at once with one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string out;
};

GameRun Game(const std::string& args) {
  const std::string cmd = std::string(ZANDOR_BINARY_DIR) + "/app/zandor_idle --headless --frames 3 " + args + " 2>&1";
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(StartupErrors, AnUnusableServicesFileIsOneErrorAndExitTwo) {
  const fs::path dir = fs::temp_directory_path() / ("zandor-services-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "garbage.json") << "garbage{";
  std::ofstream(dir / "list.json") << "[1]";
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
    const GameRun r = Game("--data " + (dir / "data").string() + " --services " + c.file);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "zandor_idle: --services '" + c.file + "' " + c.line + "\n");
  }
  fs::remove_all(dir);
}

}  // namespace
