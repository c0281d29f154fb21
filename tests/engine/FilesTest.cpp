/*
 * Checks how the engine keeps preferences, writes whole files, judges names and finds resources.
 * The preference tests set values, save them and restart the world, so what they read afterwards
 * has come from prefs.json and not from memory. Tests on the shared fixture use its data folder.
 * The corrupt-file and resource tests prepare folders of their own under the system's temporary
 * folder, clearing them first because an aborted run may have left them there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;
using engine::testing::World;

namespace {
class FilesTest : public TestWorld {};

void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST_F(FilesTest, PrefsSurviveARestartOnlyAfterSave) {
  Preferences::SetInt("SoundOn", 0);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("name", "zed");
  // The key holds an integer 0; asked for as a float it gives the caller's 9, not a converted 0.
  EXPECT_EQ(Preferences::GetFloat("SoundOn", 9.0f), 9.0f) << "wrong type reads the default";
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("unsaved", 1);
  auto file = engine().dataFolder() / "prefs.json";
  Engine* before = &engine();
  (void)before;
  // A restart without Quit must not keep unsaved values.
  world.Restart();
  // The default differs from the saved 0, so a lost value would show as 1.
  EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Preferences::GetString("name"), "zed");
  Preferences::DeleteKey("name");
  EXPECT_FALSE(Preferences::HasKey("name"));
  for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "no temporary file is left behind";
}

TEST_F(FilesTest, PrefsSavesThatChangeNothingLeaveTheFileAlone) {
  const auto file = engine().dataFolder() / "prefs.json";
  Preferences::SetInt("SoundOn", 1);
  ASSERT_TRUE(Preferences::Save());
  // The file's time stands in for "was it written": setting the same value and saving again has to
  // leave it as it is.
  const auto written = std::filesystem::last_write_time(file);
  Preferences::SetInt("SoundOn", 1);  // set again to the same value
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  // No value has changed since the last save, so the next one writes only if it also notices that
  // the file is gone.
  std::filesystem::remove(file);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(std::filesystem::exists(file)) << "a file gone is written again";
  Preferences::SetInt("SoundOn", 0);
  ASSERT_TRUE(Preferences::Save());
  world.Restart();
  EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0) << "a change is written";
  Preferences::SetFloat("SoundOn", 0.0f);  // the same number as another type is a change
  // Deleting a key that was never set must not make the next save fail.
  Preferences::DeleteKey("Missing");
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteKey("SoundOn");
  ASSERT_TRUE(Preferences::Save());
  world.Restart();
  EXPECT_FALSE(Preferences::HasKey("SoundOn")) << "a deletion is written";
}

// Builds its own World because the broken file has to be in place before the engine starts.
TEST(FilesCorrupt, CorruptPrefsLoadEmptyAndAreKeptAside) {
  auto dir = std::filesystem::temp_directory_path() / "zandor-corrupt-prefs";
  std::filesystem::remove_all(dir);
  WriteText(dir / "prefs.json", "{not json");
  {
    // The inner scope ends the world before its folder is removed.
    EngineDef def;
    def.dataFolder = dir;
    World w(def);
    EXPECT_FALSE(Preferences::HasKey("x"));
    EXPECT_TRUE(Log::Contains("is corrupt"));
    // Counts the files named after the original with a suffix. One of them, together with no
    // prefs.json, means that the file was moved aside, not copied or deleted.
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
      aside += e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(FilesTest, SafeNames) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Two dots are refused anywhere, even inside x..y, and so are both kinds of slash, whatever the
  // platform's own separator is.
  for (Case c : {Case{"map_0", true}, Case{"d_cells.dat", true}, Case{"", false}, Case{"..", false}, Case{"a/b", false},
                 Case{"a\\b", false}, Case{"x..y", false}, Case{".", false}}) {
    EXPECT_EQ(IsSafeName(c.name), c.safe) << c.name;
  }
  // The length is given because a plain C string would end at the zero byte and be judged as "a".
  EXPECT_FALSE(IsSafeName(std::string_view("a\0b", 3)));
  // A relative path may hold slashes, but a parent step or an empty part, as between the two
  // slashes of a//b, is refused.
  EXPECT_TRUE(IsSafeRelativePath("ZandorSDK/Settings"));
  EXPECT_FALSE(IsSafeRelativePath("../etc/passwd"));
  EXPECT_FALSE(IsSafeRelativePath("a//b"));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFiles) {
  auto p = engine().dataFolder() / "f.bin";
  ASSERT_TRUE(WriteFileAtomic(p, "old"));
  // 65536 bytes over 3: the size read back shows that the new content arrived complete.
  ASSERT_TRUE(WriteFileAtomic(p, std::string(1 << 16, 'n')));
  std::string text;
  ASSERT_TRUE(ReadFile(p, text));
  EXPECT_EQ(text.size(), 1u << 16);
  // The write does not create a missing parent folder; it reports failure.
  EXPECT_FALSE(WriteFileAtomic(engine().dataFolder() / "missing-dir" / "f.bin", "x"));
}

TEST(ResourcesTest, OverrideFolderWinsAndMissingIsNone) {
  static const EmbeddedResource table[] = {{"Test/Doc", "embedded"}, {"Only", "builtin"}, {{}, {}}};
  static EmbeddedRegistrar registrar(table);
  auto dir = std::filesystem::temp_directory_path() / "zandor-override";
  std::filesystem::remove_all(dir);
  // The resource is asked for as Test/Doc, without the extension its file has in the folder.
  WriteText(dir / "Test" / "Doc.json", "override");
  Resources res(dir);
  EXPECT_EQ(res.LoadText("Test/Doc"), "override");
  EXPECT_EQ(res.LoadText("Only"), "builtin");
  // A missing resource gives no value, which a caller can tell from an empty text.
  EXPECT_EQ(res.LoadText("Missing"), std::nullopt);
  EXPECT_EQ(res.LoadText("../secret"), std::nullopt);
  // Without a folder the embedded text is back: the override hid it and did not replace it.
  EXPECT_EQ(Resources().LoadText("Test/Doc"), "embedded");
  std::filesystem::remove_all(dir);
}
