/*
 * Runs the idle-save tool as a separate process and judges it by its exit status and printed text.
 * One test dumps the sample saves and compares the output with a stored reading of the same file;
 * the others build a folder under the system's temporary path, run the tool on it, change some
 * files and run it again. Folder names carry the process id, so test processes running side by
 * side do not meet. The small files are written through temporary streams, which close at the end
 * of their statement, so the tool finds them complete.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/DataFolder.h"

#include "tests/support/Command.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The arguments join the command line unquoted, so a path passed here must not contain spaces.
engine::testing::CommandRun IdleSave(const std::string& args) {
  return engine::testing::Captured(engine::testing::Exe("app/idle_save/idle-save") + " " + args);
}

// Numbers agree when they are the same double or the same float (the samples print floats
// with nine digits, the tool with the shortest text).
bool Same(const json& a, const json& b) {
  // Numbers come before the type check because the parser gives 1 and 1.0 different types. As for
  // the float comparison, 0.1 and 0.100000001 are different doubles but round to the same float,
  // so they agree.
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x == y || static_cast<float>(x) == static_cast<float>(y);
  }
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    // With equal sizes, finding each key of a in b is enough to prove that the key sets match. The
    // lookup needs the contains test first, since reading a missing key of a const object is
    // undefined.
    if (a.size() != b.size()) return false;
    for (auto& [k, v] : a.items())
      if (!b.contains(k) || !Same(v, b[k])) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

const fs::path kSamples = fs::path(ZANDOR_SOURCE_DIR) / "tests/data/nrbf";

TEST(IdleSave, DumpPrintsEverySampleAsItsReadableJson) {
  int samples = 0;
  for (auto& e : fs::directory_iterator(kSamples)) {
    if (e.path().extension() != ".bin") continue;
    ++samples;
    engine::testing::CommandRun r = IdleSave("dump " + e.path().string());
    ASSERT_EQ(r.status, 0) << e.path() << "\n" << r.out;
    // With exceptions off, unreadable output becomes a discarded value, which is no object, so the
    // next check fails with the file's name instead of the test ending in a throw.
    auto got = json::parse(r.out, nullptr, false);
    EXPECT_TRUE(got.is_object()) << e.path() << "\n" << r.out;
    std::string expected;  // what .NET itself read from the file, where the sample has it
    // A sample without a .json beside it is still held to exit status 0 and an object as output.
    if (engine::ReadFile(fs::path(e.path()).replace_extension(".json"), expected)) {
      EXPECT_TRUE(Same(got, json::parse(expected))) << e.path() << "\n" << r.out;
    }
  }
  // Without this, a folder holding no .bin file would pass with nothing tested.
  EXPECT_GT(samples, 0);
}

TEST(IdleSave, CheckNamesEveryFileThatDoesNotDecode) {
  const fs::path dir = fs::temp_directory_path() / ("idle-save-check-" + std::to_string(::getpid()));
  fs::create_directories(dir / "map_0");
  fs::copy_file(kSamples / "PlayerData.bin", dir / "save2.dat");
  std::ofstream(dir / "map_0" / "grid_1.json") << R"({"isOccupied":true})";
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // be empty.
  std::ofstream(dir / "map_0" / "TurretData.tur", std::ios::binary) << std::string("\0\x01\x02", 3);
  std::ofstream(dir / "OfflineData.json") << "{\"a\":";
  std::ofstream(dir / "Progress.corrupt-1700000000") << "junk";
  engine::testing::CommandRun r = IdleSave("check " + dir.string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("BROKEN   map_0/TurretData.tur"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BROKEN   OfflineData.json"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("skipped  Progress.corrupt-1700000000"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("save2.dat:"), std::string::npos) << r.out;
  // The set-aside Progress file stays in the folder, so status 0 here also shows that a skipped
  // file does not count as broken.
  fs::remove(dir / "map_0" / "TurretData.tur");
  fs::remove(dir / "OfflineData.json");
  EXPECT_EQ(IdleSave("check " + dir.string()).status, 0);
  fs::remove_all(dir);

  // Three outcomes are told apart: help succeeds with 0, a missing argument is a usage error with
  // 2, and a file that cannot be read gives 1.
  EXPECT_EQ(IdleSave("--help").status, 0);
  EXPECT_EQ(IdleSave("dump").status, 2);
  EXPECT_EQ(IdleSave("dump /nonexistent/file").status, 1);
}

// What the game and its stand-ins keep beside the records, a save a kill left pending and a
// log line cut short by the kill: all of it is a healthy folder.
TEST(IdleSave, CheckKnowsEveryFileOfAHealthyFolderAlsoRightAfterAKill) {
  const fs::path dir = fs::temp_directory_path() / ("idle-save-known-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "map_0");
  fs::copy_file(kSamples / "PlayerData.bin", dir / "save2.dat");
  std::ofstream(dir / "prefs.json") << R"({"int":{"SoundOn":1},"float":{},"string":{}})";
  std::ofstream(dir / "device_id") << "3f2a9c";
  std::ofstream(dir / "local-feedback-ca.pem") << "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
  std::ofstream(dir / "events.1.jsonl") << "{\"name\":\"a\"}\n";
  std::ofstream(dir / "events.jsonl") << "{\"name\":\"b\"}\n{\"name\":\"c\",\"par";
  // The suffix .tmp-4242-c7 must match the one in the journal's first line: together with the
  // entry save2.dat it gives this file's name.
  fs::copy_file(kSamples / "PlayerData.bin", dir / "save2.dat.tmp-4242-c7");
  std::ofstream(dir / "commit.journal")
      << "zandor-commit 2 .tmp-4242-c7\nsave2.dat\nremove secondLevelTurretGoData\nend\n";
  engine::testing::CommandRun r = IdleSave("check " + dir.string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("pending  commit.journal"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("note     events.jsonl: line 2 was cut short"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("BROKEN"), std::string::npos) << r.out;

  // Each of them damaged is named, with what it is.
  struct Case {
    const char* file;
    const char* content;
  };
  for (const Case c : {Case{"prefs.json", "[1]"}, Case{"local-feedback-ca.pem", "garbage"},
                       Case{"events.jsonl", "{\"a\":1}\nnot json\n{\"b\":2}\n"}, Case{"commit.journal", "zandor?"}}) {
    // The healthy content is put back after each case, so one file at a time is damaged and status
    // 1 can come from no other. In events.jsonl the bad line stands between two good ones; unlike
    // a last line cut short, that is an error.
    std::string kept;
    engine::ReadFile(dir / c.file, kept);
    std::ofstream(dir / c.file, std::ios::binary) << c.content;
    r = IdleSave("check " + dir.string());
    EXPECT_EQ(r.status, 1) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("BROKEN   ") + c.file), std::string::npos) << r.out;
    std::ofstream(dir / c.file, std::ios::binary) << kept;
  }
  fs::remove_all(dir);
}

TEST(IdleSave, DeeplyNestedJsonIsRefusedWithOneLineNotACrash) {
  const fs::path dir = fs::temp_directory_path() / ("idle-save-deep-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path deep = dir / "OfflineData.json";
  std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');
  engine::testing::CommandRun r = IdleSave("dump " + deep.string());
  // A plain status 1 shows that the tool ended by itself on 100000 open brackets, a depth at which
  // a recursive reader could exhaust its stack.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("nested deeper than 512 levels"), std::string::npos) << r.out;
  r = IdleSave("check " + dir.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("BROKEN   OfflineData.json: JSON nested deeper than 512 levels"), std::string::npos) << r.out;
  // Nesting the game writes is shown as usual, brackets inside strings do not count.
  std::ofstream(deep) << R"({"a":[[{"b":"[[[[[["}]]})";
  EXPECT_EQ(IdleSave("dump " + deep.string()).status, 0);
  fs::remove_all(dir);
}

}  // namespace
