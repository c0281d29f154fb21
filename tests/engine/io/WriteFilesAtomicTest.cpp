/*
 * Writes a batch of three files, one of them into a folder that does not exist, and checks that
 * the other two are written and only the failed path is returned.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(WriteFilesAtomic, WritesEveryFileItCanAndNamesTheRest) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("zandor-batch-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(WriteFileAtomic(dir / "a", "old"));
  const std::vector<std::pair<fs::path, std::string_view>> files = {
      {dir / "a", "new a"}, {dir / "missing" / "b", "b"}, {dir / "c", ""}};
  auto failed = WriteFilesAtomic(files);
  ASSERT_EQ(failed, std::vector<fs::path>{dir / "missing" / "b"});
  std::string text;
  ASSERT_TRUE(ReadFile(dir / "a", text));
  EXPECT_EQ(text, "new a");
  ASSERT_TRUE(ReadFile(dir / "c", text));
  EXPECT_EQ(text, "");
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
  EXPECT_TRUE(WriteFilesAtomic({}).empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
