/*
 * Brings a save written by an older version up to the present layout, one step at a time.
 * FixUpdates compares the version stored in GameManager with a rising list of thresholds and runs
 * each fix whose threshold lies above it. The order matters, because later fixes work on the
 * folders and map numbers that earlier ones leave behind. Board and merge data are changed through
 * the function pointers in ShellLinks, and a pointer that is not set skips its step.
 */
#include "game/core/UpdateFixer.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameManager.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveSystem.h"
#include "game/core/ShellLinks.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// Gives "1.15" as {1, 15}. Each part must be a number to its last character, so "1.15b", "1..2"
// and "1." (whose last part is empty) all give nullopt.
std::optional<std::vector<long long>> SplitVersion(const std::string& text) {
  std::vector<long long> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
    long long n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts.push_back(n);
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

void SaveDestructUnlockedLevel(const std::string& folder) {
  if (auto* save = ShellLinks::Get().saveDestructUnlockedLevel) save(folder);
}

int32_t RandomDigitType() {
  return static_cast<int32_t>(engine::Random::value() < 0.5f ? TurretType::DigitAddition
                                                             : TurretType::DigitMultiplication);
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The folder and the numbers move together: once map_2 is named map_1, both map and maxUnlockedMap
// must say 1 to match it.
void FixMap2(GameManager& gm) {
  SaveSystem::RenameFolder("map_2", "map_1");
  SaveDestructUnlockedLevel("map_0");
  gm.map = 1;
  gm.maxUnlockedMap = 1;
}

}  // namespace

std::optional<bool> UpdateFixer::CheckVersionBelowValue(const std::string& version, const std::string& value) {
  // Tested before splitting, which would reject an empty text. An empty version is below every
  // value, so FixUpdates runs all its fixes for it.
  if (version.empty()) return true;
  auto v = SplitVersion(version);
  auto t = SplitVersion(value);
  if (!v || !t) return std::nullopt;
  // The parts are compared as numbers, so "1.9" is below "1.10", which a comparison of the texts
  // would turn round.
  for (size_t i = 0; i < v->size() && i < t->size(); ++i)
    if ((*v)[i] != (*t)[i]) return (*v)[i] < (*t)[i];
  // All shared parts are equal here, so the shorter one is below: "1.15" comes before "1.15.1",
  // while equal versions give false.
  return v->size() < t->size();
}

void UpdateFixer::FixUpdates() {
  auto* gm = GameManager::Instance;
  if (!gm) return;
  struct Fix {
    const char* threshold;
    void (*run)();
  };
  // Must stay in rising order. A save from 1.15 skips the first two rows, since it is not below
  // 1.11 or 1.15, and runs the last two.
  static constexpr Fix kFixes[] = {
      {"1.11", &FixComingFrom110AndBelow},
      {"1.15", &FixComingFrom114AndBelow},
      {"1.23", &FixComingFrom122AndBelow},
      {"1.24", &FixComingFrom123AndBelow},
  };
  const std::string version = gm->versionPlayed;
  // A record this version (or a newer one) wrote is already up to date, whatever the version's
  // numbers are: a first run, or a save migrated by the last run, is never migrated again.
  if (!version.empty() && CheckVersionBelowValue(version, engine::Application::version()) == false) return;
  // An unreadable saved version gets past the check above, because an empty optional does not
  // equal false. It is caught in the first round, before a fix has run.
  for (const Fix& fix : kFixes) {
    auto below = CheckVersionBelowValue(version, fix.threshold);
    if (!below) {
      // An unreadable version cannot be placed among the thresholds: changing the save on a
      // guess could ruin a current one, so it is left as it is.
      engine::Log::Warning("UpdateFixer: the saved version '{}' is not a number list; no fixes run", version);
      return;
    }
    if (*below) fix.run();
  }
}

void UpdateFixer::FixComingFrom110AndBelow() {
  engine::Log::Debug("FixComingFrom110AndBelow");
  try {
    auto* gm = GameManager::Instance;
    const fs::path root = SaveSystem::persistentDataPath();
    const fs::path folder = root / gm->mapString();
    // An existing map folder means there is nothing to move, and files in the root are left alone.
    if (fs::exists(folder)) return;
    fs::create_directories(folder);
    static constexpr std::string_view kPrefixes[] = {"grid_", "merge_area_", "last_turret_price", "recent_ball_incomes",
                                                     "TurretData"};
    // The paths are collected first and moved afterwards, since it is unspecified whether a
    // directory iterator sees changes made while it runs.
    std::vector<fs::path> moving;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      for (auto prefix : kPrefixes)
        if (StartsWith(name, prefix)) {
          moving.push_back(entry.path());
          break;
        }
    }
    for (const auto& p : moving) fs::rename(p, folder / p.filename());
  } catch (const std::exception& e) {
    // The exception ends here, so FixUpdates goes on to the next fix.
    engine::Log::Error(std::string("Exception thrown while FixComingFrom110AndBelow ") + e.what());
  }
}

void UpdateFixer::FixComingFrom114AndBelow() {
  engine::Log::Debug("FixComingFrom114AndBelow");
  auto& gm = *GameManager::Instance;
  // The highest unlocked map decides what is kept. At 3, map_2 becomes map_1 and map_3 is deleted;
  // at 2 only the renaming is done; at 1, map_1 is deleted and the player returns to map 0. Other
  // values change nothing.
  switch (gm.maxUnlockedMap) {
    case 3:
      FixMap2(gm);
      SaveSystem::DeleteFolder("map_3");
      SaveDestructUnlockedLevel("map_1");
      break;
    case 2: FixMap2(gm); break;
    case 1:
      SaveSystem::DeleteFolder("map_1");
      gm.map = 0;
      gm.maxUnlockedMap = 0;
      SaveDestructUnlockedLevel("map_0");
      break;
    default: break;
  }
}

void UpdateFixer::FixComingFrom122AndBelow() {
  engine::Log::Debug("Fixing");
  const fs::path folder = fs::path(SaveSystem::persistentDataPath()) / "map_1";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // Names are gathered before any retyping, so the links may rewrite files without disturbing the
  // listing.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  const ShellLinks& links = ShellLinks::Get();
  for (const std::string& name : names) {
    if (StartsWith(name, "merge_area")) {
      if (links.retypeMergePlace) links.retypeMergePlace(name, "map_1", &RandomDigitType);
    } else if (StartsWith(name, "grid_")) {
      // The cell link gets the name without its ending, "grid_3" for "grid_3.json", while the
      // merge link above gets the full file name. Without ".json" in it the name is passed whole.
      if (links.retypeCell) links.retypeCell(name.substr(0, name.find(".json")), "map_1", &RandomDigitType);
    }
  }
}

void UpdateFixer::FixComingFrom123AndBelow() {
  auto& gm = *GameManager::Instance;
  engine::Log::Debug("!Fixing from 123");
  engine::Log::Debug("!Current map:" + std::to_string(gm.map));
  engine::Log::Debug("!Coins before fix: {}", gm.Coins());
  // Scales the money down to the new economy: 5000 coins at an old inflation of 50 become 100.
  gm.SetCoins(gm.Coins() / gm.oldInflation());
  engine::Log::Debug("!Coins after fix: {}", gm.Coins());
  // The files go with the commit that carries the rescaled coins: a kill before it leaves the
  // old save whole, and the fix runs again at the next start.
  const std::string map = gm.mapString();
  struct Doomed {
    const char* folder;
    const char* file;
    // Decides both whether ".json" is added for the existence test and which of the two delete
    // calls is used.
    bool json;
    const char* message;
  };
  // A null folder stands for the folder of the current map.
  const Doomed kFiles[] = {
      {"", "map_income_seconds", false, "!Deleting income file"},
      {"", "BallKillerData", false, "!Deleting ball killer file"},
      {nullptr, "recent_ball_incomes", true, "!Deleting recent ball incomes"},
      {nullptr, "last_turret_price", true, "!Deleting last turret prices"},
      {nullptr, "d_last_turret_price", true, "!Deleting last turret prices destruct"},
      {"", "Progress", false, "Deleting old progress"},
  };
  for (const auto& f : kFiles) {
    const std::string folder = f.folder ? f.folder : map;
    std::error_code ec;
    // A missing file is passed over without a log line. With the error code a failed test counts
    // as missing and does not throw.
    if (!fs::exists(SaveSystem::Path(folder, std::string(f.file) + (f.json ? ".json" : ""), false), ec)) continue;
    engine::Log::Debug(f.message);
    if (f.json) SaveSystem::Delete(f.file, folder);
    else SaveSystem::DeleteData(f.file, folder);
  }
}

}  // namespace game
