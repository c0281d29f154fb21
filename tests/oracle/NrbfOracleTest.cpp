// Our binary records against the .NET runtime's own formatter (run only where Mono is
// installed): the runtime reads our bytes to the expected values, and we read its bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/DataFolder.h"
#include "tests/engine/io/NrbfSampleCases.h"

namespace {

namespace fs = std::filesystem;

// Runs the oracle with `mode` on `dir`; its output and exit status.
int RunOracle(const std::string& mode, const fs::path& dir, std::string& output) {
  std::string command =
      std::string("\"") + ZANDOR_MONO + "\" \"" + ZANDOR_NRBF_ORACLE + "\" " + mode + " \"" + dir.string() + "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  return pclose(pipe);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class NrbfOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nrbf-oracle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(NrbfOracle, DotNetReadsOurBytesAsTheExpectedValues) {
  for (const auto& c : samples::AllCases()) ASSERT_TRUE(engine::WriteFileAtomic(dir_ / (c.name + ".bin"), c.write()));
  std::string output;
  EXPECT_EQ(RunOracle("check", dir_, output), 0) << output;
}

TEST_F(NrbfOracle, WeReadDotNetBytesAsTheExpectedValues) {
  std::string output;
  ASSERT_EQ(RunOracle("write", dir_, output), 0) << output;
  for (const auto& c : samples::AllCases()) {
    SCOPED_TRACE(c.name);
    std::string bytes = ReadAll(dir_ / (c.name + ".bin")), json, rewritten, error;
    ASSERT_TRUE(c.read(bytes, json, rewritten, error)) << error;
    EXPECT_EQ(json, c.expectedJson());
    EXPECT_TRUE(rewritten == bytes) << "writing what was read gives other bytes";
  }
}

}  // namespace
