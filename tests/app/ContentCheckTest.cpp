// The content checker refuses what would break the game, and the running game falls back to
// its built-in document when an overriding one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/idle_content/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "tests/support/Command.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

TEST(ContentCheck, TheShippedContentPasses) {
  const auto findings = content::CheckFolder(std::string(ZANDOR_SOURCE_DIR) + "/content");
  // The count comes first, so a folder that yields too few findings ends the test here instead of
  // passing through a short or empty loop.
  ASSERT_GE(findings.size(), 19u);
  for (const auto& f : findings) EXPECT_EQ(f.fault, "") << f.file;
}

// Each row pairs a document name with a text and a piece of the message expected for it. The name
// picks the rules, yet even a name such as Unknown is refused when its text is not a JSON object.
// The match is by part, so the checker may say more around it: "prices[0] must be positive" also
// fits "prices[0] must be positive and finite".
TEST(ContentCheck, BrokenDocumentsAreRefused) {
  // A sound table, checked after the broken ones: a checker that refused everything could pass the
  // rows but would fail on this.
  const std::string turret = R"({"wrappedTurretDataInfo":[{"shootTime":1.2,"range":3,"dmg":1,"multiplier":1.2}]})";
  // Indexes in the messages count from 0, so the -250 in [100,-250] is reported as prices[1]. Some
  // rows pass one rule to reach the next: the types [0,1,9] are enough in number, but 9 is not an
  // upgrade type. Others hold values that fail only together: 1e308 twice makes 2e308, past the
  // largest double of about 1.8e308.
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"PriceDataAddGun", R"({"prices":[-10,-10,-15]})", "prices[0] must be positive"},
      {"PriceDataAddGun", R"({"prices":[]})", "prices has 0 entries"},
      {"CellPrices", R"({"prices":[100,-250]})", "prices[1] must be positive"},
      {"TurretData", R"({"wrappedTurretDataInfo":[{"shootTime":"NaN","range":3,"dmg":1,"multiplier":1}]})",
       "shootTime must be finite"},
      {"TurretDataMinigun", R"({"wrappedTurretDataInfo":[{"shootTime":1,"range":"NaN","dmg":1,"multiplier":1}]})",
       "range must be positive"},
      {"TurretDataMissiles", R"({"wrappedTurretDataInfo":[{"shootTime":0,"range":3,"dmg":1,"multiplier":1}]})",
       "shootTime must be finite and at least 0.01"},
      {"TurretDataAddition", R"({"wrappedTurretDataInfo":[]})", "wrappedTurretDataInfo has 0 levels"},
      {"TurretDataMultiplication", R"({"wrappedTurretDataInfo":"x"})", "wrappedTurretDataInfo"},
      {"RandomTurretChanceList", R"({"data":[]})", "data is empty"},
      {"MysteryBoxChanceList", R"({"data":[0,0,0]})", "data has no weight above 0"},
      {"MysteryBoxChanceList", R"({"data":[5,-1]})", "data[1] must be a finite weight"},
      {"AddGunLevelCalculation", R"({"data":[{"data":[1]},{"data":[]}]})", "data[1].data is empty"},
      {"NewGunEconomyConfig", R"({"data":[{"data":[]}]})", "data[0] lists no step"},
      {"GearEconomyConfig", R"({"incomeInterval":0,"minChangeRatio":1,"maxChangeRatio":2})",
       "incomeInterval must be above 0"},
      {"Levels", R"({"levels":[]})", "levels lists no map"},
      {"Levels", R"({"levels":[{"cells":[],"secondPartPrice":10,"nextMapPrice":10}]})", "levels[0] has no cells"},
      {"Increments", R"({"data":[]})", "no entry for the upgrade DropSpeed"},
      {"Increments", R"({"data":[{"id":"DropSpeed","levelValues":[1e300]}]})", "must be finite and within 1e6"},
      {"IncrementsPopup", R"({"incrementsArray":[{"incrementTypes":[0,1]}]})", "at least 3 types"},
      {"IncrementsPopup", R"({"incrementsArray":[{"incrementTypes":[0,1,9]}]})", "not an upgrade type"},
      {"ProgressSeconds", R"({"minSeconds":5,"maxSeconds":60,"progressToReachMax":0})", "progressToReachMax"},
      {"LightningValues", R"({"damage":50,"multiplier":"NaN"})", "multiplier must be positive"},
      {"IceValues", R"({"stunTime":-1})", "stunTime must be positive"},
      {"DoubleIncomeTimers", R"({"data":[60,0]})", "data[1] must be positive"},
      {"services", "garbage{", "not JSON"},
      {"services", R"({"feedbackService":{"port":70000}})", "feedbackService.port"},
      {"services", R"({"ads":{"Banner":{"fillRate":2}}})", "ads.Banner.fillRate"},
      {"MysteryBoxChanceList", R"({"data":[1e308,1e308]})", "adds up past the largest number"},
      {"Increments", R"({"data":[{"id":"DropSpeed","levelValues":[1e-6]}]})", "drop interval"},
      {"TurretData", R"({"wrappedTurretDataInfo":[{"shootTime":1,"range":3,"dmg":1e30,"multiplier":1}]})", "dmg"},
      {"SpecialBall", R"({"maxHealth":10,"currentHealth":10,"incomePerDmg":3e38,"giveMinutesIncome":3})",
       "incomePerDmg"},
      {"OfflineData", R"({"minuteIncomePerMinutesSpentOff":1e308})", "minuteIncomePerMinutesSpentOff"},
      {"OfflineData", R"({"minuteIncomePerMinutesSpentOff":0})", "minuteIncomePerMinutesSpentOff must be above 0"},
      {"MapColors", R"({"maps":[{"colors":["red"]}]})", "not #RRGGBB"},
      {"MapColors", R"({"maps":"x"})", "maps"},
      {"ProgressSeconds", R"({"minSeconds":1e-300,"maxSeconds":60,"progressToReachMax":5})", "minSeconds"},
      {"ZandorSDK/Settings", "[1]", "not a JSON object"},
      {"Unknown", "[1]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    // Names repeat among the rows, so a failure is reported with the text as well.
    SCOPED_TRACE(std::string(c.name) + " " + c.text);
    const auto fault = content::CheckDocument(c.name, c.text);
    // Ends the test on an accepted document, because the next line reads the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
  }
  // An empty optional means that the document was accepted.
  EXPECT_FALSE(content::CheckDocument("TurretData", turret));
}

// Folders a designer might hand over, each broken in one document: the checker names that file
// on one line and fails; the game, given the same folder, keeps its built-in document.
TEST(ContentCheck, EachBrokenFolderIsRefusedWithOneLineAndTheGameKeepsItsBuiltIn) {
  struct Case {
    const char* file;
    const char* text;
  };
  // The name in each row serves three times: in the folder's name, as the file name with .json
  // added, and as the name the game loads.
  const Case cases[] = {
      {"SpecialBall", R"({"maxHealth":10,"currentHealth":10,"incomePerDmg":3e38,"giveMinutesIncome":3})"},
      {"Increments", R"({"data":[{"id":"DropSpeed","levelValues":[1e-6]}]})"},
      {"RandomTurretChanceList", R"({"data":[1e308,1e308,1]})"},
      {"OfflineData", R"({"minuteIncomePerMinutesSpentOff":1e308})"},
      {"MapColors", R"({"maps":[{"colors":[12]}]})"},
      {"ProgressSeconds", R"({"minSeconds":1e-300,"maxSeconds":60,"progressToReachMax":5})"},
      {"services", R"({"feedbackService":{"port":70000}})"},
  };
  const std::string checker = engine::testing::Exe("app/idle_content/idle-content");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The process id and the document's name keep test processes running at the same time, and the
    // rows of one run, out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("zandor-broken-" + std::to_string(::getpid()) + "-" + c.file);
    // Clears what an earlier process with the same id may have left, so that the folder holds just
    // the one broken document.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary that is destroyed at the end of this statement, which writes out
    // and closes the file before the checker reads it.
    std::ofstream(dir / (std::string(c.file) + ".json")) << c.text;
    const auto run = engine::testing::Captured(checker + " check " + dir.string());
    // The exit status has to report the refusal too, so that a script can rely on it without
    // reading the output.
    EXPECT_EQ(run.status, 1) << run.out;
    int refusedLines = 0;
    std::istringstream lines(run.out);
    // A line counts when it names the file and does not begin with "ok"; rfind with position 0 can
    // match only at the start. The comparison adds 0 or 1 to the count.
    for (std::string line; std::getline(lines, line);)
      refusedLines += line.find(std::string(c.file) + ".json") != std::string::npos && line.rfind("ok", 0) != 0;
    // 0 would mean that the fault was never tied to its file, 2 that it was reported twice.
    EXPECT_EQ(refusedLines, 1) << run.out;
    {
      // The inner scope ends the world before its override folder is deleted.
      engine::EngineDef def;
      def.contentOverride = dir;
      engine::testing::World world(def);
      // The right side reads with an empty folder path and so gives the built-in text to compare
      // with.
      EXPECT_EQ(engine::Resources::Load(c.file), engine::Resources(fs::path()).LoadText(c.file));
    }
    // The checks in this loop are EXPECTs, which carry on after a failure, so a failed row still
    // removes its folder and the next row runs.
    fs::remove_all(dir);
  }
}

TEST(ContentCheck, TheGameUsesTheBuiltInDocumentInsteadOfARefusedOneAndSaysSoOnce) {
  const fs::path dir = fs::temp_directory_path() / ("zandor-content-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "PriceDataAddGun.json") << R"({"prices":[-10,-10,-15]})";
  // A valid document beside the refused one shows that refusal works per document and does not
  // drop the whole folder.
  std::ofstream(dir / "CellPrices.json") << R"({"prices":[7,8]})";
  {
    engine::EngineDef def;
    def.contentOverride = dir;
    engine::testing::World world(def);
    const auto builtIn = engine::Resources(fs::path()).LoadText("PriceDataAddGun");
    // Repeated loads must keep giving the built-in text, and they give the log a hundred chances
    // to repeat the notice counted below.
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(engine::Resources::Load("PriceDataAddGun"), builtIn);
    EXPECT_EQ(engine::Resources::Load("CellPrices"), R"({"prices":[7,8]})");  // a good override is used
    int lines = 0;
    // The searched text stops at "the built-in", so the rest of the message can change without
    // failing the test, while the file and the reason are fixed.
    for (const auto& line : engine::Log::Lines())
      if (line.text.find("PriceDataAddGun.json is refused (prices[0] must be positive and finite); the built-in") !=
          std::string::npos)
        ++lines;
    // Read while the world still exists, after all the loads, so a notice repeated by a later load
    // would be counted.
    EXPECT_EQ(lines, 1);
  }
  fs::remove_all(dir);
}

}  // namespace
