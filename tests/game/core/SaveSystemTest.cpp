#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"
#include "game/board/TurretGoWrapped.h"
#include "game/core/Base64.h"
#include "game/core/DataArray.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vec2D.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Counter {
  int32_t value = 0;
};
NRBF_RECORD(Counter, "Counter", value);

class SaveSystemTest : public engine::testing::TestWorld {
 protected:
  void TearDown() override { SaveSystem::WaitForSaves(); }
  std::string root() const { return SaveSystem::persistentDataPath(); }
  static void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Save() {
    SaveSystem::SavePlayer(PlayerData{});
    SaveSystem::WaitForSaves();
  }
};

TEST(Base64, RoundTripsAndRefusesBadText) {
  for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)})
    EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
  EXPECT_EQ(Base64Encode("Man"), "TWFu");
  EXPECT_EQ(Base64Encode("Ma"), "TWE=");
  for (const char* bad : {"TWE", "TW=u", "T!Fu", "TQ==TWFu"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
  // Into a buffer that held a longer or a shorter text: the same text as a fresh encoding.
  std::string buffer(100, '?');
  for (const std::string& s : std::vector<std::string>{"abcd", "", std::string(70, 'z'), "Ma"}) {
    Base64Encode(s, buffer);
    EXPECT_EQ(buffer, Base64Encode(s));
  }
}

TEST_F(SaveSystemTest, PathsFollowTheFolderConvention) {
  EXPECT_EQ(SaveSystem::Path("", "BallData", false), root() + "/BallData");
  EXPECT_EQ(SaveSystem::Path("map_3", "recent_ball_incomes.json", false), root() + "/map_3/recent_ball_incomes.json");
  EXPECT_FALSE(fs::exists(root() + "/map_3"));
  SaveSystem::Path("map_3", "x", true);
  EXPECT_TRUE(fs::is_directory(root() + "/map_3"));
}

TEST_F(SaveSystemTest, SavesAreServedFromTheCacheAndReachTheDiskOnTheNextFlush) {
  SaveSystem::SaveData(Vec2D(1, 2), "pos", "map_0");
  SaveSystem::SaveDataJson(Vec2D(3, 4), "posj", "map_7");
  EXPECT_FALSE(fs::exists(root() + "/map_0/pos"));
  EXPECT_EQ(SaveSystem::LoadData<Vec2D>("pos", "map_0"), Vec2D(1, 2));
  EXPECT_EQ(SaveSystem::LoadDataJson<Vec2D>("posj", "map_7"), Vec2D(3, 4));
  EXPECT_FALSE(SaveSystem::LoadData<Vec2D>("never"));
  EXPECT_EQ(SaveSystem::CacheSize(), 2u);
  // Saved again, a record replaces its cached text.
  SaveSystem::SaveData(Vec2D(7, 8), "pos", "map_0");
  SaveSystem::SaveData(Vec2D(1, 2), "pos", "map_0");
  EXPECT_EQ(SaveSystem::LoadData<Vec2D>("pos", "map_0"), Vec2D(1, 2));
  EXPECT_EQ(SaveSystem::CacheSize(), 2u);

  Save();  // also creates the folder of a map that has none yet
  EXPECT_TRUE(fs::exists(root() + "/save2.dat"));
  EXPECT_TRUE(fs::exists(root() + "/map_0/pos"));
  EXPECT_TRUE(fs::exists(root() + "/map_7/posj.json"));
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadDataJson<Vec2D>("posj", "map_7"), Vec2D(3, 4));
}

TEST_F(SaveSystemTest, LoadingAFileCachesItSoTheNextFlushRewritesIt) {
  SaveSystem::SaveData(Vec2D(5, 6), "pos");
  Save();
  world.Restart();
  EXPECT_EQ(SaveSystem::CacheSize(), 0u);
  EXPECT_EQ(SaveSystem::LoadData<Vec2D>("pos"), Vec2D(5, 6));
  EXPECT_EQ(SaveSystem::CacheSize(), 1u);
  fs::remove(root() + "/pos");
  Save();
  EXPECT_TRUE(fs::exists(root() + "/pos"));
}

// Every commit renames fresh files into place, so a file that keeps its inode was not written.
TEST_F(SaveSystemTest, SavesWriteOnlyTheFilesThatChanged) {
  auto inode = [&](const std::string& rel) {
    struct stat st {};
    return ::stat((root() + rel).c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  SaveSystem::SaveData(Counter{1}, "a", "map_0");
  SaveSystem::SaveData(Counter{1}, "b", "map_0");
  SaveSystem::SaveDataJson(Vec2D(1, 1), "j");
  Save();
  const auto a = inode("/map_0/a"), b = inode("/map_0/b"), player = inode("/save2.dat");
  ASSERT_NE(a, 0u);

  Save();  // nothing changed: nothing is written
  EXPECT_EQ(inode("/map_0/a"), a);
  EXPECT_EQ(inode("/save2.dat"), player);

  SaveSystem::SaveData(Counter{2}, "a", "map_0");
  SaveSystem::SaveData(Counter{1}, "b", "map_0");  // stored again with the same bytes
  fs::remove(root() + "/j.json");                  // gone behind the cache's back
  Save();
  EXPECT_NE(inode("/map_0/a"), a);
  EXPECT_EQ(inode("/map_0/b"), b);
  EXPECT_TRUE(fs::exists(root() + "/j.json"));

  // A deleted entry saved again with its old bytes is written again, and so is everything
  // after a folder move.
  SaveSystem::DeleteData("b", "map_0");
  SaveSystem::SaveData(Counter{1}, "b", "map_0");
  SaveSystem::RenameFolder("map_9", "map_8");  // no such folder: changes nothing
  Save();
  EXPECT_TRUE(fs::exists(root() + "/map_0/b"));
  const auto a2 = inode("/map_0/a");
  fs::create_directories(root() + "/old");
  SaveSystem::RenameFolder("old", "older");
  Save();
  EXPECT_NE(inode("/map_0/a"), a2);
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadData<Counter>("a", "map_0")->value, 2);
  EXPECT_EQ(SaveSystem::LoadData<Counter>("b", "map_0")->value, 1);
  EXPECT_EQ(SaveSystem::LoadDataJson<Vec2D>("j"), Vec2D(1, 1));
}

TEST_F(SaveSystemTest, DeleteRemovesTheJsonFileAndItsEntryOnly) {
  SaveSystem::SaveData(Vec2D(1, 1), "cell");
  SaveSystem::SaveDataJson(Vec2D(2, 2), "cell");
  Save();
  SaveSystem::Delete("cell");
  // Gone for the game at once; from the disk with the next commit.
  EXPECT_FALSE(SaveSystem::LoadDataJson<Vec2D>("cell"));
  EXPECT_TRUE(fs::exists(root() + "/cell.json"));
  Save();
  EXPECT_FALSE(fs::exists(root() + "/cell.json"));
  EXPECT_TRUE(fs::exists(root() + "/cell"));
  EXPECT_EQ(SaveSystem::LoadData<Vec2D>("cell"), Vec2D(1, 1));
  SaveSystem::Delete("cell");  // again: silent
  Save();
  // Saved again after a delete: the new record stands.
  SaveSystem::DeleteData("cell");
  SaveSystem::SaveData(Vec2D(3, 3), "cell");
  Save();
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadData<Vec2D>("cell"), Vec2D(3, 3));
}

TEST_F(SaveSystemTest, ADeletionGoesInTheSameCommitAsTheRecordsThatReplaceIt) {
  SaveSystem::SaveData(Counter{1}, "old");
  Save();
  SaveSystem::DeleteData("old");
  SaveSystem::SaveData(Counter{2}, "new");
  // Killed before the commit: both files as they were, so the next start migrates again.
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadData<Counter>("old")->value, 1);
  EXPECT_FALSE(SaveSystem::LoadData<Counter>("new"));
  // Killed after the commit point (its journal in place, nothing renamed or removed yet): the
  // next start finishes it, the removal included.
  const std::string suffix = ".tmp-999999-c0";
  WriteText(root() + "/new" + suffix, engine::NrbfWrite(Counter{2}));
  WriteText(root() + "/commit.journal", "zandor-commit 2 " + suffix + "\nnew\nremove old\nremove never-there\nend\n");
  engine::PendingCommit pending;
  ASSERT_TRUE(engine::ReadPendingCommit(root(), pending));
  EXPECT_EQ(pending.writes, std::vector<std::string>{"new"});
  EXPECT_EQ(pending.removals, (std::vector<std::string>{"old", "never-there"}));
  world.Restart();
  (void)SaveSystem::persistentDataPath();
  EXPECT_FALSE(fs::exists(root() + "/old"));
  EXPECT_FALSE(fs::exists(root() + "/commit.journal"));
  EXPECT_EQ(SaveSystem::LoadData<Counter>("new")->value, 2);
}

TEST_F(SaveSystemTest, PreferencesGoInTheNextCommitWithTheRecords) {
  (void)root();  // the save system takes the preferences over when the folder is first used
  engine::Preferences::SetInt("k", 1);
  SaveSystem::SaveData(Counter{1}, "c");
  EXPECT_TRUE(engine::Preferences::Save());  // returns at once: nothing on disk yet
  EXPECT_FALSE(fs::exists(root() + "/prefs.json"));
  Step();  // the next frame starts the asked-for save
  SaveSystem::WaitForSaves();
  world.Restart();
  EXPECT_EQ(engine::Preferences::GetInt("k"), 1);
  EXPECT_EQ(SaveSystem::LoadData<Counter>("c")->value, 1);
  // Several saves between two frames make one commit.
  const int64_t before = SaveSystem::CommittedSaves();
  for (int i = 2; i < 6; ++i) {
    engine::Preferences::SetInt("k", i);
    engine::Preferences::Save();
  }
  Step(3);
  SaveSystem::WaitForSaves();
  EXPECT_EQ(SaveSystem::CommittedSaves(), before + 1);
  // A commit that cannot be written is logged, counted, and its preferences go with the next.
  WriteText(root() + "/blocker", "x");
  SaveSystem::SaveData(Counter{2}, "c", "blocker");
  engine::Preferences::SetInt("k", 7);
  engine::Preferences::Save();
  Step();
  SaveSystem::WaitForSaves();
  Step();
  EXPECT_TRUE(engine::Log::Contains("SaveSystem: cannot create the folder"));
  world.Restart();
  EXPECT_EQ(engine::Preferences::GetInt("k"), 7);  // the rest of that commit went through
}

TEST_F(SaveSystemTest, FolderOperations) {
  WriteText(root() + "/map_2/a", "two");
  WriteText(root() + "/map_1/b", "one");
  SaveSystem::RenameFolder("map_2", "map_1");
  EXPECT_FALSE(fs::exists(root() + "/map_2"));
  EXPECT_TRUE(fs::exists(root() + "/map_1/a"));
  EXPECT_FALSE(fs::exists(root() + "/map_1/b"));
  SaveSystem::RenameFolder("map_9", "map_1");  // no such folder: nothing
  EXPECT_TRUE(fs::exists(root() + "/map_1/a"));

  EXPECT_FALSE(SaveSystem::FolderExistsWithName("map_5", true));
  EXPECT_TRUE(SaveSystem::FolderExistsWithName("map_5", false));
  SaveSystem::DeleteFolder("map_1");
  EXPECT_FALSE(SaveSystem::FolderExistsWithName("map_1", false));
}

TEST_F(SaveSystemTest, NamesLeavingTheDataFolderAreRefused) {
  for (const char* name : {"../escape", "a/b", ".."}) {
    SaveSystem::SaveData(Vec2D(1, 1), name);
    SaveSystem::SaveDataJson(Vec2D(1, 1), "x", name);
    EXPECT_FALSE(SaveSystem::LoadData<Vec2D>(name));
  }
  SaveSystem::SaveData(Vec2D(1, 1), "");
  SaveSystem::DeleteFolder("..");
  SaveSystem::RenameFolder("map_0", "../../tmp/x");
  EXPECT_EQ(SaveSystem::CacheSize(), 0u);
  EXPECT_TRUE(engine::Log::Contains("refused"));
  EXPECT_TRUE(fs::exists(root()));
}

TEST_F(SaveSystemTest, UndecodableFilesAreMovedAsideAndLoadAsMissing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"empty", ""},
                        {"random", "\x13\x99garbage\x01"},
                        {"truncated", engine::NrbfWrite(Vec2D(1, 2)).substr(0, 20)},
                        {"other", engine::NrbfWrite(Counter{7})}};
  for (const Case& c : cases) {
    WriteText(root() + "/" + c.name, c.bytes);
    EXPECT_FALSE(SaveSystem::LoadData<Vec2D>(c.name)) << c.name;
    EXPECT_FALSE(fs::exists(root() + "/" + c.name)) << c.name;
  }
  WriteText(root() + "/bad.json", "[1,2");
  EXPECT_FALSE(SaveSystem::LoadDataJson<Vec2D>("bad"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(root()))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_EQ(aside, 5);
  EXPECT_EQ(SaveSystem::CacheSize(), 0u);
}

TEST_F(SaveSystemTest, JsonOfWrongTypesKeepsTheDefaultsOfThoseFields) {
  WriteText(root() + "/v.json", R"({"x":"left","y":2.5,"z":1})");
  auto v = SaveSystem::LoadDataJson<Vec2D>("v");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, Vec2D(0, 2.5f));
}

TEST_F(SaveSystemTest, ThePlayerRecordOfAnotherClassLoadsAsNoneAndIsKept) {
  WriteText(root() + "/save2.dat", engine::NrbfWrite(Counter{3}));
  EXPECT_FALSE(SaveSystem::LoadPlayer());
  EXPECT_FALSE(fs::exists(root() + "/save2.dat"));
  bool kept = false;
  for (auto& e : fs::directory_iterator(root()))
    kept |= e.path().filename().string().rfind("save2.dat.corrupt-", 0) == 0;
  EXPECT_TRUE(kept);
}

TEST_F(SaveSystemTest, SavesWaitForTheLockAtMostASecond) {
  auto& lock = SaveSystem::SaveLock();
  PlayerData p;
  lock.lock();
  p.map = 1;
  SaveSystem::SavePlayer(p);
  p.map = 2;
  SaveSystem::SavePlayer(p);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  lock.unlock();
  SaveSystem::WaitForSaves();
  auto saved = SaveSystem::LoadPlayer();
  ASSERT_TRUE(saved);
  // Whichever thread took the lock first, the later save stands: an older record never lands
  // over a newer one.
  EXPECT_EQ(saved->map, 2);

  lock.lock();
  p.map = 3;
  SaveSystem::SavePlayer(p);
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  lock.unlock();
  SaveSystem::WaitForSaves();
  EXPECT_NE(SaveSystem::LoadPlayer()->map, 3);  // the third gave up
}

TEST_F(SaveSystemTest, AFailedWriteReleasesTheLockAndKeepsTheOldFile) {
  SaveSystem::SaveData(Counter{1}, "c", "map_0");
  Save();
  WriteText(root() + "/blocker", "x");
  SaveSystem::SaveData(Counter{2}, "c", "blocker");  // its folder cannot be made: a file stands there
  SaveSystem::SaveData(Counter{2}, "c", "map_0");
  Save();
  Step();  // the failure is reported on the main thread
  EXPECT_TRUE(engine::Log::Contains("SaveSystem: cannot create the folder"));
  EXPECT_TRUE(SaveSystem::SaveLock().try_lock());
  SaveSystem::SaveLock().unlock();
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadData<Counter>("c", "map_0")->value, 2);
}

// A save process killed in the middle of a flush leaves every file whole: old or new.
TEST_F(SaveSystemTest, AKilledFlushLeavesEveryFileOldOrNew) {
  constexpr int kFiles = 40;
  auto fill = [](int round) {
    TurretGoWrapped w;
    w.turretGOs = std::make_shared<engine::List<TurretGO>>();
    for (int t = 0; t < 200; ++t) w.turretGOs->Add(TurretGO{round, "turret", std::make_shared<Vec2D>(1, 2), 0});
    w.createdTurretCount = round;
    for (int i = 0; i < kFiles; ++i) SaveSystem::SaveData(w, "f" + std::to_string(i), "map_0");
  };
  fill(0);
  ASSERT_TRUE(SaveSystem::FlushCache());
  for (int attempt = 0; attempt < 5; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int round = 1;; ++round) {
        fill(round);
        SaveSystem::FlushCache();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * attempt));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = root() + "/map_0/f" + std::to_string(i);
      std::string bytes;
      ASSERT_TRUE(engine::ReadFile(path, bytes)) << path;
      TurretGoWrapped w;
      ASSERT_TRUE(engine::NrbfRead(bytes, w)) << path << " was left broken";
      EXPECT_EQ(w.turretGOs->Count(), 200);
    }
  }
}

// What killed runs leave behind: temporary files of other processes go when the folder is
// first opened, a committed journal is rolled forward, the files of the running process stay.
TEST_F(SaveSystemTest, OpeningTheFolderFinishesATornSaveAndRemovesStaleTemporaries) {
  SaveSystem::SaveData(Counter{1}, "c", "map_0");
  Save();
  const std::string c = engine::NrbfWrite(Counter{2});
  // A commit killed after its journal was in place and the player record was renamed.
  WriteText(SaveSystem::persistentDataPath() + "/map_0/c.tmp-999999-c4", c);
  WriteText(SaveSystem::persistentDataPath() + "/commit.journal",
            "zandor-commit 1 .tmp-999999-c4\nsave2.dat\nmap_0/c\nend\n");
  WriteText(SaveSystem::persistentDataPath() + "/map_0/TurretData.tur.tmp-999999-1-7", "half");
  WriteText(SaveSystem::persistentDataPath() + "/save2.dat.tmp-" + std::to_string(::getpid()) + "-1-2", "mine");
  world.Restart();
  EXPECT_EQ(SaveSystem::LoadData<Counter>("c", "map_0")->value, 2);
  EXPECT_EQ(SaveSystem::StaleFilesRemoved(), 1);
  EXPECT_FALSE(fs::exists(root() + "/commit.journal"));
  EXPECT_FALSE(fs::exists(root() + "/map_0/TurretData.tur.tmp-999999-1-7"));
  EXPECT_TRUE(fs::exists(root() + "/save2.dat.tmp-" + std::to_string(::getpid()) + "-1-2"));

  // A journal naming a path outside the folder is refused and removed, nothing is moved.
  WriteText(root() + "/commit.journal", "zandor-commit 1 .tmp-1-c1\n../outside\nend\n");
  world.Restart();
  EXPECT_FALSE(fs::exists(root() + "/commit.journal"));
  EXPECT_TRUE(SaveSystem::LoadPlayer());
}

TEST(DataArray, ClampsAndGrows) {
  DataArray<int32_t> a;
  a.Add(4);
  a.Add(5);
  EXPECT_EQ(a.Get(-3), 4);
  EXPECT_EQ(a.Get(9), 5);
  a.Clear();
  EXPECT_TRUE(a.data.empty());
}

}  // namespace
}  // namespace game
